#include "shell/menu_builder.h"

#include "core/context.h"
#include "core/translation.h"
#include "runtime/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

const char* const kFromMenuText = "fromMenuText";
const char* const kCommands = "commands";

QString translatedLine(const QString& line) {
    return core::englishEdition() ? core::TranslText(line) : line;
}

QAction* addItem(QMenu* menu, const MenuEntry& entry, const QString& arrayName, int index,
                 const MenuItemHandler& onClick) {
    auto* action = new QAction(shownCaption(translatedLine(entry.caption)), menu);
    runtime::setControlIndex(action, arrayName, index);
    runtime::setTag(action, entry.caption);
    action->setProperty(kCommands, entry.commands.join(u"\r\n"_s));
    menu->addAction(action);
    QObject::connect(action, &QAction::triggered, action, [action, onClick] {
        if (onClick) onClick(action);
    });
    return action;
}

void addEntries(QMenu* menu, const QList<MenuEntry>& entries, const QString& path,
                const MenuItemHandler& onClick) {
    const QString arrayName = u"Menu"_s + path + u"Line"_s;
    int index = 0;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::Separator: {
                QAction* separator = menu->addSeparator();
                // No text: a separator with a text is drawn as a section title, a stray
                // "-" beside the line.
                runtime::setControlIndex(separator, arrayName, index);
                break;
            }
            case MenuEntry::Kind::Item:
                addItem(menu, entry, arrayName, index, onClick);
                break;
            case MenuEntry::Kind::Submenu: {
                auto* submenu = new QMenu(shownCaption(translatedLine(entry.caption)), menu);
                runtime::setControlIndex(submenu, arrayName, index);
                runtime::setTag(submenu, entry.caption);
                menu->addMenu(submenu);
                addEntries(submenu, entry.entries, path + u'_' + QString::number(index + 1),
                           onClick);
                break;
            }
        }
        ++index;
    }
}

}  // namespace

CommandArguments menuItemArguments(const QAction* item) {
    CommandArguments arguments;
    arguments.otsikko = captionOfAction(item);
    arguments.menuKey = runtime::tagOf(item);
    const QVariant commands = item->property(kCommands);
    if (commands.isValid()) arguments.commandText = commands.toString();
    return arguments;
}

namespace {

bool holdsLine(const QAction* item, const QString& line) {
    const QStringList lines = item->property(kCommands).toString().split(u"\r\n"_s);
    for (const QString& l : lines)
        if (l.trimmed().compare(line, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList pathIn(const QList<QAction*>& actions, const QString& line) {
    for (const QAction* action : actions) {
        if (action->isSeparator()) continue;
        if (const QMenu* sub = action->menu()) {
            QStringList below = pathIn(sub->actions(), line);
            if (!below.isEmpty()) {
                below.prepend(captionOfAction(action));
                return below;
            }
        } else if (holdsLine(action, line)) {
            return {captionOfAction(action)};
        }
    }
    return {};
}

}  // namespace

QString menuPathOf(const QMenuBar* bar, const QString& commandLine) {
    if (!bar) return {};
    const QStringList path = pathIn(bar->actions(), commandLine.trimmed());
    if (path.isEmpty()) return {};
    return u"'"_s + path.join(u"'/'"_s) + u"'"_s;
}

int topMenuIndex(int position) { return position < 10 ? position + 1 : position + 2; }

QString shownCaption(const QString& text) {
    QString shown = text;
    shown.replace(u"&"_s, u"&&"_s);
    return shown;
}

QString captionOfAction(const QAction* action) {
    QString caption = action->text();
    caption.replace(u"&&"_s, u"\x01"_s);
    caption.remove(u'&');
    caption.replace(u"\x01"_s, u"&"_s);
    return caption;
}

QMenu* RakennaValikko(QMenuBar* bar, const MenuModel& model, const MenuItemHandler& onClick) {
    QAction* fixedFirst = nullptr;
    const QList<QAction*> existing = bar->actions();
    for (QAction* action : existing) {
        QMenu* menu = action->menu();
        if (menu && menu->property(kFromMenuText).toBool()) {
            bar->removeAction(action);
            menu->deleteLater();
        } else if (!fixedFirst) {
            fixedFirst = action;
        }
    }
    QMenu* companyMenu = nullptr;
    for (int position = 0; position < model.menus.size(); ++position) {
        const TopMenu& top = model.menus.at(position);
        const int index = topMenuIndex(position);
        auto* menu = new QMenu(shownCaption(translatedLine(top.caption)), bar);
        runtime::setControlIndex(menu, u"Menu"_s, index);
        runtime::setTag(menu, top.caption);
        menu->setProperty(kFromMenuText, true);
        bar->insertMenu(fixedFirst, menu);
        addEntries(menu, top.entries, QString::number(index), onClick);
        if (top.entries.isEmpty() && !companyMenu) companyMenu = menu;
    }
    return companyMenu;
}

void fillCompanyMenu(QMenu* menu, const QStringList& captions, const MenuItemHandler& onClick) {
    if (!menu) return;
    menu->clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* action = new QAction(shownCaption(captions.at(i)), menu);
        runtime::setControlIndex(action, u"MnuYhtio"_s, i);
        // Company names are not translated: the tag is the caption itself.
        runtime::setTag(action, captions.at(i));
        action->setProperty("companyItem", true);
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, action, [action, onClick] {
            if (onClick) onClick(action);
        });
    }
}

}  // namespace kx::shell
