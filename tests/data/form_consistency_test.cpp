// Every shipped form definition, read by the register's own reader in each
// VAT mode and delivery setting, names only tables and columns that the
// kinds using it have: a misspelt column would otherwise surface only when a
// user opens the window, as an empty field or a failed save.

#include "template_catalogue.h"

#include "common/test_support.h"
#include "core/files.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "register/definitions/definition_reader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

using kx::platform::db::Database;
using kx::test::Catalogue;
using kx::test::sourceTable;
namespace db = kx::platform::db;

namespace {

// What one reading of a definition names that the catalogue lacks, each as a
// line saying where it was named.
class Checker {
  public:
    Checker(Catalogue& catalogue, QStringList& problems)
        : catalogue_(catalogue), problems_(problems) {}

    void table(const QString& name, const QString& where) {
        if (!catalogue_.table(name)) problems_ << where + ": no table " + name;
    }
    void column(const QString& tableName, const QString& column, const QString& where) {
        const QString c = column.trimmed();
        if (c.isEmpty()) return;
        const db::TableDef* t = catalogue_.table(tableName);
        if (!t)
            problems_ << where + ": no table " + tableName;
        else if (!t->field(c))
            problems_ << where + ": no column " + tableName + "." + c;
    }
    // A text field's length must fit its column, or the window would accept
    // what the save then refuses.
    void length(const QString& tableName, const QString& column, int maxLength,
                const QString& where) {
        const db::TableDef* t = catalogue_.table(tableName);
        const db::FieldDef* f = t ? t->field(column) : nullptr;
        if (f && f->type == db::FieldType::Text && maxLength > 0 && f->size > 0 &&
            maxLength > f->size)
            problems_ << where + QStringLiteral(": %1 characters for %2.%3 of %4")
                                     .arg(maxLength)
                                     .arg(tableName, column)
                                     .arg(f->size);
    }

