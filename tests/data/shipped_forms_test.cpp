// The shipped form definitions and the menus that open them: every definition
// a Finnish menu names is shipped, its relation buttons name captions of that
// menu, and its record source and delete checks run on the tables of every
// kind that uses it.

#include "common/test_support.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "shell/menu_text.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRegularExpression>

using kx::platform::db::Database;

namespace {

const char* const kInvoicingKinds[] = {"LASKU", "SOPIM", "JASEN", "VESIL", "KAUKO"};

QString formsFolder() { return kx::test::dataPath("forms"); }

// The purchase ledger's definitions, in the order of its menus.
const QStringList kPurchaseDefinitions{"OYHTIO.FLD", "OASIAKK.FLD", "MAKSUTILIT.FLD",
                                       "OSTOLASK.FLD"};
// The meters, readings and meter billing rows of the metered kinds.
const QStringList kMeterDefinitions{"MITTARIT.FLD", "LUKEMAT.FLD", "MITTARIRIVIT.FLD"};

// The payroll kind's definitions, in the order of its menus.
const QStringList kPayrollDefinitions{"PYHTIO.FLD", "PALKANSAAJAT.FLD", "MAKSUTIEDOT.FLD",
                                      "PALKKALAJIT.FLD"};

// The kinds whose tables a shipped definition edits.
QStringList kindsOf(const QString& definition) {
    if (kPurchaseDefinitions.contains(definition)) return {QStringLiteral("OSTOT")};
    if (definition == u"JASENET.FLD") return {QStringLiteral("JASEN")};
    if (definition == u"KUSTANNUSPAIKAT.FLD" || definition == u"PROJEKTIT.FLD" ||
        definition == u"MALLITOSITTEET.FLD" || definition == u"KPYHTIO.FLD" ||
        definition == u"TITOTILIT.FLD")
        return {QStringLiteral("KIRJA")};
    if (kMeterDefinitions.contains(definition))
        return {QStringLiteral("VESIL"), QStringLiteral("KAUKO")};
    if (definition == u"VUOKRALAISET.FLD" || definition == u"VUOKRALASKUT.FLD")
        return {QStringLiteral("VUOKR")};
    if (kPayrollDefinitions.contains(definition)) return {QStringLiteral("PALKA")};
    QStringList kinds;
    for (const char* kind : kInvoicingKinds) kinds << QString::fromLatin1(kind);
    // Rent billing has the company record, the payments and the reference
    // payments of every billing kind.
    if (definition == u"YHTIO.FLD" || definition == u"MAKSUT.FLD" ||
        definition == u"VIITETAPAHTUMAT.FLD")
        kinds << QStringLiteral("VUOKR");
    return kinds;
}

// The registers a kind opens besides the sales ones.
QStringList ownRegistersOf(const QString& kind) {
    if (kind == u"JASEN") return {QStringLiteral("Jäsenet")};
    return {};
}

struct Item {
    QString caption;
    QStringList commands;
};

void collect(const QList<kx::shell::MenuEntry>& entries, QList<Item>& items) {
    for (const kx::shell::MenuEntry& e : entries) {
        if (e.kind == kx::shell::MenuEntry::Kind::Submenu) collect(e.entries, items);
        if (e.kind == kx::shell::MenuEntry::Kind::Item) items << Item{e.caption, e.commands};
    }
}

QList<Item> menuItems(const QString& kind) {
    const QString path = kx::test::dataPath("menus/" + kind + "/Menu1.txt");
    const kx::shell::MenuModel model = kx::shell::parseMenuText(kx::core::readTextFile(path), path);
    QList<Item> items;
    for (const kx::shell::TopMenu& menu : model.menus) collect(menu.entries, items);
    return items;
}

QString formLayout(const Item& item) {
    for (const QString& line : item.commands)
        if (line.trimmed().startsWith(u"FormLayout=", Qt::CaseInsensitive))
            return line.trimmed().mid(11).trimmed();
    return {};
}

// A statement of the definition with its "<field>" placeholders given a value.
QString withValues(const QString& statement) {
    static const QRegularExpression placeholder(QStringLiteral("<[^>]+>"));
    return QString(statement).replace(placeholder, QStringLiteral("0"));
}

// Runs the definition's record source and every delete-check query.
void expectQueriesRun(const QString& definitionPath, const QString& kind) {
    const QString text = kx::core::readTextFile(definitionPath);
    Database db = Database::open(
        kx::test::dataPath("templates/" + kind + kx::platform::db::databaseExtension()),
        {.readOnly = true});
    QStringList statements{
        kx::core::HaeAsetusArvo(kx::core::HaeOsio("[Form]", text), "RecordSource")};
    for (const QString& line : kx::core::HaeOsio("[Check Delete]", text).split(u'\n'))
        if (!line.trimmed().isEmpty()) statements << line.trimmed();
    ASSERT_FALSE(statements.front().isEmpty()) << definitionPath.toStdString();
    for (const QString& sql : statements) {
        SCOPED_TRACE(QFileInfo(definitionPath).fileName().toStdString() + " on " +
                     kind.toStdString() + ": " + sql.toStdString());
        EXPECT_NO_THROW(db.openRecordset(withValues(sql)).close());
    }
}

}  // namespace

