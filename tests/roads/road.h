#pragma once

// A road: the program as a newcomer meets it. The real main window starts in
// an empty working folder exactly as the program's own start does (the kind
// from the folder's name, the kind's shipped menu text, the first-run
// starter database); menu items are picked by their captions through the
// menu bar with the mouse; every text goes in with key events to the widget
// that has the focus; questions are answered through the prompt service.
// The database and the files written are read only to check. A road never
// calls a routine of the program's own.

#include "app/program_openers.h"
#include "common/grid_typing.h"
#include "common/screenshot.h"
#include "common/typing.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "platform/db/database.h"
#include "register/register_window.h"
#include "shell/MDIForm1.h"
#include "shell/menu_builder.h"
#include "shell/shell_fixture.h"
#include "shell/startup.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

namespace kx::test {

class Road : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The real database services and windows, as the program installs them.
        core::setStructureUpdate({});
        dispatch::resetOpeners();
        dispatch::installDispatcher();
        app::registerProgramOpeners();
    }
    void TearDown() override {
        // Steps waiting for a window that never came end with their test.
        ++stepsGeneration();
        closeProgram();
        dispatch::resetOpeners();
        ShellTest::TearDown();
    }

    // The main window and what it has open closed.
    void closeProgram() {
        if (window_) {
            for (QMdiSubWindow* sub : window_->mdiArea->subWindowList()) {
                if (QWidget* w = sub->widget()) w->setAttribute(Qt::WA_DeleteOnClose);
            }
            // Whatever a road leaves open is closed without questions.
            for (int i = 0; i < 20; ++i) prompts().answer(platform::ui::answer::No);
            window_->mdiArea->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            prompts().dropAnswers();
        }
        startup_.reset();
        window_.reset();
    }

    // Starts the program in a new, empty working folder of that name, as a
    // user does by starting it there. The folder's path ends with "/".
    bool start(const QString& folderName) { return start(folderName, {}); }
    // The same with words on the command line, as a shortcut gives them.
    bool start(const QString& folderName, const QStringList& arguments) {
        arguments_ = arguments;
        folder_ = newFolderPath(folderName);
        QDir().mkpath(folder_);
        return startIn();
    }
    // Starts the program in a new working folder of that name holding the
    // kind's demo company, as the run command's demo prepares it.
    bool startOnDemo(const QString& folderName, const QStringList& arguments = {}) {
        arguments_ = arguments;
        folder_ = newFolderPath(folderName);
        QDir().mkpath(folder_);
        QProcess demo;
        demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kx_demo_folder"),
                   {folder_, dataPath(QString())});
        if (!demo.waitForFinished(30000) || demo.exitCode() != 0) return false;
        return startIn();
    }
    // Starts the program in a new working folder of that name after prepare
    // has put into it what the folder holds (its path ends with "/"), as a
    // user starts it on a folder kept from before.
    bool startPrepared(const QString& folderName,
                       const std::function<void(const QString& folder)>& prepare) {
        arguments_.clear();
        folder_ = newFolderPath(folderName);
        QDir().mkpath(folder_);
        prepare(folder_);
        return startIn();
    }
    // The program closed and started again in the same working folder, as a
    // user starts it the next time.
    bool restart() {
        closeProgram();
        return startIn();
    }
    bool startIn() {
        QDir::setCurrent(folder_);
        window_ = std::make_unique<shell::MDIForm1>();
        startup_ = std::make_unique<shell::Startup>(window_.get(), arguments_, folder_);
        if (!startup_->run()) return false;
        window_->resize(1280, 900);
        return activate(*window_);
    }

    shell::MDIForm1& main() { return *window_; }
    const QString& folder() const { return folder_; }

    // Picks an item through the menu bar: the top-level menu by its caption,
    // then each submenu, then the item, each with a mouse click as a user
    // does. A caption is compared as shown, "&" aside. The item's command
    // runs before this returns; a modal window it opens is answered by the
    // steps given to onWindow beforehand.
    void choose(const QStringList& captions) { chooseIn(window_->menuBar(), captions); }

    // The same through a data window's own menu bar.
    void chooseIn(QWidget* window, const QStringList& captions) {
        ASSERT_NE(window, nullptr);
        QMenuBar* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr) << "the window has no menu bar";
        chooseIn(bar, captions);
    }
    void chooseIn(QMenuBar* bar, const QStringList& captions) {
        ASSERT_FALSE(captions.isEmpty());
        QAction* top = actionCaptioned(bar->actions(), captions.first());
        ASSERT_NE(top, nullptr) << "no menu " << captions.first().toStdString() << " in "
                                << captionsOf(bar->actions()).toStdString();
        QMenu* menu = top->menu();
        ASSERT_NE(menu, nullptr);
        // On a real display the window the bar belongs to must be the active
        // one, and a menu shows a moment after the click, as a user sees it.
        reach(bar->window());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
        (void)QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        for (int i = 1; i < captions.size(); ++i) {
            (void)QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
            ASSERT_TRUE(menu->isVisible())
                << "the menu " << captions.at(i - 1).toStdString() << " did not open";
            QAction* item = actionCaptioned(menu->actions(), captions.at(i));
            ASSERT_NE(item, nullptr) << "no item " << captions.at(i).toStdString() << " in "
                                     << captionsOf(menu->actions()).toStdString();
            ASSERT_TRUE(item->isEnabled()) << captions.at(i).toStdString() << " is disabled";
            const QPoint at = menu->actionGeometry(item).center();
            if (item->menu()) {
                QTest::mouseMove(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
                QApplication::processEvents();
                menu = item->menu();
                // On a real display the submenu opens after the style's delay.
                (void)QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
                continue;
            }
            ASSERT_EQ(i, captions.size() - 1) << captions.at(i).toStdString() << " is no submenu";
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        }
        QApplication::processEvents();
    }

    // The items of the company menu as the user reads them.
    QStringList companyItems() const {
        QStringList items;
        if (window_->companyMenu)
            for (const QAction* a : window_->companyMenu->actions())
                if (a->property("companyItem").toBool()) items << shell::captionOfAction(a);
        return items;
    }

    // The data window in front: the active window of the main window's work
    // area, else the last one opened.
    QWidget* frontWindow() const {
        QMdiSubWindow* sub = window_->mdiArea->activeSubWindow();
        if (!sub && !window_->mdiArea->subWindowList().isEmpty())
            sub = window_->mdiArea->subWindowList().back();
        return sub ? sub->widget() : nullptr;
    }
    // The data window of that class in front: in the work area, else a
    // window of its own on the desktop (as the chart window opens).
    template <class W>
    W* front() const {
        if (auto* w = dynamic_cast<W*>(frontWindow())) return w;
        W* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<W*>(top); w && w->isVisible()) found = w;
        return found;
    }
    // Closes a window of its own as its close button does.
    void closeWindow(QWidget* w) {
        ASSERT_NE(w, nullptr) << "no window to close";
        w->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        activate(*window_);
    }

    // Closes the data window in front as its close button does.
    void closeFront() {
        QMdiSubWindow* sub = window_->mdiArea->activeSubWindow();
        if (!sub && !window_->mdiArea->subWindowList().isEmpty())
            sub = window_->mdiArea->subWindowList().back();
        ASSERT_NE(sub, nullptr) << "no window to close";
        sub->close();
        QApplication::processEvents();
    }

    // Closes the data window in front by a click on its title bar's close
    // button, as the mouse gives it: the press, then the release.
    void clickCloseButton() {
        QMdiSubWindow* sub = window_->mdiArea->activeSubWindow();
        ASSERT_NE(sub, nullptr) << "no window to close";
        // A maximised window's buttons are the menu bar's; its own title
        // bar comes back as it is shown in its normal size.
        if (sub->isMaximized()) sub->showNormal();
        QApplication::processEvents();
        const QPoint at = kx::test::closeButtonOf(sub);
        QTest::mouseMove(sub, at);
        QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    // While the guard lives, a file dialog that opens gets the file chosen
    // and its Open (or Save) button, as a user answers it.
    struct FileDialogAnswer {
        std::unique_ptr<QTimer> poll = std::make_unique<QTimer>();
        std::shared_ptr<int> answered = std::make_shared<int>(0);
    };
    [[nodiscard]] FileDialogAnswer answerFileDialogs(const QString& path) {
        FileDialogAnswer a;
        QObject::connect(a.poll.get(), &QTimer::timeout, [path, count = a.answered] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            ++*count;
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        a.poll->start(5);
        return a;
    }

    // A report preview saved as a PDF with its button, in the working folder
    // under the name the file dialog proposes; that name, empty when no
    // dialog came.
    QString savePreviewAsPdf(QWidget* preview) {
        QString proposed;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            answer.stop();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return dialog->reject();
            proposed = name->text();
            dialog->selectFile(folder_ + proposed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start(10);
        QWidget* button = nullptr;
        if (auto* save = preview->findChild<QAction*>(QStringLiteral("savePdf")))
            for (QToolBar* bar : preview->findChildren<QToolBar*>())
                if (bar->widgetForAction(save)) button = bar->widgetForAction(save);
        if (!button) return {};
        click(button);
        return proposed;
    }
    // A PDF's text as pdftotext lays it out.
    static QString pdfText(const QString& path) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!text.waitForFinished(30000)) return {};
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Whether any question or message shown so far contains the text.
    bool wasTold(const QString& text) const {
        for (const auto& shown : const_cast<Road*>(this)->prompts().shown())
            if (shown.prompt.contains(text)) return true;
        return false;
    }
    QString toldSoFar() {
        QStringList out;
        for (const auto& shown : prompts().shown()) out << shown.prompt;
        return out.join(u"\n | ");
    }

    // The company database the main window has open, opened apart to read.
    platform::db::Database openCompany() const {
        return platform::db::Database::open(core::TietokantaPolku, {.readOnly = true});
    }
    // The rows a query gives, each as its values joined with "|": texts as
    // they are, numbers with two decimals, Null as "-".
    QStringList rows(const QString& sql) const {
        QStringList out;
        auto db = openCompany();
        for (auto rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const auto v = rs.value(i);
                cells << (v.isNull()                                ? QStringLiteral("-")
                          : v.kind() == platform::Value::Kind::Text ? v.toText()
                                                                    : v.toMoney().toText(2));
            }
            out << cells.join(u'|');
        }
        return out;
    }

    // The close button clicked on a field that refuses its text: the
    // refusal acknowledged, then the reply to the close's question.
    void closeAfterRefusal(int reply) {
        prompts().answer(platform::ui::answer::Ok);
        prompts().answer(reply);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
    }
    // The register window a menu item opens in front.
    reg::RegisterWindow* openRegister(const QStringList& menu) {
        choose(menu);
        auto* w = front<reg::RegisterWindow>();
        EXPECT_NE(w, nullptr) << toldSoFar().toStdString();
        return w;
    }
    // The field of a register window bound to the column.
    static QWidget* field(QWidget* w, const QString& column) {
        for (const char* name : {"Text1", "Combo1"})
            for (auto* e : w->findChildren<QWidget*>(QString::fromLatin1(name)))
                if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
                    return e;
        return nullptr;
    }
    static QString text(QWidget* w, const QString& column) {
        QWidget* f = field(w, column);
        if (auto* e = qobject_cast<QLineEdit*>(f)) return e->text();
        if (auto* c = qobject_cast<QComboBox*>(f)) return c->currentText();
        return QStringLiteral("<no field>");
    }
    // A user's click on a widget of a window in the background first brings
    // that window to the front.
    static void reach(QWidget* w) {
        if (w && !w->window()->isActiveWindow()) activate(*w->window());
    }
    // A click into the field, Ctrl+A over what it holds, then the keys.
    static void typeInto(QWidget* w, const QString& column, const QString& keys) {
        QWidget* f = field(w, column);
        ASSERT_NE(f, nullptr) << column.toStdString();
        ASSERT_TRUE(f->isVisible()) << column.toStdString() << " is not on screen";
        reach(f);
        click(f);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(keys);
    }
    // The field emptied as a user empties it: all of it chosen, Delete, Tab.
    static void emptyField(QWidget* w, const QString& column) {
        ASSERT_NO_FATAL_FAILURE(typeInto(w, column, QString()));
        press(Qt::Key_Delete);
        press(Qt::Key_Tab);
    }
    // A click into the field, End, then the keys after what it holds.
    static void typeAfter(QWidget* w, const QString& column, const QString& keys) {
        QWidget* f = field(w, column);
        ASSERT_NE(f, nullptr) << column.toStdString();
        reach(f);
        click(f);
        press(Qt::Key_End);
        typeText(keys);
    }
    // A field's keys, typed over what the field holds; Tab leaves it.
    struct Typed {
        const char* column;
        QString keys;
    };
    // Each field of the window typed in turn, as a user goes down a form.
    static void typeAll(QWidget* w, std::initializer_list<Typed> typed) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.column);
            ASSERT_NO_FATAL_FAILURE(typeInto(w, QString::fromLatin1(t.column), t.keys + u'\t'));
        }
    }
    // The first row a query gives as rows() writes it, "<none>" without one.
    QString one(const QString& sql) const {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }
    // The date in the first field of the query's first row; invalid without one.
    QDate date(const QString& sql) const {
        auto db = openCompany();
        auto rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        return rs.eof() ? QDate() : rs.value(0).toDate();
    }

    // A click on the register window's toolbar button of the key.
    static void pressButton(reg::RegisterWindow* w, const QString& key) {
        QAction* a = w->button(key);
        ASSERT_NE(a, nullptr) << key.toStdString();
        ASSERT_TRUE(a->isEnabled()) << key.toStdString();
        reach(w);
        click(w->Toolbar1->widgetForAction(a));
    }

    // Steps for the modal window of that kind the next action opens: they
    // run once it is up, as a user then works in it; the window must close
    // itself or be closed by the steps. Whether the steps ran is returned
    // through the flag.
    // The fixture's own onWindow, by the window's object name, stays at hand.
    using ShellTest::onWindow;
    template <class W>
    static void onWindow(std::function<void(W&)> steps, bool* ran = nullptr, int waitMs = 10000) {
        if (ran) *ran = false;
        auto tries = std::make_shared<int>(waitMs / 20);
        auto poll = std::make_shared<std::function<void()>>();
        // A test whose path showed no such window left its steps polling,
        // and on a loaded machine they closed the text window of a later
        // test: the steps belong to the test that gave them.
        const int generation = stepsGeneration();
        *poll = [steps, ran, tries, poll, generation] {
            if (generation != stepsGeneration()) return;
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                if (ran) *ran = true;
                steps(*w);
                return;
            }
            if (--*tries > 0) QTimer::singleShot(20, *poll);
        };
        QTimer::singleShot(0, *poll);
    }

  private:
    static int& stepsGeneration() {
        static int generation = 0;
        return generation;
    }
    static QString plain(QString caption) {
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(u'&');
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return caption.trimmed();
    }
    static QAction* actionCaptioned(const QList<QAction*>& actions, const QString& caption) {
        for (QAction* a : actions)
            if (!a->isSeparator() && a->isVisible() &&
                plain(a->text()).compare(caption, Qt::CaseInsensitive) == 0)
                return a;
        return nullptr;
    }
    static QString captionsOf(const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions)
            if (!a->isSeparator()) out << plain(a->text());
        return out.join(u", ");
    }

    QString folder_;
    QStringList arguments_;
    std::unique_ptr<shell::MDIForm1> window_;
    std::unique_ptr<shell::Startup> startup_;
};

}  // namespace kx::test
