// Company files made by the program of version 0.1.0, opened by this one: at
// the first opening each is brought up to this program's structure, keeps
// every row it had, and works in its kind's main windows. The payroll
// company's pays that the old program paid stay paid, and the old program
// refuses the file once this one has updated it.
//
// Regression: both programs called themselves 0.1.0, so no update ran on
// such a file: Myynti › Maksut did not open ("Saraketta 'Kirjauspv' ei
// löydy"), a pay could not be calculated nor a salary file made ("Taulua ei
// löydy"), the English Company window did not open, and the old program's
// paid pay was offered for payment again in full.

#include "admin/structure/structure_update.h"
#include "common/schema_check.h"
#include "core/database_checks.h"
#include "core/settings_texts.h"
#include "core/version.h"
#include "dispatch/company_files.h"
#include "palka_road.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "platform/db/catalogue.h"
#include "platform/db/schema_script.h"
#include "platform/grid/spread_grid.h"
#include "shell/program_kinds.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace kx::test::palka {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace db = kx::platform::db;

const QString kLanded = u"landed/0.1.0/"_s;

// Every row of every table as text, its columns in the order the table had
// them; the version a file stores is left out, the update steps it.
struct TableRows {
    QStringList columns;
    QStringList rows;
};
using Rows = QMap<QString, TableRows>;

Rows rowsOf(const QString& path, const Rows& columnsFrom = {}) {
    db::Database database = db::Database::open(path, {.readOnly = true});
    Rows out;
    const QStringList tables =
        columnsFrom.isEmpty() ? [&] {
            QStringList names;
            for (const db::TableDef& t : admin::readCatalogue(database)) names << t.name;
            return names;
        }()
                              : columnsFrom.keys();
    for (const QString& table : tables) {
        TableRows& t = out[table];
        if (columnsFrom.contains(table)) {
            t.columns = columnsFrom.value(table).columns;
        } else {
            for (const db::FieldDef& f : db::tableDef(database, table).fields)
                if (f.name != u"Versio" && f.name != u"Version") t.columns << f.name;
        }
        if (t.columns.isEmpty()) continue;
        const QString sql =
            u"SELECT ["_s + t.columns.join(u"], ["_s) + u"] FROM ["_s + table + u']';
        for (auto rs = database.openRecordset(sql, db::RecordsetType::Snapshot); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.value(i).isNull() ? u"-"_s : rs.value(i).toText());
            t.rows << cells.join(u'|');
        }
        t.rows.sort();
    }
    return out;
}

struct Kind {
    const char* folder;  // the working folder, whose name gives the kind
    const char* code;
    const char* versionTable;
    const char* versionField;
    // The kind's main windows, the one the file failed in first.
    QList<QStringList> windows;
};

class OlderCompanyRoad : public PalkaRoad {
  protected:
    // Starts the program on a folder holding the company file of the kind
    // as version 0.1.0 made it; what the file held is kept in before_.
    bool startOnOlderCompany(const QString& folderName, const QString& code) {
        return startPrepared(folderName, [&](const QString& folder) {
            path_ = folder + shell::starterDatabaseName(code);
            db::buildDatabaseFromScript(fixturePath(kLanded + code + u"_company.sql"_s), path_);
            before_ = rowsOf(path_);
        });
    }