TEST(ShippedForms, EveryFinnishMenuDefinitionIsShippedAndItsRelationsAreMenuCaptions) {
    int opened = 0;
    QStringList kinds;
    for (const char* kind : kInvoicingKinds) kinds << QString::fromLatin1(kind);
    kinds << QStringLiteral("VUOKR");
    for (const QString& kind : kinds) {
        const QList<Item> items = menuItems(kind);
        QStringList captions;
        for (const Item& item : items) captions << item.caption;
        QStringList named;
        for (const Item& item : items) {
            const QString name = formLayout(item);
            if (name.isEmpty()) continue;
            SCOPED_TRACE(kind.toStdString() + ": " + name.toStdString());
            named << item.caption;
            const QString path = QDir(formsFolder()).filePath(name);
            ASSERT_TRUE(QFileInfo::exists(path));
            const QString form = kx::core::HaeOsio("[Form]", kx::core::readTextFile(path));
            for (const char* key : {"RelationForm", "RelationForm 2", "GridRelationForm"}) {
                const QString target = kx::core::HaeAsetusArvo(form, key);
                if (!target.isEmpty())
                    EXPECT_TRUE(captions.contains(target)) << key << "=" << target.toStdString();
            }
            ++opened;
        }
        // Rent billing keeps its own invoice tables: tenants and rent invoices.
        QStringList expected{"Laskuttajatiedot"};
        if (kind == u"VUOKR") {
            expected << "Vuokralaiset ja asunnot";
        } else {
            expected << ownRegistersOf(kind) << "Asiakkaat"
                     << "Toimitusosoitteet"
                     << "Tuotteet"
                     << "Laskutusrivit";
            if (kind == u"VESIL" || kind == u"KAUKO")
                expected << "Mittarit"
                         << "Mittarilukemat"
                         << "Mittarien laskutusperusteet";
        }
        expected << "Laskut"
                 << "Maksut"
                 << "Viitetapahtumat";
        EXPECT_EQ(named, expected) << kind.toStdString();
    }
    EXPECT_EQ(opened, 52);
    // Rent billing keeps invoice tables of its own: whatever its menus open
    // runs on them.
    int rent = 0;
    for (const Item& item : menuItems("VUOKR")) {
        const QString name = formLayout(item);
        if (name.isEmpty()) continue;
        ++rent;
        expectQueriesRun(QDir(formsFolder()).filePath(name), QStringLiteral("VUOKR"));
    }
    EXPECT_GE(rent, 1);
}

TEST(ShippedForms, ThePurchaseMenuOpensItsDefinitionsAndItsPaymentWindows) {
    const QList<Item> items = menuItems("OSTOT");
    QStringList captions, named, commands;
    for (const Item& item : items) captions << item.caption;
    for (const Item& item : items) {
        const QString name = formLayout(item);
        for (const QString& line : item.commands)
            if (line.trimmed().startsWith(u"FUNCTION=")) commands << line.trimmed();
        if (name.isEmpty()) continue;
        named << name;
        const QString path = QDir(formsFolder()).filePath(name);
        ASSERT_TRUE(QFileInfo::exists(path)) << name.toStdString();
        const QString form = kx::core::HaeOsio("[Form]", kx::core::readTextFile(path));
        const QString target = kx::core::HaeAsetusArvo(form, "RelationForm");
        if (!target.isEmpty()) {
            EXPECT_TRUE(captions.contains(target)) << target.toStdString();
        }
    }
    EXPECT_EQ(named, kPurchaseDefinitions);
    EXPECT_EQ(commands, (QStringList{"FUNCTION=SQLKONVERSIO", "FUNCTION=SQLHALLINTA",
                                     "FUNCTION=SQLSKRIPTI", "FUNCTION=BACKUP", "FUNCTION=CHECKUPDATE",
                                     "FUNCTION=PALVELUASETUKSET", "FUNCTION=SHOWSTATISTICS",
                                     "FUNCTION=USERCONTROL", "FUNCTION=VATCHANGE",
                                     "FUNCTION=SEPAOSTOLASKUT", "FUNCTION=SEPAOSTOLASKUTKIRJAUS",
                                     "FUNCTION=MPANKKI", "FUNCTION=IMPORT_FINVOICE",
                                     "FUNCTION=MKIRJAUS-OSTOT"}));
}