  private:
    Catalogue& catalogue_;
    QStringList& problems_;
};

QStringList pieces(const QString& descriptor) {
    QStringList out;
    for (const QString& p : descriptor.split(u',')) out << p.trimmed();
    return out;
}

void checkReading(const kx::reg::DefinitionModel& m, Catalogue& catalogue, QStringList& problems) {
    Checker check(catalogue, problems);
    const QString main = sourceTable(m.recordSource);
    check.table(main, "record source");

    for (const kx::reg::FieldDef& f : m.fields) {
        const QString where = "field " + f.column;
        if (f.kind == kx::reg::FieldKind::RelationDisplay) {
            const int r = f.typeCode.mid(2, 1).toInt();
            if (r >= 1 && r <= 2 && !m.relations[r - 1].source.isEmpty())
                check.column(m.relations[r - 1].source, f.column, where);
            else
                problems << where + ": relation " + f.typeCode + " has no record source";
            continue;
        }
        check.column(main, f.column, where);
        if (f.kind == kx::reg::FieldKind::Text) check.length(main, f.column, f.maxLength, where);
    }

    for (int r = 0; r < 2; ++r) {
        const kx::reg::RelationDef& rel = m.relations[r];
        if (rel.source.isEmpty()) continue;
        const QString where = QStringLiteral("relation %1").arg(r + 1);
        check.table(rel.source, where);
        if (!rel.keyColumn.isEmpty()) check.column(main, rel.keyColumn, where);
        // SOURCE, own key, the source's key, the columns shown or searched.
        for (const QString& descriptor : {rel.descriptor, rel.searchDescriptor}) {
            const QStringList p = pieces(descriptor);
            if (p.size() < 3) continue;
            check.column(main, p[1], where);
            for (int i = 2; i < p.size(); ++i) check.column(rel.source, p[i], where);
        }
    }

    if (m.rowGrid.used) {
        // Grid table, its link column, the main key[, lookup table, the grid
        // column it is found by, then the lookup's columns by grid position].
        const QStringList p = pieces(m.rowGrid.descriptor);
        const QString grid = p.value(0);
        check.table(grid, "Grid Table");
        check.column(grid, p.value(1), "Grid Table");
        check.column(main, p.value(2), "Grid Table");
        if (p.size() > 3) {
            const QString lookup = p[3];
            check.table(lookup, "grid relation");
            check.column(grid, p.value(4), "grid relation");
            for (int i = 5; i < p.size(); ++i) check.column(lookup, p[i], "grid relation");
        }
        for (const kx::reg::GridColumnDef& c : m.rowGrid.columns)
            if (c.set) check.column(grid, c.field, "grid column " + c.field);
    }
    for (const kx::reg::GridColumnDef& c : m.listGrid.columns)
        if (c.set) check.column(main, c.field, "list column " + c.field);

    // SELECT column FROM table WHERE column = <placeholder>, the placeholder a
    // column of the record being deleted.
    static const QRegularExpression checkLine(
        QStringLiteral(
            R"(^\s*SELECT\s+(\S+)\s+FROM\s+(\S+)\s+WHERE\s+(\S+)\s*=\s*'?<([^>]+)>'?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : m.checkDelete.split(u'\n')) {
        if (line.trimmed().isEmpty()) continue;
        const auto c = checkLine.match(line);
        if (!c.hasMatch()) {
            problems << "[Check Delete] not in the checked form: " + line.trimmed();
            continue;
        }
        check.column(c.captured(2), c.captured(1), "[Check Delete]");
        check.column(c.captured(2), c.captured(3), "[Check Delete]");
        check.column(main, c.captured(4), "[Check Delete] placeholder");
    }

    // A name the reader could not place among the fields stays a name.
    static const QRegularExpression name(QStringLiteral(R"(^[A-Za-zÅÄÖåäö_])"));
    for (const QStringList& calculated : m.calculatedFields)
        for (int i = 1; i < calculated.size(); ++i)
            if (name.match(calculated[i]).hasMatch())
                problems << "calculated field names " + calculated[i] + ", which is no field";
    for (const QString& notice : m.notices) problems << "grid formula: " + notice;
}

// Every reading of one definition file on one kind.
QStringList problemsOf(const QString& path, const QString& kind, const QString& edition,
                       Catalogue& catalogue) {
    QStringList problems;
    kx::test::forEachReading(path, kind, edition, [&](const kx::reg::DefinitionModel& model,
                                                      const char* vatMode, int delivery) {
        const QString reading = QStringLiteral("%1 on %2, VAT mode %3, delivery %4: ")
                                    .arg(QFileInfo(path).fileName(), kind, vatMode)
                                    .arg(delivery);
        if (!model.ok()) {
            problems << reading + model.message;
            return;
        }
        QStringList found;
        checkReading(model, catalogue, found);
        for (const QString& p : found)
            if (!problems.contains(reading.section(u',', 0, 0) + ": " + p))
                problems << reading.section(u',', 0, 0) + ": " + p;
    });
    return problems;
}

}  // namespace

// The Finnish definitions of the purchase ledger's tables.
const QStringList kPurchaseDefinitions{"OASIAKK.FLD", "OSTOLASK.FLD", "OYHTIO.FLD",
                                       "MAKSUTILIT.FLD"};
// The meters, readings and meter billing rows of the metered kinds.
const QStringList kMeterDefinitions{"MITTARIT.FLD", "LUKEMAT.FLD", "MITTARIRIVIT.FLD"};

// The definitions of one billing kind's own registers, and the kinds that
// open them.
const std::map<QString, QStringList> kKindDefinitions{
    {"JASENET.FLD", {"JASEN"}},
    {"MITTARIT.FLD", {"VESIL", "KAUKO"}},
    {"VUOKRALAISET.FLD", {"VUOKR"}},
    {"VUOKRALASKUT.FLD", {"VUOKR"}},
    // Rent billing keeps payments and reference payments as the others do.
    {"MAKSUT.FLD", {"VUOKR"}},
    {"VIITETAPAHTUMAT.FLD", {"VUOKR"}},
    // Bookkeeping's posting dimensions.
    {"KUSTANNUSPAIKAT.FLD", {"KIRJA"}},
    {"PROJEKTIT.FLD", {"KIRJA"}},
    // The payroll kind's company record, employees, start data and pay types.
    {"PYHTIO.FLD", {"PALKA"}},
    {"PALKANSAAJAT.FLD", {"PALKA"}},
    {"MAKSUTIEDOT.FLD", {"PALKA"}},
    {"PALKKALAJIT.FLD", {"PALKA"}},
    {"MALLITOSITTEET.FLD", {"KIRJA"}},
    // The bookkeeping company record.
    {"KPYHTIO.FLD", {"KIRJA"}},
    {"TITOTILIT.FLD", {"KIRJA"}},
};

TEST(FormConsistency, FinnishDefinitionsNameOnlyWhatEachInvoicingKindHas) {
    const QDir forms(kx::test::dataPath("forms"));
    QStringList files = forms.entryList({"*.FLD"}, QDir::Files | QDir::CaseSensitive);
    for (const QString& name : kPurchaseDefinitions + kMeterDefinitions) files.removeAll(name);
    for (const auto& [name, kinds] : kKindDefinitions)
        if (name != "MAKSUT.FLD" && name != "VIITETAPAHTUMAT.FLD") files.removeAll(name);
    ASSERT_EQ(files.size(), 8);
    for (const char* kind : {"LASKU", "SOPIM", "JASEN", "VESIL", "KAUKO"}) {
        Catalogue catalogue(kind);
        for (const QString& name : files) {
            const QStringList problems = problemsOf(forms.filePath(name), kind, "FI", catalogue);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        }
    }
    // The company record is rent billing's too.
    Catalogue rent("VUOKR");
    const QStringList problems = problemsOf(forms.filePath("YHTIO.FLD"), "VUOKR", "FI", rent);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(FormConsistency, MeterDefinitionsNameOnlyWhatTheMeteredKindsHave) {
    const QDir forms(kx::test::dataPath("forms"));
    for (const char* kind : {"VESIL", "KAUKO"}) {
        Catalogue catalogue(kind);
        for (const QString& name : kMeterDefinitions) {
            ASSERT_TRUE(forms.exists(name)) << name.toStdString();
            const QStringList problems = problemsOf(forms.filePath(name), kind, "FI", catalogue);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        }
    }
}

TEST(FormConsistency, KindDefinitionsNameOnlyWhatTheirKindsHave) {
    const QDir forms(kx::test::dataPath("forms"));
    for (const auto& [name, kinds] : kKindDefinitions) {
        ASSERT_TRUE(forms.exists(name)) << name.toStdString();
        for (const QString& kind : kinds) {
            Catalogue catalogue(kind);
            const QStringList problems = problemsOf(forms.filePath(name), kind, "FI", catalogue);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        }
    }
}

TEST(FormConsistency, PurchaseDefinitionsNameOnlyWhatThePurchaseLedgerHas) {
    const QDir forms(kx::test::dataPath("forms"));
    Catalogue catalogue("OSTOT");
    for (const QString& name : kPurchaseDefinitions) {
        ASSERT_TRUE(forms.exists(name)) << name.toStdString();
        const QStringList problems = problemsOf(forms.filePath(name), "OSTOT", "FI", catalogue);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST(FormConsistency, EnglishBuiltInDefinitionsNameOnlyWhatTheirKindHas) {
    const QDir builtin(kx::test::dataPath("builtin/forms"));
    const QStringList files = builtin.entryList({"*.fld"}, QDir::Files);
    ASSERT_EQ(files.size(), 13);
    Catalogue invoicing("INVOI"), bookkeeping("BOOKK");
    for (const QString& name : files) {
        const bool bk = name.endsWith("_bk.fld");
        const QStringList problems = problemsOf(builtin.filePath(name), bk ? "BOOKK" : "INVOI",
                                                "UK", bk ? bookkeeping : invoicing);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST(FormConsistency, TheCheckCatchesAMisspeltColumnAndAnUnknownTable) {
    // The same reading on a definition with faults of each kind it looks for.
    const QString text = QStringLiteral(
        "[Form]\r\nRecordSource=Asiakk\r\nRelation RecordSource 1=Laskutt\r\n"
        "[Check Delete]\r\nSELECT As_nro FROM Laskut WHERE As_nro = <Asiakasnumm>\r\n"
        "[Main Table Columns]\r\nAsiakasnum\t,Numero\t,12\t,I\t,1\r\n"
        "Nimii\t,Nimi\t,28/60\t,K\t,1\r\n");
    const kx::reg::DefinitionModel model = kx::test::readTestDefinition(text);
    ASSERT_TRUE(model.ok()) << model.message.toStdString();
    Catalogue catalogue("LASKU");
    QStringList problems;
    checkReading(model, catalogue, problems);
    EXPECT_TRUE(problems.contains("field Nimii: no column Asiakk.Nimii"))
        << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.contains("relation 1: no table Laskutt"));
    EXPECT_TRUE(problems.contains("[Check Delete] placeholder: no column Asiakk.Asiakasnumm"));
}