    QString storedVersion(const Kind& k) const {
        db::Database database = db::Database::open(path_, {.readOnly = true});
        auto rs =
            database.openRecordset(u"SELECT ["_s + QString::fromLatin1(k.versionField) +
                                       u"] FROM ["_s + QString::fromLatin1(k.versionTable) + u']',
                                   db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : rs.value(0).toText();
    }

    // Every row the file had is there, as it was, in the columns it had.
    void expectEveryRowKept() const {
        const Rows after = rowsOf(path_, before_);
        for (auto it = before_.constBegin(); it != before_.constEnd(); ++it)
            EXPECT_EQ(after.value(it.key()).rows, it.value().rows) << it.key().toStdString();
    }

    // The file has every table and field of this program's structure.
    void expectBroughtUp() const {
        const QString reference = dispatch::referenceDatabase();
        ASSERT_FALSE(reference.isEmpty());
        EXPECT_FALSE(admin::lacksReferenceStructure(path_, reference));
    }

    QString path_;
    Rows before_;
};

const Kind kSales{
    "MYYNTI_vanha",
    "LASKU",
    "Yhtio",
    "Versio",
    {{u"Myynti"_s, u"Maksut"_s}, {u"Myynti"_s, u"Laskut"_s}, {u"Perustiedot"_s, u"Asiakkaat"_s}}};
const Kind kWater{"VESIL_vanha",
                  "VESIL",
                  "Yhtio",
                  "Versio",
                  {{u"Myynti"_s, u"Maksut"_s},
                   {u"Myynti"_s, u"Laskut"_s},
                   {u"Perustiedot"_s, u"Mittarilukemat"_s}}};
const Kind kEnglish{"INVOI_old",
                    "INVOI",
                    "company",
                    "Version",
                    {{u"Basic data"_s, u"Company"_s},
                     {u"Invoicing"_s, u"Invoices"_s},
                     {u"Basic data"_s, u"Customers"_s}}};

TEST_F(OlderCompanyRoad, AnOlderFileOfEachKindIsBroughtUpKeepsItsRowsAndOpensItsWindows) {
    for (const Kind& k : {kSales, kWater, kEnglish}) {
        SCOPED_TRACE(k.code);
        prompts().clear();
        ASSERT_TRUE(startOnOlderCompany(QString::fromLatin1(k.folder), QString::fromLatin1(k.code)))
            << toldSoFar().toStdString();
        EXPECT_EQ(storedVersion(k), kx::core::programVersion()) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(expectBroughtUp());
        ASSERT_NO_FATAL_FAILURE(expectEveryRowKept());
        for (const QStringList& window : k.windows) {
            SCOPED_TRACE(window.join(u" › "_s).toStdString());
            ASSERT_NE(openRegister(window), nullptr) << toldSoFar().toStdString();
            for (const QString& failure : {u"ei löydy"_s, u"not found"_s, u"Virhetilanne"_s})
                EXPECT_FALSE(wasTold(failure)) << toldSoFar().toStdString();
            closeFront();
        }
        closeProgram();
    }
}

// A file at the program's version that lacks a field the program needs is
// brought up too: the version alone does not tell that a file is whole.
TEST_F(OlderCompanyRoad, AFileAtTheProgramsVersionLackingAFieldIsBroughtUp) {
    ASSERT_TRUE(startPrepared(u"MYYNTI_sama"_s, [&](const QString& folder) {
        path_ = folder + shell::starterDatabaseName(u"LASKU"_s);
        db::buildDatabaseFromScript(fixturePath(kLanded + u"LASKU_company.sql"_s), path_);
        db::Database database = db::Database::open(path_);
        database.execute(u"UPDATE [Yhtio] SET [Versio] = '"_s + kx::core::programVersion() +
                         u"'"_s);
        before_ = rowsOf(path_);
    })) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectBroughtUp());
    ASSERT_NO_FATAL_FAILURE(expectEveryRowKept());
    ASSERT_NE(openRegister({u"Myynti"_s, u"Maksut"_s}), nullptr) << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"ei löydy"_s)) << toldSoFar().toStdString();
    closeFront();
}