TEST(ShippedForms, ThePayrollMenuOpensItsCompanyEmployeesStartDataAndPayTypes) {
    const QList<Item> items = menuItems("PALKA");
    QStringList named, captions;
    for (const Item& item : items) {
        const QString name = formLayout(item);
        if (name.isEmpty()) continue;
        named << name;
        captions << item.caption;
        ASSERT_TRUE(QFileInfo::exists(QDir(formsFolder()).filePath(name))) << name.toStdString();
    }
    EXPECT_EQ(named, kPayrollDefinitions);
    EXPECT_EQ(captions, (QStringList{QString::fromUtf8("Yhtiö"), "Palkansaajat",
                                     "Palkanmaksun aloitustiedot", "Palkkalajit"}));
}

TEST(ShippedForms, FinnishDefinitionsAreWindowsTextWithCrLf) {
    const QStringList files = QDir(formsFolder()).entryList({"*.FLD"}, QDir::Files);
    EXPECT_EQ(files.size(), 27);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = kx::test::readFileBytes(QDir(formsFolder()).filePath(name));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        EXPECT_FALSE(bytes.contains("\xC3")) << "UTF-8 in a Windows-1252 file";
        EXPECT_TRUE(bytes.startsWith("[REM]\r\n"));
    }
    // Finnish letters are single Windows-1252 bytes (ä, ö).
    const QByteArray laskut = kx::test::readFileBytes(QDir(formsFolder()).filePath("LASKUT.FLD"));
    EXPECT_TRUE(laskut.contains("P\xE4iv\xE4ys"));
}

TEST(ShippedForms, RecordSourcesAndDeleteChecksRunOnTheKindsThatUseThem) {
    for (const QString& name : QDir(formsFolder()).entryList({"*.FLD"}, QDir::Files))
        for (const QString& kind : kindsOf(name))
            expectQueriesRun(QDir(formsFolder()).filePath(name), kind);
    const QDir builtin(kx::test::dataPath("builtin/forms"));
    const QStringList english = builtin.entryList({"*.fld"}, QDir::Files);
    EXPECT_EQ(english.size(), 13);
    for (const QString& name : english)
        expectQueriesRun(builtin.filePath(name), name.endsWith("_bk.fld") ? "BOOKK" : "INVOI");
}

TEST(ShippedForms, AnAddressInUseCannotBeDeleted) {
    // The English delivery-address window used to have no delete check, so an
    // address that invoices still named could be deleted from under them.
    const QString text =
        kx::core::readTextFile(kx::test::dataPath("builtin/forms/Delivery_addresses.fld"));
    EXPECT_EQ(kx::core::HaeOsio("[Check Delete]", text),
              "SELECT delivery_address_id FROM invoices WHERE delivery_address_id = "
              "<delivery_address_id>");
}

// A customer or member invoiced as e-invoices needs the e-invoice address and
// its operator, which the e-invoice writer requires: every window of the
// customers' table that offers the billing method offers both beside it.
TEST(ShippedForms, EveryCustomerWindowWithABillingMethodTakesTheEInvoiceAddress) {
    int windows = 0;
    for (const QString& name : QDir(formsFolder()).entryList({"*.FLD"}, QDir::Files)) {
        const QString text = kx::core::readTextFile(QDir(formsFolder()).filePath(name));
        const QString source =
            kx::core::HaeAsetusArvo(kx::core::HaeOsio("[Form]", text), "RecordSource");
        if (!source.contains(QRegularExpression(QStringLiteral("\\bFROM\\s+Asiakk\\b"),
                                                QRegularExpression::CaseInsensitiveOption)))
            continue;
        QStringList columns;
        for (const QString& line : kx::core::HaeOsio("[Main Table Columns]", text).split(u'\n'))
            columns << line.section(u',', 0, 0).trimmed().toUpper();
        if (!columns.contains(QStringLiteral("LASKUTUSTAPA"))) continue;
        ++windows;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(columns.contains(QStringLiteral("IBAN1")));
        EXPECT_TRUE(columns.contains(QStringLiteral("BIC1")));
    }
    // The customers' and the members' windows.
    EXPECT_EQ(windows, 2);
}
