// Every menu item of a new company opens: each kind started in an empty
// working folder as a newcomer starts it, every item of its menu bar chosen
// in turn as the shell hands it on, every question answered with Cancel or
// No, every window it opened closed again untouched. No item may reach the
// central error handler, and the company's database is the same afterwards.

#include "common/layout_check.h"
#include "common/test_support.h"
#include "core/files.h"
#include "platform/db/recordset.h"
#include "company_content.h"
#include "core/context.h"
#include "road.h"
#include "shell/command_dispatch.h"
#include "shell/shell_context.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace style = kx::platform::ui::style;

namespace {

// A newcomer who declines: Cancel where a question has it, else No, else
// Abort, else OK; an input box is cancelled.
class DecliningPrompts : public kx::platform::ui::PromptService {
  public:
    DecliningPrompts() : previous_(&kx::platform::ui::prompts()) {
        kx::platform::ui::setPrompts(this);
    }
    ~DecliningPrompts() override { kx::platform::ui::setPrompts(previous_); }

    int messageBox(const QString& prompt, int messageStyle, const QString& title) override {
        shown << title + u": "_s + prompt;
        switch (kx::platform::ui::buttonsOf(messageStyle)) {
            case style::OkCancel:
            case style::YesNoCancel:
            case style::RetryCancel:
                return answer::Cancel;
            case style::YesNo:
                return answer::No;
            case style::AbortRetryIgnore:
                return answer::Abort;
            default:
                return answer::Ok;
        }
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString&) override {
        shown << title + u": "_s + prompt;
        return std::nullopt;
    }

    QStringList shown;

  private:
    kx::platform::ui::PromptService* previous_;
};

// What the central error handler says, in both editions.
bool fromTheErrorHandler(const QString& message) {
    static const QRegularExpression english(u"\\bError \\d+"_s);
    return message.contains(u"Virhetilanne"_s) || english.match(message).hasMatch();
}

// ---- the English editions speak English ---------------------------------------------
// Words of the Finnish edition that an English window must not show: its
// letters and the words of its buttons and captions.
bool looksFinnish(const QString& text) {
    static const QRegularExpression finnish(
        u"[äöÄÖ]|\\b(Tallenna|Peruuta|Sulje|Raportin|Vie|tiedostoon|Tiedosto|Hae|Lähetä|"
        "Asetukset|Varmuuskopi\\w*|Palauta|Selaa|Kyllä|Ei|Valitse|Lisää|Poista|Muokkaa|Tulosta|"
        "Esikatsele|Ohje|Kansio|Sähköposti\\w*|Palvelin|Salasana|Käyttäjä\\w*|Lähettäjä|"
        "Vastaanottaja|Aihe|Viesti|Päiväys|Rajaus|Alkaen|Asti|Yhteensä|Tili|Summa)\\b"_s);
    return finnish.match(text).hasMatch();
}

// The texts a window shows a user: its title, captions, buttons, tabs,
// group titles, menu items and column heads.
QStringList shownTexts(QWidget* window) {
    QStringList out{window->windowTitle()};
    for (auto* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text() << b->toolTip();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) out << g->title();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
        else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (!h->model()) continue;
            for (int i = 0; i < h->count(); ++i)
                out << h->model()->headerData(i, h->orientation()).toString();
        } else if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions()) out << a->text();
    }
    out.removeAll(QString());
    return out;
}

// The Finnish texts of a window an English item opened, each named by the item.
QString finnishIn(const QString& item, QWidget* window) {
    QStringList found;
    for (const QString& text : shownTexts(window))
        if (looksFinnish(text)) found << u"\""_s + text.left(80) + u"\""_s;
    found.removeDuplicates();
    return found.isEmpty() ? QString()
                           : item + u": "_s + window->metaObject()->className() + u" shows "_s +
                                 found.join(u", "_s);
}

using kx::test::changesBetween;
using kx::test::Content;
using kx::test::contentOf;

struct Kind {
    const char* folder;  // the working folder's name, which names the kind
    const char* code;
    const char* menuText;  // the shipped menu text it starts with, under data/
    const char* argument = nullptr;  // a word of the command line
};

