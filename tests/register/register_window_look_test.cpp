// What the user sees of a register window: it opens in the state and place
// it was closed in, inside the main window and in front; its toolbar shows
// pictures named by their captions; F9 shows a list with columns and comes
// back; the template and relation buttons lie beside the fields.

#include "register_window_fixture.h"

#include "core/ini_settings.h"
#include "shell/MDIForm1.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QKeyEvent>

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

namespace {

class RegisterLook : public RegisterWindowTest {
  protected:
    void TearDown() override {
        main.reset();
        RegisterWindowTest::TearDown();
    }
    // The main window the register windows open in.
    void openMainWindow() {
        main = std::make_unique<shell::MDIForm1>();
        main->resize(1200, 800);
        main->show();
        QApplication::processEvents();
    }
    static QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    void storePlacement(const QString& section, const QString& state, const QString& left = "0") {
        const QList<std::pair<QString, QString>> values{{"WindowState", state},
                                                        {"WindowWidth", "9000"},
                                                        {"WindowHeight", "6000"},
                                                        {"WindowLeft", left},
                                                        {"WindowTop", "0"}};
        for (const auto& [key, value] : values)
            core::TallennaAsetus(core::IkkunaTiedosto, section, key, value);
    }
    std::unique_ptr<shell::MDIForm1> main;
};

QList<QRect> overlaps(const QList<QWidget*>& widgets, QStringList& names) {
    QList<QRect> found;
    for (qsizetype i = 0; i < widgets.size(); ++i)
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            const QRect a = widgets[i]->geometry(), b = widgets[j]->geometry();
            if (!a.intersects(b)) continue;
            found << a.intersected(b);
            names << widgets[i]->objectName() + "/" + widgets[j]->objectName();
        }
    return found;
}

}  // namespace

TEST_F(RegisterLook, AWindowOpensInItsStoredStateInFrontOfAMaximisedOne) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    openMainWindow();
    storePlacement("[LASKUT]", "2");
    reg::RegisterWindow* invoices = open("Laskut");
    ASSERT_TRUE(invoices) << messages().join("\n").toStdString();
    QApplication::processEvents();
    QMdiSubWindow* first = subOf(invoices);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isMaximized());
    // Maximised is the whole area, not a bare title bar.
    EXPECT_GE(first->height(), main->mdiArea->viewport()->height() - 2);
    EXPECT_GT(invoices->height(), 200);
    EXPECT_TRUE(invoices->Frame1->isVisible());

    // A normal window stored far to the right comes inside the area, in front.
    storePlacement("[ASIAKK]", "0", "90000");
    reg::RegisterWindow* customers = open("Asiakkaat");
    ASSERT_TRUE(customers);
    QApplication::processEvents();
    QMdiSubWindow* second = subOf(customers);
    ASSERT_TRUE(second);
    EXPECT_EQ(main->mdiArea->activeSubWindow(), second);
    EXPECT_EQ(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), second);
    EXPECT_TRUE(second->isVisible());
    const QRect area = main->mdiArea->viewport()->rect();
    if (!second->isMaximized()) EXPECT_TRUE(area.contains(second->geometry())) << second->x();

    // Closed, the state is stored again; reopened, it is kept.
    second->close();
    first->close();
    QApplication::processEvents();
    reg::RegisterWindow* again = open("Laskut");
    ASSERT_TRUE(again);
    QApplication::processEvents();
    EXPECT_TRUE(subOf(again)->isMaximized());
}

TEST_F(RegisterLook, AWindowStoredOutsideTheAreaOpensInsideIt) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    openMainWindow();
    storePlacement("[ASIAKK]", "0", "90000");
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    QApplication::processEvents();
    QMdiSubWindow* sub = subOf(w);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(main->mdiArea->viewport()->rect().contains(sub->geometry())) << sub->x();
    EXPECT_GT(sub->width(), 300);
}

