// Every item of the shipped menu texts names a command the dispatcher knows.

#include "common/test_support.h"
#include "core/builtin_texts.h"
#include "core/files.h"
#include "dispatch/command_table.h"
#include "shell/menu_text.h"
#include "shell/program_kinds.h"

#include <gtest/gtest.h>

using namespace kx;
using dispatch::Command;

namespace {

struct Item {
    QString caption;
    QString commands;
};

void collect(const QList<shell::MenuEntry>& entries, QList<Item>& items) {
    for (const shell::MenuEntry& e : entries) {
        if (e.kind == shell::MenuEntry::Kind::Submenu) collect(e.entries, items);
        if (e.kind == shell::MenuEntry::Kind::Item)
            items << Item{e.caption, e.commands.join(QStringLiteral("\r\n"))};
    }
}

QList<Item> itemsOf(const QString& text, const QString& source) {
    const shell::MenuModel model = shell::parseMenuText(text, source);
    QList<Item> items;
    for (const shell::TopMenu& menu : model.menus) collect(menu.entries, items);
    return items;
}

dispatch::Classification classify(const Item& item, const QString& edition, const QString& kind) {
    return dispatch::classifyCommand({item.commands, item.caption, edition, kind});
}

TEST(ShippedMenus, EveryFinnishItemIsRecognised) {
    int seen = 0;
    QList<Command> commands;
    for (const shell::ProgramKind& kind : shell::programKinds()) {
        if (kind.english || kind.folderPrefix.isEmpty()) continue;
        const QString path = test::dataPath("menus/" + kind.code + "/Menu1.txt");
        for (const Item& item : itemsOf(core::readTextFile(path), path)) {
            const Command c = classify(item, "FI", kind.code).command();
            EXPECT_NE(c, Command::Undefined)
                << path.toStdString() << ": " << item.caption.toStdString();
            commands << c;
            ++seen;
        }
    }
    EXPECT_GT(seen, 50);
    // The repair is on every Finnish menu.
    EXPECT_EQ(commands.count(Command::DatabaseServices), 9);
}

TEST(ShippedMenus, EveryBuiltInEnglishItemIsRecognised) {
    core::loadBuiltInTexts(test::dataPath(QString()));
    const struct {
        int menu;
        const char* kind;
    } menus[] = {{0, "INVOI"}, {1, "BOOKK"}, {2, "INVOI"}};
    int seen = 0;
    for (const auto& m : menus) {
        for (const Item& item :
             itemsOf(core::txtMainMenu(m.menu), QStringLiteral("Menu%1").arg(m.menu))) {
            const Command c = classify(item, "UK", QString::fromLatin1(m.kind)).command();
            EXPECT_NE(c, Command::Undefined)
                << "menu " << m.menu << ": " << item.caption.toStdString();
            ++seen;
        }
    }
    EXPECT_GT(seen, 100);
}

TEST(CommandClassifier, FunctionKeyAndWholeText) {
    const auto c = [](const char* text) {
        return dispatch::classifyCommand({QString::fromUtf8(text), "Kohta", "FI", "LASKU"});
    };
    EXPECT_EQ(c("Function=Edit\r\nFormLayout=Invoices.fld").funktio, QStringLiteral("Edit"));
    EXPECT_EQ(c("Function=Edit\r\nFormLayout=Invoices.fld").formLayout,
              QStringLiteral("Invoices.fld"));
    EXPECT_EQ(c("FUNCTION=Edit\r\nFormLayout=Invoices.fld").funktio, QString());
    EXPECT_EQ(c("  function=backup \r\n").komentosana, QStringLiteral("FUNCTION=BACKUP"));
    EXPECT_EQ(c("  function=backup \r\n").command(), Command::Backup);
    EXPECT_EQ(c("FUNCTION=KATRE").command(), Command::Katre);
    EXPECT_EQ(c("FUNCTION=KATRE-ERI").command(), Command::KatreEri);
    EXPECT_EQ(c("Function=Report\r\nReportFile=a.rpt").route, QStringLiteral("REPORT"));
    EXPECT_EQ(c("Function=Edit\r\nFormLayout=Invoices.FLD").route, QStringLiteral("FORM MAIN_SUB"));
    EXPECT_EQ(c("Function=Form Palkka").command(), Command::PaySlip);
    EXPECT_EQ(c("uusiyhtiö").command(), Command::NewCompany);
    EXPECT_EQ(c("FUNCTION=KPyhtiön valinta").command(), Command::CompanySelect);
    EXPECT_TRUE(dispatch::classifyCommand({"", "", "UK", "INVOI"}).kaannaTekstit);
    EXPECT_EQ(dispatch::classifyCommand({"FUNCTION=BACKUP", "1. Oy", "FI", "LASKU"}).command(),
              Command::CompanyItem);
}

}  // namespace
