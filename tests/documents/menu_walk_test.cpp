// Every item of every shipped menu reaches something: its form definition
// exists and reads, its report file is found in the kind's folder or its
// fall-back, reads and prints a page on the kind's company, and its command
// reaches a window or routine the program registers. A window no menu
// reaches does not exist for a user, and an item that reaches nothing tells
// the user only when it is chosen; both show here first.

#include "app/program_openers.h"
#include "common/test_support.h"
#include "core/builtin_texts.h"
#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "dispatch/command_table.h"
#include "dispatch/dispatcher.h"
#include "dispatch/openers.h"
#include "dispatch/report_runner.h"
#include "documents/document_support.h"
#include "register/definitions/definition_reader.h"
#include "register/definitions/definition_text.h"
#include "shell/menu_builder.h"
#include "shell/menu_text.h"
#include "shell/program_kinds.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using kx::dispatch::ActionKind;
using kx::dispatch::Command;
using kx::platform::db::Database;

namespace {

// The windows and routines of the subsystems that are not built yet, which
// answer with the dispatcher's not-built message. Each must really be
// missing, so the list shrinks as the program grows.
// Every window and routine is built now.
const QMap<QString, QString> kNotBuilt = {};

// The report folders of the subsystems not built yet: their files come with
// their subsystems.
// Every report folder is built now.
const QMap<QString, QString> kNotBuiltReportFolders = {};

// The routines a report command word runs before its report.
const QMap<QString, QStringList> kWordRoutines = {
    {u"REPORT VIIVAKOODI"_s, {u"LaskeViivakoodit"_s}},
    {u"REPORT MAKSUTILANNE-TOIMITUSPÄIVÄ"_s, {u"MyyntienMaksutilanne"_s}},
    {u"REPORT PAYMENT_BALANCE_INVOICE_DATE"_s, {u"MyyntienMaksutilanne"_s}},
    {u"REPORT MAKSUTILANNE-OSTOPÄIVÄ"_s, {u"OstojenMaksutilanne"_s}},
    {u"REPORT FINVOICE"_s, {u"REPORT FINVOICE"_s, u"LaskeViivakoodit"_s}},
    {u"REPORT FINVOICE-SVEA"_s, {u"REPORT FINVOICE-SVEA"_s, u"LaskeViivakoodit"_s}},
    {u"REPORT POSTITUSPALVELU"_s, {u"REPORT POSTITUSPALVELU"_s, u"frmPostitus"_s}},
    {u"REPORT APIX"_s, {u"REPORT APIX"_s, u"frmPostitus"_s}},
    {u"REPORT SÄHKÖPOSTI"_s, {u"REPORT SÄHKÖPOSTI"_s, u"frmPostitus"_s}},
};

struct Item {
    QString caption;
    QString commands;
};

// The items as a user meets them: the menu bar built from the text, each
// item with what choosing it hands the dispatcher.
void collect(const QMenu* menu, QList<Item>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (action->menu()) {
            collect(action->menu(), items);
            continue;
        }
        const kx::shell::CommandArguments chosen = kx::shell::menuItemArguments(action);
        items << Item{chosen.menuKey.value_or(chosen.otsikko), chosen.commandText.value_or(QString())};
    }
}


struct Menu {
    QString source;  // for messages
    QString text;
    QString kind;
    QString edition;
};

QList<Item> itemsOf(const Menu& menu) {
    QMainWindow window;
    kx::shell::RakennaValikko(window.menuBar(), kx::shell::parseMenuText(menu.text, menu.source), {});
    QList<Item> items;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu()) collect(top->menu(), items);
    return items;
}

QList<Menu> shippedMenus() {
    QList<Menu> menus;
    for (const kx::shell::ProgramKind& kind : kx::shell::programKinds()) {
        if (kind.english || kind.folderPrefix.isEmpty()) continue;
        const QString path = kx::test::dataPath(u"menus/"_s + kind.code + u"/Menu1.txt"_s);
        menus << Menu{path, kx::core::readTextFile(path), kind.code, u"FI"_s};
    }
    kx::core::loadBuiltInTexts(kx::test::dataPath(QString()));
    const struct {
        int menu;
        const char* kind;
    } builtIn[] = {{0, "INVOI"}, {1, "BOOKK"}, {2, "INVOI"}};
    for (const auto& m : builtIn)
        menus << Menu{u"built-in menu %1"_s.arg(m.menu), kx::core::txtMainMenu(m.menu),
                      QString::fromLatin1(m.kind), u"UK"_s};
    return menus;
}

