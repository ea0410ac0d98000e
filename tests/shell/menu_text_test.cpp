#include "shell/menu_text.h"

#include "common/test_support.h"
#include "core/builtin_texts.h"
#include "core/files.h"
#include "platform/error.h"
#include "shell/program_kinds.h"
#include "shell/shell_context.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace kx::shell;
using kx::platform::Error;

namespace {

const QString kSmall = QStringLiteral(
    "[Laskutus]\r\n"
    "Perustiedot\r\n"
    "Asiakkaat\r\n"
    "    Function=Edit\r\n"
    "    FormLayout=Asiakk.fld\r\n"
    "-\r\n"
    "Lo&petus\r\n"
    "\tLOPETUS\r\n"
    "*\r\n"
    "Raportit\r\n"
    "        Laskut\r\n"
    "            Laskulista\r\n"
    "                Function=Report\r\n"
    "                ReportFile=Laskulista.rpt\r\n"
    "            -\r\n"
    "            Avoimet\r\n"
    "                Function=Report\r\n"
    "*\r\n"
    "Yhtiöt\r\n"
    "*\r\n");

QString refusal(const QString& text) {
    try {
        parseMenuText(text, QStringLiteral("Menu1.txt"));
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrMenuText);
        return e.text();
    }
    return {};
}

}  // namespace

TEST(MenuText, ParsesHeadingMenusItemsCommandsAndSubmenus) {
    const MenuModel model = parseMenuText(kSmall, QStringLiteral("Menu1.txt"));
    EXPECT_EQ(model.heading, QStringLiteral("Laskutus"));
    ASSERT_EQ(model.menus.size(), 3);

    const TopMenu& basic = model.menus.at(0);
    EXPECT_EQ(basic.caption, QStringLiteral("Perustiedot"));
    EXPECT_EQ(basic.lineNumber, 2);
    ASSERT_EQ(basic.entries.size(), 3);
    EXPECT_EQ(basic.entries[0].kind, MenuEntry::Kind::Item);
    EXPECT_EQ(basic.entries[0].caption, QStringLiteral("Asiakkaat"));
    EXPECT_EQ(basic.entries[0].commands,
              QStringList({QStringLiteral("    Function=Edit"),
                           QStringLiteral("    FormLayout=Asiakk.fld")}));
    EXPECT_EQ(basic.entries[1].kind, MenuEntry::Kind::Separator);
    // The tag keeps the line as written, "&" included; a tab counts as eight blanks.
    EXPECT_EQ(basic.entries[2].caption, QStringLiteral("Lo&petus"));
    EXPECT_EQ(basic.entries[2].commands, QStringList({QStringLiteral("        LOPETUS")}));

    const TopMenu& reports = model.menus.at(1);
    ASSERT_EQ(reports.entries.size(), 1);
    const MenuEntry& invoices = reports.entries[0];
    EXPECT_EQ(invoices.kind, MenuEntry::Kind::Submenu);
    EXPECT_EQ(invoices.caption, QStringLiteral("Laskut"));
    ASSERT_EQ(invoices.entries.size(), 3);
    EXPECT_EQ(invoices.entries[0].caption, QStringLiteral("Laskulista"));
    EXPECT_EQ(invoices.entries[0].commands.size(), 2);
    EXPECT_EQ(invoices.entries[1].kind, MenuEntry::Kind::Separator);
    EXPECT_EQ(invoices.entries[2].lineNumber, 16);

    EXPECT_TRUE(model.menus.at(2).entries.isEmpty());  // filled by the program
}

TEST(MenuText, AcceptsLineFeedsAByteOrderMarkAndAMissingLastStar) {
    QString text = kSmall;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(2);  // the last "*" and its line end
    text.prepend(QChar(0xFEFF));
    const MenuModel model = parseMenuText(text, QStringLiteral("Menu1.txt"));
    EXPECT_EQ(model.heading, QStringLiteral("Laskutus"));
    EXPECT_EQ(model.menus.size(), 3);
}

