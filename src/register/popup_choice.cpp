#include "register/popup_choice.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace kx::reg {

int popupChoice(QWidget* parent, const QStringList& captions) {
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("MnuPopUp"));
    int chosen = -1;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i] == u"-") {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(captions[i]);
        QObject::connect(item, &QAction::triggered, &menu, [&chosen, i] { chosen = i; });
    }
    menu.exec(QCursor::pos());
    return chosen;
}

}  // namespace kx::reg