// The company a kind's reports run on: its demo company, else a company
// made from the kind's template.
QString companyOf(const QString& kind) {
    const QString demo = kx::test::demoCompanyPath(kind);
    if (QFileInfo::exists(demo)) return demo;
    return kx::test::dataPath(u"templates/"_s + kind + kx::platform::db::databaseExtension());
}

class MenuWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::dispatch::resetOpeners();
        kx::dispatch::installDispatcher();
        kx::app::registerProgramOpeners();
    }
    void TearDown() override {
        kx::dispatch::resetOpeners();
        kx::core::OhjelmaKoodi.clear();
        kx::core::setEdition(u"FI"_s);
    }

    // What is wrong with reaching one target; empty when it is reached or is
    // on the not-built list.
    QString reach(const QString& target) {
        if (target.isEmpty() || kx::dispatch::findOpener(target)) return {};
        if (kNotBuilt.contains(target)) {
            notBuiltSeen_ << target;
            return {};
        }
        return u"no window or routine "_s + target;
    }

    QString checkForm(const Menu& menu, const QString& layout) {
        kx::reg::DefinitionContext context;
        context.programKind = menu.kind;
        context.edition = menu.edition;
        context.vatMode = u"1"_s;
        context.definitionName = layout;
        context.path = kx::reg::definitionPath(layout);
        const auto text = kx::reg::loadDefinitionText(context.path, menu.kind);
        if (!text) return u"no form definition "_s + layout;
        const kx::reg::DefinitionModel model = kx::reg::readDefinition(*text, context);
        if (!model.ok()) return layout + u": "_s + model.message;
        return {};
    }

    QString checkReport(const Menu& menu, const Item& item) {
        const QString file = kx::core::HaeAsetusArvo(item.commands, u"ReportFile"_s);
        if (file.isEmpty()) return u"no ReportFile"_s;
        const QString word = kx::core::HaeAsetusArvo(item.commands, u"Function"_s).toUpper();
        for (const QString& routine : kWordRoutines.value(word)) {
            const QString problem = reach(routine);
            if (!problem.isEmpty()) return problem;
        }
        if (file.toUpper() == u"FINVOICE.RPT") return {};  // a pseudo-name: no file
        kx::core::OhjelmaKoodi = menu.kind;
        const QStringList folders = kx::dispatch::reportFolders();
        const std::optional<QString> path = kx::platform::report::findDefinition(file, folders);
        if (!path) {
            const QString folder = folders.isEmpty() ? QString() : QDir(folders.first()).dirName();
            if (kNotBuiltReportFolders.contains(folder)) return {};
            return u"no report file "_s + file + u" in "_s + folders.join(u", "_s);
        }
        if (ranReports_.contains(menu.kind + *path + item.commands)) return {};
        ranReports_ << menu.kind + *path + item.commands;
        try {
            QStringList values;
            for (const QString& line : item.commands.split(u"\r\n"_s))
                if (line.trimmed().startsWith(u"FORMULA="_s, Qt::CaseInsensitive))
                    values << line.trimmed().mid(8);
            Database db = Database::open(companyOf(menu.kind), {.readOnly = true});
            const QString pdf = folder_.file(u"walk.pdf"_s);
            auto document = kx::test::runToPdf(*path, db, QString(), values, pdf);
            if (document->pageCount() < 1) return *path + u": no page"_s;
            if (!QFileInfo(pdf).size()) return *path + u": no PDF"_s;
        } catch (const kx::platform::Error& e) {
            return *path + u": "_s + e.text();
        }
        return {};
    }

    QString checkItem(const Menu& menu, const Item& item) {
        const kx::dispatch::Classification c =
            kx::dispatch::classifyCommand({item.commands, item.caption, menu.edition, menu.kind});
        if (c.command() == Command::Undefined) return u"unknown command"_s;
        if (c.command() == Command::Edit) return checkForm(menu, c.formLayout);
        if (c.command() == Command::Report) return checkReport(menu, item);
        if (c.row->action == ActionKind::ShowWindow || c.row->action == ActionKind::OwnLogic)
            return reach(c.target);
        return {};
    }

    kx::test::TempFolder folder_;
    QSet<QString> notBuiltSeen_;
    QSet<QString> ranReports_;
};

TEST_F(MenuWalk, EveryItemOfEveryShippedMenuReachesWhatItNames) {
    int items = 0;
    QStringList problems;
    for (const Menu& menu : shippedMenus()) {
        kx::core::setEdition(menu.edition);
        for (const Item& item : itemsOf(menu)) {
            ++items;
            const QString problem = checkItem(menu, item);
            if (!problem.isEmpty())
                problems << menu.source + u": "_s + item.caption + u": "_s + problem;
        }
    }
    EXPECT_GT(items, 300);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The not-built list names only what really is missing and still named.
    for (auto it = kNotBuilt.constBegin(); it != kNotBuilt.constEnd(); ++it) {
        EXPECT_FALSE(kx::dispatch::findOpener(it.key()))
            << it.key().toStdString() << " is built now: take it off the list";
    }
}