TEST(MenuText, RefusesTextThatIsNotValidNamingTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 1, "tyhjä"},
        {"Laskutus\r\nValikko\r\n*\r\n", 1, "otsikko hakasulkeissa"},
        {"\r\n[]\r\nValikko\r\n*\r\n", 2, "otsikko hakasulkeissa"},
        {"[Laskutus]\r\n    Valikko\r\n*\r\n", 2, "ei saa olla sisennetty"},
        {"[Laskutus]\r\n-\r\n*\r\n", 2, "otsikko puuttuu"},
        {"[Laskutus]\r\nValikko\r\n    Function=Edit\r\n*\r\n", 3, "puuttuu valikon kohta"},
        {"[Laskutus]\r\nValikko\r\n-\r\n    LOPETUS\r\n*\r\n", 4, "erotinrivin"},
        // The second command line indented deeper than the first turns the
        // first into an item of its own: a slip that is refused.
        {"[Laskutus]\r\nValikko\r\nAsiakkaat\r\n    Function=Edit\r\n      "
         "FormLayout=A.fld\r\n*\r\n",
         4, "sisennetty väärin"},
    };
    for (const Case& c : cases) {
        const QString message = refusal(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(message.contains(QStringLiteral("Menu1.txt"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("rivi %1 ").arg(c.line)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
    }
}

TEST(MenuText, RefusesMoreTopLevelMenusThanTheMenuBarHolds) {
    QString text = QStringLiteral("[Laskutus]\r\n");
    for (int i = 1; i <= MaxTextMenus + 1; ++i)
        text += QStringLiteral("Valikko %1\r\n*\r\n").arg(i);
    const QString message = refusal(text);
    EXPECT_TRUE(message.contains(QStringLiteral("rivi %1 ").arg(2 * MaxTextMenus + 2)))
        << message.toStdString();
}

TEST(MenuText, CommandLinesOfACaption) {
    struct Case {
        const char* caption;
        const char* lines;
    };
    const Case cases[] = {
        {"Asiakkaat", "    Function=Edit\r\n    FormLayout=Asiakk.fld"},
        {"ASIAKKAAT", "    Function=Edit\r\n    FormLayout=Asiakk.fld"},
        {"&Asiakkaat ", "    Function=Edit\r\n    FormLayout=Asiakk.fld"},
        {"Lopetus", "        LOPETUS"},  // "&" aside on both sides, the tab widened
        {"Laskulista",
         "                Function=Report\r\n                ReportFile=Laskulista.rpt"},
        {"Perustiedot", ""},  // a top-level caption has no command lines
        {"Ei ole", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(commandLinesOf(kSmall, QString::fromUtf8(c.caption)), QString::fromUtf8(c.lines));
    }
}

// A top-level menu of the same caption as its item (the payroll kind's
// "Palkanlaskenta") does not hide the item's lines.
TEST(MenuText, AnItemOfItsMenusCaptionKeepsItsLines) {
    const QString text = QStringLiteral(
        "[Palkanlaskenta]\r\nPalkanlaskenta\r\nPalkanlaskenta\r\n    Function=PaySlip\r\n*\r\n");
    EXPECT_EQ(commandLinesOf(text, QStringLiteral("Palkanlaskenta")),
              QStringLiteral("    Function=PaySlip"));
}

TEST(MenuText, ValikonOhjeReadsTheMenuTextOfTheRunningProgram) {
    resetShellContext();
    ValikkoTeksti = kSmall;
    EXPECT_EQ(ValikonOhje(QStringLiteral("ignored.txt"), QStringLiteral("Avoimet")),
              QStringLiteral("                Function=Report"));
    ValikkoTeksti.clear();
    EXPECT_TRUE(ValikonOhje(QString(), QStringLiteral("Avoimet")).isEmpty());
}

// The paths of every menu text the program ships, the kinds' and the
// built-in English ones.
QStringList shippedMenuTexts() {
    QStringList paths;
    for (const QString& folder : {QStringLiteral("menus"), QStringLiteral("builtin/menus")}) {
        QDirIterator it(kx::test::dataPath(folder), {QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) paths << it.next();
    }
    return paths;
}

// Every menu text the program ships loads, names a program kind and gives
// every item its command lines.
TEST(MenuText, EveryShippedMenuTextIsValid) {
    int seen = 0;
    for (const QString& path : shippedMenuTexts()) {
        SCOPED_TRACE(path.toStdString());
        MenuModel model;
        ASSERT_NO_THROW(model = parseMenuText(kx::core::readTextFile(path), path));
        EXPECT_NE(programKind(firstFiveLetters(model.heading)), nullptr)
            << model.heading.toStdString();
        ++seen;
    }
    EXPECT_EQ(seen, 9 + 3);
}

// The period reports compute the balances up to the end date of their
// criteria and refuse to run without one, and the VAT and cost-centre
// reports read their dates from the first criteria row. An item whose
// criteria have no date row could never be printed: the English "Opening
// balance" asked for a date range its dialog had no box for. Every such
// item of every shipped menu asks for its dates, first.
void collectItems(const QList<MenuEntry>& entries, QList<const MenuEntry*>& items) {
    for (const MenuEntry& e : entries) {
        if (e.kind == MenuEntry::Kind::Submenu) collectItems(e.entries, items);
        if (e.kind == MenuEntry::Kind::Item) items << &e;
    }
}

TEST(MenuText, EveryShippedReportThatNeedsDatesHasADateRowFirst) {
    static const QStringList periodWords = {QStringLiteral("REPORT KIRJAUSKAUSI"),
                                            QStringLiteral("REPORT PERIOD")};
    static const QStringList firstRowDateFiles = {
        QStringLiteral("ALV1.RPT"),           QStringLiteral("ALV2010.RPT"),
        QStringLiteral("VAT1.RPT"),           QStringLiteral("KPTALAR.RPT"),
        QStringLiteral("KPTALAR2.RPT"),       QStringLiteral("KPTULOS2.RPT"),
        QStringLiteral("DEPARTMENTS_PL1.RPT")};
    int checked = 0;
    for (const QString& path : shippedMenuTexts()) {
        const MenuModel model = parseMenuText(kx::core::readTextFile(path), path);
        QList<const MenuEntry*> items;
        for (const TopMenu& m : model.menus) collectItems(m.entries, items);
        for (const MenuEntry* item : items) {
            QString word, file;
            QStringList rows;  // the criteria lines' keywords, in order
            for (const QString& raw : item->commands) {
                const QString line = raw.trimmed();
                const QString upper = line.toUpper();
                if (upper.startsWith(QStringLiteral("FUNCTION=")))
                    word = upper.mid(9).trimmed();
                else if (upper.startsWith(QStringLiteral("REPORTFILE=")))
                    file = upper.mid(11).trimmed();
                for (const char* key : {"SELECTSTRING", "SELECTDATE", "SELECTNUM", "SELECTCOMBO"})
                    if (upper.startsWith(QLatin1String(key))) {
                        rows << QLatin1String(key);
                        break;
                    }
            }
            const bool period = periodWords.contains(word);
            const bool firstRow = firstRowDateFiles.contains(file);
            if (!period && !firstRow) continue;
            ++checked;
            SCOPED_TRACE((path + QStringLiteral(": ") + item->caption).toStdString());
            if (period) EXPECT_TRUE(rows.contains(QStringLiteral("SELECTDATE")));
            if (firstRow) EXPECT_EQ(rows.value(0), QStringLiteral("SELECTDATE"));
        }
    }
    EXPECT_GT(checked, 30);
}

TEST(MenuText, ShippedFinnishMenusNameTheirOwnKind) {
    for (const ProgramKind& kind : programKinds()) {
        if (kind.english || kind.folderPrefix.isEmpty()) continue;
        const QString path =
            kx::test::dataPath(QStringLiteral("menus/") + kind.code + QStringLiteral("/Menu1.txt"));
        SCOPED_TRACE(path.toStdString());
        const MenuModel model = parseMenuText(kx::core::readTextFile(path), path);
        EXPECT_EQ(firstFiveLetters(model.heading), kind.code);
        EXPECT_FALSE(
            commandLinesOf(kx::core::readTextFile(path), QStringLiteral("Lopetus")).isEmpty());
    }
}

TEST(MenuText, BuiltInEnglishInvoicingMenuNestsItsReports) {
    kx::core::loadBuiltInTexts(kx::test::dataPath(QString()));
    const MenuModel model = parseMenuText(kx::core::txtMainMenu(0), QStringLiteral("Menu1.txt"));
    EXPECT_EQ(model.heading, QStringLiteral("Invoicing"));
    QStringList captions;
    for (const TopMenu& m : model.menus) captions << m.caption;
    EXPECT_EQ(captions,
              QStringList({"Basic data", "Invoicing", "Payments", "Reports", "Company", "Tools"}));
    const TopMenu& reports = model.menus.at(3);
    ASSERT_EQ(reports.entries.size(), 5);
    for (const MenuEntry& sub : reports.entries) EXPECT_EQ(sub.kind, MenuEntry::Kind::Submenu);
    EXPECT_EQ(reports.entries[0].entries[0].caption, QStringLiteral("Invoice form1"));
    EXPECT_TRUE(
        reports.entries[0].entries[0].commands.join('\n').contains("ReportFile=InvoiceForm1.rpt"));
    EXPECT_TRUE(model.menus.at(4).entries.isEmpty());
}
