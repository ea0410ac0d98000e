#include "runtime/window_translation.h"

#include "core/context.h"
#include "core/translation.h"
#include "runtime/controls.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

#include <exception>

namespace kx::runtime {

using kx::core::TranslText;

namespace {

QString translated(const QString& text) { return text.isEmpty() ? text : TranslText(text); }

// Each step stands alone: whatever goes wrong in one leaves that control as
// it was and the walk goes on with the next.
template <typename Step>
void skipOnError(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The tooltip Qt shows for an action that was given none: its text without
// access-key marks and a trailing ellipsis.
QString defaultActionTip(QString text) {
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    return text.trimmed();
}

// An action's own tooltip; the empty text when it shows Qt's default.
QString ownToolTip(const QAction* action) {
    const QString tip = action->toolTip();
    return tip == defaultActionTip(action->text()) ? QString() : tip;
}

bool isMenuItem(const QAction* action) {
    for (const QObject* shownIn : action->associatedObjects())
        if (qobject_cast<const QMenu*>(shownIn) || qobject_cast<const QMenuBar*>(shownIn))
            return true;
    return false;
}

void translateAction(QAction* action) {
    const QString tip = ownToolTip(action);
    action->setText(translated(action->text()));
    if (!tip.isEmpty()) action->setToolTip(translated(tip));
}

void translateToolTip(QWidget* widget) { widget->setToolTip(translated(widget->toolTip())); }

// Widgets that belong to another control rather than to the window: cell
// widgets and editors of views, and the inner parts of compound controls.
bool isInnerPart(const QWidget* widget, const QWidget* window) {
    if (widget->objectName().startsWith(QStringLiteral("qt_"))) return true;
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QCalendarWidget*>(up) ||
            qobject_cast<const QLineEdit*>(up) || qobject_cast<const QTextEdit*>(up) ||
            qobject_cast<const QPlainTextEdit*>(up))
            return true;
    }
    return false;
}

// Controls of another window parented to this one (a dialog, say) are that
// window's own; menus are popups but belong to the window that holds them.
bool belongsToOtherWindow(const QObject* control, const QWidget* window) {
    for (const QObject* up = control->parent(); up && up != window; up = up->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(up);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) return true;
    }
    return false;
}

void translateComboItems(QComboBox* combo) {
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, translated(combo->itemText(i)));
}

// The heading of every column; then, for a column whose first row holds a
// combo-box cell, its item list translated and given to every row of the
// column, each row keeping its chosen item.
void translateGrid(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model) return;
    const int columns = model->columnCount();
    for (int col = 0; col < columns; ++col) {
        skipOnError([&] {
            const QString heading = model->headerData(col, Qt::Horizontal).toString();
            const QString shown = translated(heading);
            if (shown != heading) model->setHeaderData(col, Qt::Horizontal, shown);
        });
    }
    const int rows = model->rowCount();
    for (int col = 0; col < columns && rows > 0; ++col) {
        skipOnError([&] {
            auto* first = qobject_cast<QComboBox*>(grid->indexWidget(model->index(0, col)));
            if (!first) return;
            QStringList items;
            for (int i = 0; i < first->count(); ++i) items << translated(first->itemText(i));
            for (int row = 0; row < rows; ++row) {
                auto* cell = qobject_cast<QComboBox*>(grid->indexWidget(model->index(row, col)));
                if (!cell) continue;
                const int chosen = cell->currentIndex();
                const QSignalBlocker quiet(cell);
                cell->clear();
                cell->addItems(items);
                cell->setCurrentIndex(chosen);
            }
        });
    }
}

void translateControl(QWidget* widget) {
    if (auto* grid = qobject_cast<QTableView*>(widget)) {
        translateGrid(grid);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        translateComboItems(combo);
    } else if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget) ||
               qobject_cast<QToolBar*>(widget)) {
        // Menus are translated through their actions; toolbars by TranslToolbar.
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (button->property("controlKind").toString() != u"SSCommand")
            button->setText(translated(button->text()));
        translateToolTip(button);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(translated(label->text()));
        translateToolTip(label);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(translated(frame->title()));
        translateToolTip(frame);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, translated(tabs->tabText(i)));
            tabs->setTabToolTip(i, translated(tabs->tabToolTip(i)));
        }
        translateToolTip(tabs);
    } else {
        // Text boxes, list boxes and the rest keep their contents.
        translateToolTip(widget);
    }
}

// Sets the caption of a menu, a menu item, or any captioned control.
void setCaption(QObject* control, const QString& caption) {
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(caption);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setWindowTitle(caption);
}

void setFixedCaption(QWidget* window, const QString& name, int index, const QString& english) {
    skipOnError([&] {
        QObject* control =
            index < 0 ? window->findChild<QObject*>(name) : controlElement(window, name, index);
        if (control) setCaption(control, TranslText(english));
    });
}

}  // namespace

void TranslForm(QWidget* window) {
    if (!window || !kx::core::englishEdition()) return;
    skipOnError([&] { window->setWindowTitle(translated(window->windowTitle())); });
    const QList<QObject*> controls = window->findChildren<QObject*>();
    for (QObject* control : controls) {
        skipOnError([&] {
            if (belongsToOtherWindow(control, window)) return;
            if (auto* action = qobject_cast<QAction*>(control)) {
                if (isMenuItem(action)) translateAction(action);
            } else if (auto* widget = qobject_cast<QWidget*>(control)) {
                if (!widget->isWindow() && !isInnerPart(widget, window)) translateControl(widget);
            }
        });
    }
}