// The invoicing kinds with folders of their own print from Myynti every
// file their own folder lacks, while their own files come first.
TEST_F(MenuWalk, TheBillingKindsFallBackToTheSalesFolder) {
    const struct {
        const char* kind;
        const char* own;
    } kinds[] = {{"SOPIM", "Sopimus"},
                 {"JASEN", "Jasen"},
                 {"VESIL", "Vesi"},
                 {"VUOKR", "Vuokra"},
                 {"KAUKO", "Kaukolampo"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        kx::core::OhjelmaKoodi = QString::fromLatin1(k.kind);
        const QStringList folders = kx::dispatch::reportFolders();
        // District heating takes the water forms before the sales ones.
        const bool heating = kx::core::OhjelmaKoodi == u"KAUKO"_s;
        ASSERT_EQ(folders.size(), heating ? 3 : 2);
        EXPECT_EQ(QDir(folders[0]).dirName(), QString::fromLatin1(k.own));
        if (heating) EXPECT_EQ(QDir(folders[1]).dirName(), u"Vesi"_s);
        EXPECT_EQ(QDir(folders.back()).dirName(), u"Myynti"_s);
        const auto lomake2 = kx::platform::report::findDefinition(u"lasklom2.rpt"_s, folders);
        ASSERT_TRUE(lomake2);
        EXPECT_TRUE(lomake2->contains(u"/Myynti/"_s));
    }
    // Water and rent billing print their own invoice forms, district heating
    // the water ones, and finds the water billing's price and estimate lists.
    for (const char* kind : {"VESIL", "VUOKR", "KAUKO"}) {
        kx::core::OhjelmaKoodi = QString::fromLatin1(kind);
        const auto form =
            kx::platform::report::findDefinition(u"LASKVK1.RPT"_s, kx::dispatch::reportFolders());
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->contains(u"/Myynti/"_s)) << form->toStdString();
    }
    for (const QString& list : {u"Hintamuutos.rpt"_s, u"Arviomuutos.rpt"_s}) {
        const auto found = kx::platform::report::findDefinition(list, kx::dispatch::reportFolders());
        ASSERT_TRUE(found) << list.toStdString();
        EXPECT_TRUE(found->contains(u"/Vesi/"_s)) << found->toStdString();
    }
    // The sales kind itself has no fall-back.
    kx::core::OhjelmaKoodi = u"LASKU"_s;
    EXPECT_EQ(kx::dispatch::reportFolders().size(), 1);
}

// The invoice window's print list names only items of the kind's menu, each
// with the invoice number as its first criterion.
TEST_F(MenuWalk, TheInvoicePrintListNamesMenuItemsThatSelectByInvoiceNumber) {
    const QString definition = kx::core::readTextFile(kx::test::dataPath(u"forms/LASKUT.FLD"_s));
    const QString list = kx::core::HaeAsetusArvo(definition, u"Report"_s);
    EXPECT_EQ(kx::core::HaeAsetusArvo(definition, u"Select"_s), u"Laskunro"_s);
    EXPECT_TRUE(list.startsWith(u"Lomake1,Lomake1/Viivakoodit,Lomake2,"_s)) << list.toStdString();
    for (const char* kind : {"LASKU", "SOPIM", "JASEN", "VESIL", "KAUKO"}) {
        SCOPED_TRACE(kind);
        const QString menu = kx::core::readTextFile(
            kx::test::dataPath(u"menus/"_s + QString::fromLatin1(kind) + u"/Menu1.txt"_s));
        for (QString entry : list.split(u',')) {
            if (entry == u"-") continue;
            if (entry == u"Verkkolaskut") entry = u"Verkkolaskujen lähetys (poistuva ohjelma)"_s;
            const QString lines = kx::shell::commandLinesOf(menu, entry);
            ASSERT_FALSE(lines.isEmpty()) << entry.toStdString();
            const QStringList rows = lines.split(u"\r\n"_s, Qt::SkipEmptyParts);
            QString firstRow;
            for (const QString& row : rows)
                if (row.trimmed().startsWith(u"Select"_s, Qt::CaseInsensitive)) {
                    firstRow = row.trimmed();
                    break;
                }
            EXPECT_TRUE(firstRow.startsWith(u"SelectNum=Laskut.Laskunro"_s))
                << entry.toStdString() << ": " << firstRow.toStdString();
        }
    }
}

}  // namespace