// The program of version 0.1.0 meets a file this program has brought up: it
// refuses it with the newer program's message and writes nothing to it.
TEST_F(OlderCompanyRoad, TheOlderProgramRefusesTheFileThisOneUpdated) {
    ASSERT_TRUE(startOnOlderCompany(u"MYYNTI_uudempi"_s, u"LASKU"_s)) << toldSoFar().toStdString();
    ASSERT_EQ(storedVersion(kSales), kx::core::programVersion());
    const Rows updated = rowsOf(path_);
    prompts().clear();
    kx::core::VersionCheckOutcome outcome{};
    kx::core::checkDatabaseVersionAs(u"0.1.0"_s, &outcome);
    EXPECT_EQ(outcome, kx::core::VersionCheckOutcome::DatabaseNewer);
    EXPECT_TRUE(
        wasTold(u"Tietokanta on tehty ohjelman uudemmalla versiolla, eikä sitä voi käyttää "
                "tällä ohjelmalla."_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"mutta ohjelman versio on 0.1.0"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(kx::core::TietokantaPolku.isEmpty());
    EXPECT_EQ(storedVersion(kSales), kx::core::programVersion());
    const Rows after = rowsOf(path_);
    for (auto it = updated.constBegin(); it != updated.constEnd(); ++it)
        EXPECT_EQ(after.value(it.key()).rows, it.value().rows) << it.key().toStdString();
}

// The payroll company: brought up, a pay calculated, and what the old
// program paid known as paid: the pay its salary file paid by that file,
// every other pay dated before the update as paid before the files were
// recorded, which the salary file pays again only on a Yes.
TEST_F(OlderCompanyRoad, ThePayrollFilesPaysStayPaidAndAPayIsCalculated) {
    const Kind payroll{"PALKA_vanha", "PALKA", "Yhtio", "Versio", {}};
    QString salaryFile;
    ASSERT_TRUE(startPrepared(u"PALKA_vanha"_s, [&](const QString& folder) {
        path_ = folder + shell::starterDatabaseName(u"PALKA"_s);
        db::buildDatabaseFromScript(fixturePath(kLanded + u"PALKA_company.sql"_s), path_);
        before_ = rowsOf(path_);
        // The old program's salary file, and its window's record of it.
        salaryFile = folder + u"palkat.xml"_s;
        ASSERT_TRUE(QFile::copy(fixturePath(kLanded + u"PALKA_palkat.xml"_s), salaryFile));
        EXPECT_EQ(painProblems(readFileBytes(salaryFile)), QString());
        const QString savedPath = kx::core::TietokantaPolku, savedKind = kx::core::OhjelmaKoodi;
        kx::core::TietokantaPolku = path_;
        kx::core::OhjelmaKoodi = u"PALKA"_s;
        const QString settings = folder + kx::core::YhtionTiedosto(u"SEPAPalkat.txt"_s);
        kx::core::TietokantaPolku = savedPath;
        kx::core::OhjelmaKoodi = savedKind;
        QFile out(settings);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Tiedostonimi=palkat.xml\r\n");
    })) << toldSoFar().toStdString();
    EXPECT_EQ(storedVersion(payroll), kx::core::programVersion()) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectBroughtUp());
    ASSERT_NO_FATAL_FAILURE(expectEveryRowKept());
    // The third pay by its file, the October pays as paid before the update.
    EXPECT_EQ(rows(u"SELECT PalkkaId, Tiedosto, Summa FROM Palkkamaksut ORDER BY PalkkaId"_s),
              (QStringList{u"1.00|-|2122.80"_s, u"2.00|-|2100.57"_s,
                           u"3.00|"_s + salaryFile + u"|2056.32"_s}))
        << toldSoFar().toStdString();

    // The salary file of November does not pay Ceder Carl again.
    choose({u"Palkanlaskenta"_s, u"Maksuaineiston luonti (SEPA)"_s});
    auto* sepa = front<kx::payroll::sepa::SEPAPalkat>();
    ASSERT_NE(sepa, nullptr) << toldSoFar().toStdString();
    const QString newFile = folder() + u"uusi.xml"_s;
    typeIntoBox(sepa->Text0, newFile + u'\t');
    prompts().clear();
    typeIntoBox(sepa->Combo1->lineEdit(), u"28.11.2025\n"_s);
    EXPECT_TRUE(wasTold(u"palkat on jo maksettu aiemmilla maksuaineistoilla: Ceder Carl"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(sepa->vaSpread2->rowCount(), 0);
    // October's pays are asked about; No leaves them paid.
    prompts().clear();
    prompts().answer(answer::No);
    typeIntoBox(sepa->Combo1->lineEdit(), u"31.10.2025\n"_s);
    EXPECT_TRUE(
        wasTold(u"Palkat: Aalto Aino, Berg Bertta. Palkat on merkitty maksetuiksi ennen "
                "tietokannan päivitystä"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Maksetaanko palkat uudelleen?"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(sepa->vaSpread2->rowCount(), 0);
    // Another file's name lists the date again and asks again; Yes pays
    // them in full, asked once for the list and its save.
    prompts().clear();
    prompts().answer(answer::Yes);
    typeIntoBox(sepa->Text0, folder() + u"lokakuu.xml"_s + u'\t');
    EXPECT_TRUE(wasTold(u"Maksetaanko palkat uudelleen?"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"4223,37"_s) << toldSoFar().toStdString();
    click(sepa->Command1);
    EXPECT_TRUE(wasTold(u"Tiedot on tallennettu tiedostoon"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(prompts().shown().size(), 2u) << toldSoFar().toStdString();
    closeFront();

    // Ceder Carl's paid pay changes only after the question that names its
    // file; the calculation of a pay runs.
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    auto* slip = front<kx::payroll::Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "viimeinen"));
    ASSERT_EQ(slip->Combo1[0]->currentText(), u"Ceder Carl"_s);
    prompts().clear();
    prompts().answer(answer::No);
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "laske"));
    EXPECT_TRUE(wasTold(u"Palkka on jo maksettu: 2\u00a0056,32 € maksuaineistolla "_s + salaryFile))
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
    typeIntoBox(slip->Combo1[0]->lineEdit(), u"Berg Bertta\n"_s);
    typeInCell(slip->Grid1, 4, 1, {u"100\t\t\t\t\t1\t2500\t"_s});
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "laske"));
    EXPECT_FALSE(wasTold(u"Taulua ei löydy"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Nimi, Brutto FROM Palkat WHERE PalkkaId > 3"_s),
              QStringList{u"Berg Bertta|2500.00"_s})
        << toldSoFar().toStdString();
    closeFront();
}

}  // namespace
}  // namespace kx::test::palka