// Every menu text the program ships, each with a working folder whose start
// shows it: the kinds a folder's name starts, the English editions from a
// folder named after their program, and the variant invoicing menu that the
// command line's "vorlund" selects there.
const Kind kKinds[] = {
    {"MYYNTI_uusi", "LASKU", "menus/LASKU/Menu1.txt"},
    {"SOPIM_uusi", "SOPIM", "menus/SOPIM/Menu1.txt"},
    {"JASEN_uusi", "JASEN", "menus/JASEN/Menu1.txt"},
    {"VESIL_uusi", "VESIL", "menus/VESIL/Menu1.txt"},
    {"VUOKR_uusi", "VUOKR", "menus/VUOKR/Menu1.txt"},
    {"KAUKO_uusi", "KAUKO", "menus/KAUKO/Menu1.txt"},
    {"OSTOT_uusi", "OSTOT", "menus/OSTOT/Menu1.txt"},
    {"Invoicing_new", "INVOI", "builtin/menus/invoicing/Menu1.txt"},
    {"Invoicing_vorlund", "INVOI", "builtin/menus/invoicing/Menu2.txt", "vorlund"},
    {"PALKA_uusi", "PALKA", "menus/PALKA/Menu1.txt"},
    {"KIRJA_uusi", "KIRJA", "menus/KIRJA/Menu1.txt"},
    {"Bookkeeping_new", "BOOKK", "builtin/menus/bookkeeping/Menu1.txt"},
};

// The menu texts shipped with the program, under data/.
QStringList shippedMenuTexts() {
    QStringList out;
    for (const QString& folder : {u"menus"_s, u"builtin/menus"_s}) {
        QDirIterator it(kx::test::dataPath(folder), {u"*.txt"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) out << folder + u'/' + QDir(kx::test::dataPath(folder)).relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

// A menu text shipped without a walk would offer items nobody tried.
TEST(NewCompanyWalkMenus, EveryShippedMenuTextIsWalked) {
    QStringList walked;
    for (const Kind& k : kKinds) walked << QString::fromLatin1(k.menuText);
    walked.sort();
    EXPECT_EQ(shippedMenuTexts(), walked);
}

// The main window's own items, which do not go through the dispatcher: the
// edit commands, the window arrangement and the program's version. They are
// chosen as the menu chooses them.
bool ownItemOfTheWindow(const QAction* action) {
    const QString name = action->objectName();
    return name == u"WMenu" || name == u"EditMnu" || name == u"AboutMnu";
}
// The guides open the desktop's viewer, outside the program.
bool opensTheDesktopViewer(const QAction* action) { return action->objectName() == u"HelpMnu"; }

// What the dispatcher says of a command it does not know: an item that does
// nothing.
bool theUndefinedAction(const QString& message) {
    return message.contains(u"Toimintaa ei ole määritelty."_s) ||
           message.contains(u"The selected action is undefined."_s) ||
           message.contains(u"Undefined action."_s);
}

// What the layout check finds in a window that is by design, each with why.
const std::vector<kx::test::layout::Exception> kByDesign = {
    {"*", "and QToolButton cmdDatePicker",
     "a date box's calendar button sits inside the right end of its box, as the box's own button"},
};

// Every window an item opens is measured as it first shows: findings by
// window class and caption (the register window shows each register under
// its own), each measured once per kind.
struct Measured {
    QMap<QString, QStringList> findings;
    void measure(QWidget& window) {
        const QString name = QString::fromLatin1(window.metaObject()->className());
        const QString key = name + u" "_s + window.windowTitle();
        if (findings.contains(key)) return;
        QStringList faults =
            kx::test::layout::faults(kx::test::layout::problemsOf(window), name, kByDesign);
        // A window of its own opens in front of the window that opened it
        // (a window the desktop does not know as the program's went behind
        // the main window when a message closed) and inside the screen.
        if (window.isWindow()) {
            const QWindow* handle = window.windowHandle();
            if (!handle || !handle->transientParent())
                faults << name + u": opens as nobody's window, so the main window may cover it"_s;
            const QRect area = window.screen()->availableGeometry();
            if (!area.contains(window.frameGeometry()))
                faults << name + u": reaches outside the screen's free area"_s;
        }
        findings.insert(key, faults);
        // Under xvfb-run with KX_SCREENSHOT_DIR set, each window as it
        // opened, for a person to look at.
        if (const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QWidget* framed = window.isWindow() ? &window : window.window();
            QString file = key;
            file.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
            framed->grab().save(QDir(dir).filePath(file + u".png"_s));
        }
    }
};

class NewCompanyWalk : public kx::test::Road, public ::testing::WithParamInterface<Kind> {
  protected:
    void SetUp() override {
        Road::SetUp();
        // Nothing a walk does may reach the network: a request goes to a
        // closed port and fails at once.
        for (const char* name : kProxyVariables) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, "http://127.0.0.1:9");
        }
        for (const char* name : {"no_proxy", "NO_PROXY"}) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
    }
    // The closed proxy stays with the walk: a later road of the same
    // program sends its mail to a loopback server of its own.
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.was)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        saved_.clear();
        Road::TearDown();
    }

    // Every item of the menu bar chosen and declined, in a new company or
    // on the kind's demo company.
    void walk(bool demo);

    static constexpr const char* kProxyVariables[] = {"http_proxy",  "https_proxy", "all_proxy",
                                                      "HTTP_PROXY",  "HTTPS_PROXY", "ALL_PROXY"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool was;
    };
    std::vector<Saved> saved_;

    // The items of a menu, depth first, as a user meets them.
    static void leaves(const QMenu* menu, const QString& path,
                       QList<QPair<QString, QAction*>>& out) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            if (action->property("windowListItem").toBool() || opensTheDesktopViewer(action))
                continue;
            const QString caption = path + u" > "_s + action->text().remove(u'&');
            if (action->menu())
                leaves(action->menu(), caption, out);
            else
                out << qMakePair(caption, action);
        }
    }

    // Closes whatever the item opened: the work area's windows as their close
    // buttons do, and any window of its own beside the main window.
    void closeWhatOpened(const QSet<QWidget*>& before) {
        for (int round = 0; round < 3; ++round) {
            for (QMdiSubWindow* sub : main().mdiArea->subWindowList()) sub->close();
            QApplication::processEvents();
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == &main() || before.contains(w) || !w->isVisible()) continue;
            if (qobject_cast<QMenu*>(w)) continue;
            w->close();
        }
        QApplication::processEvents();
    }
};

