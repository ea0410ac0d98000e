#include "shell/row_menu.h"

#include "runtime/controls.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

RowMenu::RowMenu(QWidget* window, const QString& menuName, const QString& itemName,
                 const QString& firstCaption)
    : QObject(window), window_(window), menu_(new QMenu(window)), itemName_(itemName) {
    menu_->setObjectName(menuName);
    load(0, firstCaption);
}

QAction* RowMenu::element(int index) const {
    return qobject_cast<QAction*>(runtime::controlElement(menu_, itemName_, index));
}

QAction* RowMenu::load(int index, const QString& caption, bool enabled) {
    QAction* action = element(index);
    if (!action) {
        action = new QAction(menu_);
        runtime::setControlIndex(action, itemName_, index);
        // Elements stand in the menu in the order of their indexes.
        QAction* before = nullptr;
        for (QAction* other : menu_->actions()) {
            if (other->property(runtime::IndexProperty).toInt() > index) {
                before = other;
                break;
            }
        }
        menu_->insertAction(before, action);
        connect(action, &QAction::triggered, this, [this, index] { emit chosen(index); });
    }
    setCaption(index, caption);
    action->setEnabled(enabled);
    return action;
}

void RowMenu::setCaption(int index, const QString& caption) {
    QAction* action = element(index);
    if (!action) return;
    action->setSeparator(caption == u"-");
    action->setText(caption);
}

void RowMenu::unload(int index) {
    if (index == 0) return;
    if (QAction* action = element(index)) {
        menu_->removeAction(action);
        delete action;
    }
}

void RowMenu::unloadFromOne() {
    for (int index = 1; element(index); ++index) unload(index);
}

int RowMenu::popUp(const QPoint& globalPosition) {
    int picked = -1;
    const auto connection = connect(this, &RowMenu::chosen, this, [&picked](int i) { picked = i; });
    menu_->exec(globalPosition);
    disconnect(connection);
    return picked;
}

}  // namespace kx::shell