void TranslToolbar(QWidget* window, QToolBar* toolbar) {
    if (!toolbar || !kx::core::englishEdition()) return;
    const QList<QAction*> buttons = toolbar->actions();
    for (QAction* button : buttons) {
        if (button->isSeparator()) continue;
        skipOnError([&] {
            const QString key = button->objectName();
            QString tip = ownToolTip(button);
            if (key == u"uusi")
                tip = TranslText(QStringLiteral("Add new"));
            else if (key == u"poista")
                tip = TranslText(QStringLiteral("Delete"));
            else if (key == u"lista" || key == u"undo" || key == u"refresh" || key == u"replace" ||
                     key == u"help")
                tip.clear();
            else if (key == u"etsi")
                tip = TranslText(QStringLiteral("Find")) + QStringLiteral(" (Ctrl-F) ") +
                      TranslText(QStringLiteral("Next")) + QStringLiteral(" (F3) ") +
                      TranslText(QStringLiteral("Previous")) + QStringLiteral(" (Shift-F3)");
            else if (key == u"tulosta")
                tip = TranslText(QStringLiteral("Print"));
            else if (key == u"esikatsele")
                tip = TranslText(QStringLiteral("Preview"));
            else if (key == u"email")
                tip = TranslText(QStringLiteral("Send by e-mail"));
            else if (key == u"laske")
                tip = TranslText(QStringLiteral("Calculate"));
            else if (key == u"tallenna")
                tip = TranslText(QStringLiteral("Save"));
            else if (key == u"lukitse")
                tip = TranslText(QStringLiteral("Lock / Unlock"));
            else if (key == u"ensimmainen")
                tip = TranslText(QStringLiteral("First"));
            else if (key == u"edellinen")
                tip = TranslText(QStringLiteral("Previous")) + QStringLiteral(" (Ctrl-PageUp)");
            else if (key == u"seuraava")
                tip = TranslText(QStringLiteral("Next")) + QStringLiteral(" (Ctrl-PageDown)");
            else if (key == u"viimeinen")
                tip = TranslText(QStringLiteral("Last"));
            else if (key == u"poistarivi")
                tip = TranslText(QStringLiteral("Delete row")) + QStringLiteral(" (Alt-Delete)");
            else if (key == u"lisaarivi")
                tip = TranslText(QStringLiteral("Add row")) + QStringLiteral(" (Alt-Insert)");
            else if (key == u"lajittele")
                tip = TranslText(QStringLiteral("Sort"));
            else if (key == u"paivita" && kx::core::OhjelmaKoodi == u"INVOI")
                // Translated with the rest in the second pass.
                tip = QStringLiteral("Enter payment of this invoice");
            button->setToolTip(tip);
        });
    }
    for (QAction* button : buttons) {
        if (button->isSeparator()) continue;
        skipOnError([&] { button->setToolTip(translated(ownToolTip(button))); });
    }
    if (window && (window->objectName() == u"Main_sub" || window->objectName() == u"Main_sub2")) {
        for (int i = 1; i <= 6; ++i) {
            skipOnError([&] {
                if (auto* command = window->findChild<QWidget*>(QStringLiteral("Command%1").arg(i)))
                    translateToolTip(command);
            });
        }
    }
}

void TranslMenus(QWidget* window) {
    if (!window || !kx::core::englishEdition()) return;
    skipOnError([&] { window->setWindowTitle(translated(window->windowTitle())); });
    // Menu items are captioned from their untranslated lines, so a second
    // language change translates from the menu text again, not from the
    // previous translation.
    const QList<QObject*> items = window->findChildren<QObject*>();
    for (QObject* item : items) {
        skipOnError([&] {
            if (!qobject_cast<QMenu*>(item) && !qobject_cast<QAction*>(item)) return;
            const QString tag = tagOf(item);
            if (!tag.isEmpty()) setCaption(item, TranslText(tag));
        });
    }
    skipOnError([&] {
        const QString tag = tagOf(window);
        if (!tag.isEmpty()) window->setWindowTitle(TranslText(tag));
    });
    setFixedCaption(window, QStringLiteral("Menu"), 11, QStringLiteral("Edit"));
    setFixedCaption(window, QStringLiteral("Menu"), 21, QStringLiteral("Window"));
    setFixedCaption(window, QStringLiteral("WMenu"), 0, QStringLiteral("Cascade"));
    setFixedCaption(window, QStringLiteral("WMenu"), 1, QStringLiteral("Tile horizontally"));
    setFixedCaption(window, QStringLiteral("WMenu"), 2, QStringLiteral("Tile vertically"));
    setFixedCaption(window, QStringLiteral("WMenu"), 3, QStringLiteral("Arrange icons"));
    setFixedCaption(window, QStringLiteral("Menu"), 22, QStringLiteral("Help"));
    setFixedCaption(window, QStringLiteral("HelpMnu"), 0, QStringLiteral("Help contents"));
    setFixedCaption(window, QStringLiteral("AboutMnu"), -1, QStringLiteral("About"));
}

}  // namespace kx::runtime