void NewCompanyWalk::walk(bool demo) {
    const Kind kind = GetParam();
    const QStringList arguments =
        kind.argument ? QStringList{QString::fromLatin1(kind.argument)} : QStringList();
    const QString folder = QString::fromLatin1(kind.folder);
    if (demo)
        ASSERT_TRUE(startOnDemo(
            QString(folder).replace(u"_uusi"_s, u"_demo"_s).replace(u"_new"_s, u"_demo"_s),
            arguments))
            << toldSoFar().toStdString();
    else
        ASSERT_TRUE(start(folder, arguments)) << toldSoFar().toStdString();
    // The walk measures its windows on the main window at a 1280x720
    // screen's free area.
    main().showNormal();
    main().setGeometry(main().screen()->availableGeometry());
    QApplication::processEvents();
    ASSERT_EQ(kx::core::OhjelmaKoodi, QString::fromLatin1(kind.code));
    // The walk is of the menu text the table names.
    ASSERT_EQ(kx::core::readTextFile(kx::test::dataPath(QString::fromLatin1(kind.menuText))),
              kx::shell::ValikkoTeksti);
    ASSERT_FALSE(kx::core::TietokantaPolku.isEmpty()) << "no starter database";
    const QString database = kx::core::TietokantaPolku;
    const Content before = contentOf(database);

    // A modal window an item opens (a criteria dialog, a file dialog, a
    // window of its own) is closed as its Cancel button closes it.
    QStringList modals;
    Measured measured;
    QString currentCaption;
    QStringList finnishSeen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        modals << modal->windowTitle();
        measured.measure(*modal);
        if (kx::core::englishEdition()) finnishSeen << finnishIn(currentCaption, modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start(20);

    QList<QPair<QString, QAction*>> items;
    for (QAction* top : main().menuBar()->actions())
        if (top->menu() && top->isVisible()) leaves(top->menu(), top->text().remove(u'&'), items);
    ASSERT_GT(items.size(), 10);

    QStringList problems;
    int walked = 0;
    Content last = before;
    for (const auto& [caption, action] : items) {
        currentCaption = caption;
        const kx::shell::CommandArguments chosen = kx::shell::menuItemArguments(action);
        const QString lines = chosen.commandText.value_or(QString()).trimmed().toUpper();
        // Quitting ends the program the walk runs in, whichever word quits.
        static const QStringList quitting = {u"LOPETUS"_s, u"LOPPU"_s, u"END"_s, u"EXIT"_s};
        if (quitting.contains(QString(lines).remove(u"FUNCTION="_s))) continue;
        if (!action->isEnabled()) continue;
        QSet<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) open << w;
        DecliningPrompts decline;
        if (ownItemOfTheWindow(action))
            action->trigger();
        else
            kx::shell::SuoritaToiminto(chosen);
        QApplication::processEvents();
        for (QMdiSubWindow* sub : main().mdiArea->subWindowList())
            if (QWidget* w = sub->widget(); w && sub->isVisible()) measured.measure(*w);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &main() && !open.contains(w) && w->isVisible() && !qobject_cast<QMenu*>(w))
                measured.measure(*w);
        if (kx::core::englishEdition()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !open.contains(w) && !qobject_cast<QMenu*>(w))
                    finnishSeen << finnishIn(caption, w);
            for (QMdiSubWindow* sub : main().mdiArea->subWindowList())
                if (sub->widget()) finnishSeen << finnishIn(caption, sub->widget());
            for (const QString& message : decline.shown)
                if (looksFinnish(message)) finnishSeen << caption + u": told "_s + message.left(200);
        }
        closeWhatOpened(open);
        ++walked;
        for (const QString& message : decline.shown)
            if (fromTheErrorHandler(message) || theUndefinedAction(message))
                problems << caption + u": "_s + message.left(300);
        // A window that refuses to close untouched is a fault of its own.
        for (QMdiSubWindow* sub : main().mdiArea->subWindowList())
            problems << caption + u": the window "_s + sub->windowTitle() +
                            u" does not close untouched"_s;
        for (QMdiSubWindow* sub : main().mdiArea->subWindowList()) {
            if (QWidget* w = sub->widget()) w->setAttribute(Qt::WA_DeleteOnClose);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            delete sub;
        }
        QApplication::processEvents();
        // Nothing chosen and declined writes anything. On the demo company
        // the walk measures the windows with data in them; there a window
        // may prepare rows as it opens (the meter readings open each
        // meter's next reading period), so the company is not compared.
        const Content now = demo ? last : contentOf(database);
        if (now != last) {
            problems << caption + u": changed the company:\n"_s + changesBetween(last, now);
            last = now;
        }
        // The walk stays in the company it started in.
        if (kx::core::TietokantaPolku != database) {
            problems << caption + u": the program moved to "_s + kx::core::TietokantaPolku;
            kx::core::TietokantaPolku = database;
        }
    }
    closer.stop();
    EXPECT_GT(walked, 10);
    // Every window fits a 1280x720 screen and shows its texts whole, its
    // controls apart.
    QStringList layout;
    for (auto it = measured.findings.constBegin(); it != measured.findings.constEnd(); ++it)
        layout << it.value();
    EXPECT_GT(measured.findings.size(), 5);
    EXPECT_TRUE(layout.isEmpty()) << measured.findings.size() << " windows measured:\n"
                                  << layout.join(u'\n').toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // An English edition's windows and messages are English throughout.
    finnishSeen.removeAll(QString());
    finnishSeen.removeDuplicates();
    EXPECT_TRUE(finnishSeen.isEmpty()) << finnishSeen.join(u'\n').toStdString();
}

TEST_P(NewCompanyWalk, EveryMenuItemOpensAndLeavesTheCompanyAsItWas) { walk(false); }

// The same on the kind's demo company, whose windows open with data in them.
TEST_P(NewCompanyWalk, EveryMenuItemOnTheDemoCompanyOpensAndLeavesItAsItWas) { walk(true); }

std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return std::string(info.param.code) + (info.param.argument ? "_" + std::string(info.param.argument) : std::string());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NewCompanyWalk, ::testing::ValuesIn(kKinds), kindName);

}  // namespace