namespace {

// Every shown button has a picture, and its caption (never its key) is its
// tooltip and its name for a screen reader.
void expectCaptionedButtons(reg::RegisterWindow* w, const char* save, const char* help) {
    EXPECT_EQ(w->Toolbar1->toolButtonStyle(), Qt::ToolButtonIconOnly);
    int shown = 0;
    for (QAction* a : w->Toolbar1->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        ++shown;
        const std::string key = a->objectName().toStdString();
        QWidget* b = w->Toolbar1->widgetForAction(a);
        ASSERT_TRUE(b) << key;
        EXPECT_FALSE(a->icon().isNull()) << key;
        EXPECT_FALSE(a->toolTip().isEmpty()) << key;
        EXPECT_NE(a->toolTip(), a->objectName()) << key;
        EXPECT_EQ(b->accessibleName(), a->toolTip()) << key;
    }
    EXPECT_GE(shown, 10);
    // Hidden (a record is written when left), it still has its caption.
    EXPECT_FALSE(w->button("tallenna")->isVisible());
    EXPECT_EQ(w->button("tallenna")->toolTip(), save);
    EXPECT_EQ(w->button("help")->toolTip(), help);
}

}  // namespace

TEST_F(RegisterLook, ToolbarButtonsShowPicturesNamedByTheirCaptions) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->show();
    QApplication::processEvents();
    expectCaptionedButtons(w, "Tallenna", "Ohje");
    EXPECT_EQ(w->button("paivita")->toolTip(), "Maksusuorituksen kirjaus");
    EXPECT_EQ(w->Toolbar1->widgetForAction(w->button("paivita"))->accessibleName(),
              "Maksusuorituksen kirjaus");
}

TEST_F(RegisterLook, TheEnglishToolbarIsCaptionedInEnglish) {
    ASSERT_NO_FATAL_FAILURE(useEnglishCompany({
        "INSERT INTO customers (customer_id, name) VALUES (1001, 'Acme')",
    }));
    dispatch::LomakeMaarittely = "Customers.fld";
    reg::AvaaLomake();
    reg::RegisterWindow* w = reg::lastOpenedRegisterWindow();
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->show();
    QApplication::processEvents();
    expectCaptionedButtons(w, "Save", "Help");
    EXPECT_EQ(w->button("uusi")->toolTip(), "Add new");
}

TEST_F(RegisterLook, F9ShowsTheFieldsAsAListAndASecondF9ComesBack) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Asiakkaat");
    ASSERT_TRUE(w);
    w->resize(900, 500);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    text(w, "Text1", 1)->setFocus();
    QApplication::processEvents();
    const auto press = [](int k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
    };
    press(Qt::Key_F9);
    ASSERT_TRUE(w->Grid2->isVisible());
    // The list has the form's columns with their captions, and rows filled.
    EXPECT_GE(w->Grid2->columnCount(), 3);
    EXPECT_EQ(w->Grid2->text(1, 0), "Asiakasnumero");
    EXPECT_EQ(w->Grid2->text(2, 0), "Nimi");
    bool filled = false;
    for (int r = 1; r <= w->Grid2->rowCount(); ++r) filled |= w->Grid2->text(2, r) == "Beta Oy";
    EXPECT_TRUE(filled);
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F9);
    EXPECT_TRUE(w->Frame1->isVisible());
    EXPECT_FALSE(w->Grid2->isVisible());
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F9);
    EXPECT_TRUE(w->Grid2->isVisible());
}

TEST_F(RegisterLook, TheInvoiceWindowsButtonsLieBesideItsFields) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    w->resize(1400, 760);
    w->show();
    QApplication::processEvents();
    // The fields of the panel and the window's own buttons, in window places.
    QList<QWidget*> shown;
    QWidget holder;
    for (QWidget* c : w->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(w) && c->objectName() != "Grid1") shown << c;
    for (const char* name : {"Command1", "Command2", "Command5", "Command6"}) {
        auto* b = w->findChild<QToolButton*>(name);
        ASSERT_TRUE(b && b->isVisibleTo(w)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_FALSE(b->accessibleName().isEmpty()) << name;
        // Placed in the panel's coordinates for the comparison.
        auto* stand = new QWidget(&holder);
        stand->setObjectName(name);
        stand->setGeometry(b->geometry().translated(-w->Frame1->pos()));
        shown << stand;
    }
    for (const char* name : {"Command3", "Command4"}) {
        auto* b = w->findChild<QToolButton*>(name);
        ASSERT_TRUE(b && b->isVisibleTo(w)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    QStringList names;
    EXPECT_TRUE(overlaps(shown, names).isEmpty()) << names.join(", ").toStdString();
}
