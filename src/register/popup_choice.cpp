#include "register/popup_choice.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace kx::reg {

int popupChoice(QWidget* parent, const QStringList& captions) {
    return popupChoice(parent, captions, QCursor::pos(), {}, QStringLiteral("MnuPopUp"));
}

int popupChoice(QWidget* parent, const QStringList& captions, const QPoint& at,
                const QList<bool>& enabled, const QString& name) {
    QMenu menu(parent);
    menu.setObjectName(name);
    int chosen = -1;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i] == u"-") {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(captions[i]);
        item->setEnabled(enabled.value(i, true));
        QObject::connect(item, &QAction::triggered, &menu, [&chosen, i] { chosen = i; });
    }
    menu.exec(at);
    return chosen;
}

}  // namespace kx::reg
