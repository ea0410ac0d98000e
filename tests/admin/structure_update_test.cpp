// The structure update: an older company file ends with its kind's
// reference structure, in one transaction, with the summary the user sees.

#include "admin/structure/structure_update.h"
#include "admin/structure/admin_openers.h"
#include "admin_fixture.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/version.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
using kx::admin::planStructureUpdate;
using kx::admin::readCatalogue;
using kx::admin::StructurePlan;

namespace {

const QStringList kKinds = {u"BOOKK"_s, u"INVOI"_s, u"JASEN"_s, u"KAUKO"_s,
                            u"KIRJA"_s, u"LASKU"_s, u"OSTOT"_s, u"PALKA"_s,
                            u"SOPIM"_s, u"VESIL"_s, u"VUOKR"_s};

QString referenceOf(const QString& kind) {
    return kx::test::dataPath(u"templates/"_s + kind + u"/Update.mdb"_s);
}

// Names are lowered first, so LASKUT_MALLI is caught by the _malli ending. Every table answered
// true here is counted by makeOlder, and that count must equal the number of new tables the update
// plans.
bool leftOutOfOlder(const QString& table) {
    const QString t = table.toLower();
    return t == u"viitetapahtumat" || t == u"mittarit" || t.endsWith(u"_malli");
}

// A field under any index, the primary key included, counts. older() leaves such fields alone,
// because removing one would leave an index naming a field its table no longer has.
bool keyOrIndexed(const db::TableDef& t, const QString& field) {
    for (const db::IndexDef& ix : t.indexes)
        for (const QString& f : ix.fields)
            if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The reference as an older program made it: some tables missing, a text
// narrower, a Double that was a Long, one field not yet there, an index on
// other fields.
db::TableDef older(db::TableDef t, int& textNarrowed, int& longs, int& dropped, int& moved) {
    // The counters are shared by all tables of one company file, not reset for each table, so each
    // kind of field change is made at most once per file. The first table with a suitable field
    // gets it.
    for (qsizetype i = 0; i < t.fields.size(); ++i) {
        db::FieldDef& f = t.fields[i];
        if (keyOrIndexed(t, f.name) || f.autoIncrement) continue;
        if (f.type == db::FieldType::Text && f.size == 50 && !textNarrowed) {
            f.size = 30;
            ++textNarrowed;
        } else if (f.type == db::FieldType::Double && !longs) {
            // Type and size are changed together, yet the plan is expected to count the field
            // once: one narrowed text and one such Long give a typeSizeCount of 2.
            f.type = db::FieldType::Long;
            f.size = 4;
            // This is the last branch of the chain, so a last field that was just narrowed or
            // retyped is kept. One field gets at most one change, which keeps the expected counts
            // simple sums.
            ++longs;
        } else if (!dropped && i == t.fields.size() - 1) {
            t.fields.removeAt(i);
            ++dropped;
            // The removal leaves f referring to an element that is gone, so the loop must end here
            // and not touch it again.
            break;
        }
    }
    // This runs after the field changes, so an index can't be moved to the field just dropped. Its
    // new field must be under no index yet, which makes the moved index differ from every other
    // one in the table. If a table has no such field, the index stays and a later one may be taken
    // instead.
    for (db::IndexDef& ix : t.indexes) {
        if (ix.primary || ix.unique || moved || ix.name.startsWith(u"sqlite_"_s)) continue;
        for (const db::FieldDef& f : t.fields)
            if (!keyOrIndexed(t, f.name) && f.type != db::FieldType::Memo) {
                ix.fields = {f.name};
                ++moved;
                break;
            }
    }
    return t;
}

// What makeOlder took away, kept for comparing with the plan. tablesLeftOut may be any number,
// while the other four counts end as 0 or 1 because older() stops at the first change of each
// sort.
struct OlderCompany {
    QString file;
    int tablesLeftOut = 0;
    int textNarrowed = 0, longs = 0, dropped = 0, moved = 0;
};

// Builds the company from the reference's definitions alone: tables are created without rows.
// Tests that need data to survive the update make their own files.
OlderCompany makeOlder(const QString& kind, const QString& file) {
    OlderCompany out{file};
    db::Database ref = db::Database::open(referenceOf(kind), {false, true});
    db::Database company = db::Database::create(file);
    for (const db::TableDef& t : readCatalogue(ref)) {
        if (leftOutOfOlder(t.name)) {
            ++out.tablesLeftOut;
            continue;
        }
        db::TableDef def = older(t, out.textNarrowed, out.longs, out.dropped, out.moved);
        // SQLite keeps names beginning with sqlite_ for its own indexes and refuses them in CREATE
        // INDEX, so such an index gets a plain name. The table's name is part of it because SQLite
        // index names are shared by the whole database, not just one table.
        for (db::IndexDef& ix : def.indexes)
            if (ix.name.startsWith(u"sqlite_autoindex"_s)) ix.name = def.name + u"_own"_s;
        db::createTable(company, def);
    }
    // Both files are closed before the result goes back, so the update that follows works on a
    // file this helper no longer holds open.
    company.close();
    ref.close();
    return out;
}

// Field order is part of the key: an index on A and B gives A;B and differs from one on B and A.
// Letter case is not, so nimi and NIMI give the same key.
QString fieldsKey(const db::IndexDef& ix) { return ix.fields.join(u';').toUpper(); }

// Every table, field and index of the reference, as the company now has it.
void expectHasReference(const QString& referenceFile, const QString& companyFile) {
    db::Database ref = db::Database::open(referenceFile, {false, true});
    db::Database company = db::Database::open(companyFile, {false, true});
    for (const db::TableDef& t : readCatalogue(ref)) {
        ASSERT_TRUE(db::hasTable(company, t.name)) << t.name.toStdString();
        const db::TableDef own = db::tableDef(company, t.name);
        for (const db::FieldDef& f : t.fields) {
            const db::FieldDef* o = own.field(f.name);
            // field() answers with a pointer, and the next checks read through it, so a missing
            // field has to stop the comparison here.
            ASSERT_TRUE(o) << (t.name + u'.' + f.name).toStdString();
            EXPECT_EQ(o->type, f.type) << (t.name + u'.' + f.name).toStdString();
            // A company field may be wider than the reference's but not narrower: against a
            // reference of 50, a text of 80 passes and one of 30 fails.
            EXPECT_GE(o->size, f.size) << (t.name + u'.' + f.name).toStdString();
        }
        for (const db::IndexDef& ix : t.indexes) {
            // Indexes are matched by fields and uniqueness, not by name. An index that makeOlder
            // renamed with _own therefore still answers for the sqlite_autoindex one of the
            // reference.
            bool found = false;
            for (const db::IndexDef& o : own.indexes)
                found = found || (fieldsKey(o) == fieldsKey(ix) && o.unique == ix.unique);
            EXPECT_TRUE(found) << (t.name + u' ' + ix.name).toStdString();
        }
    }
}

// GoogleTest makes a new fixture object for each test, so every test has its own folder and its
// own list of prompts. The state in kx::core is shared by the whole process and has to be reset by
// hand on both sides of a test.
class StructureUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override { kx::core::resetContext(); }
    void TearDown() override {
        // The update registered with kx::core is emptied, so that one put in place during a test
        // is not still there for the next test.
        kx::core::setStructureUpdate({});
        kx::core::resetContext();
    }
    kx::test::TempFolder folder;
    kx::platform::ui::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(StructureUpdateTest, EveryKindsOlderFileEndsWithItsReferenceAndASecondRunChangesNothing) {
    for (const QString& kind : kKinds) {
        SCOPED_TRACE(kind.toStdString());
        const QString file = folder.file(kind + u".mdb"_s);
        const OlderCompany older = makeOlder(kind, file);
        const auto first = kx::admin::updateDatabaseStructure(file, referenceOf(kind), kind);
        // A failure here ends the whole test, so the kinds after this one are not tried. The trace
        // above tells which kind it was.
        ASSERT_TRUE(first.done) << first.failure.toStdString();
        EXPECT_EQ(first.plan.newTables.size(), older.tablesLeftOut);
        // The fields of tables that were left out whole don't enter this count; they belong to the
        // new tables.
        EXPECT_EQ(first.plan.typeSizeCount(), older.textNarrowed + older.longs);
        expectHasReference(referenceOf(kind), file);

        // The same call on the finished file must plan nothing. A difference that the plan sees
        // but the update can't remove would show here as a change reported at every run.
        const auto second = kx::admin::updateDatabaseStructure(file, referenceOf(kind), kind);
        ASSERT_TRUE(second.done);
        EXPECT_FALSE(second.plan.hasChanges()) << kx::admin::structureSummaryFinnish(second.plan)
                                                      .toStdString();
    }
}

TEST_F(StructureUpdateTest, LaskuOlderFileGetsTheTablesFieldsAndIndexesItLacked) {
    const QString file = folder.file(u"Laskut001.mdb"_s);
    makeOlder(u"LASKU"_s, file);
    {
        // The two tables stand for the two rules of leftOutOfOlder, the full name and the _malli
        // ending. The block closes the database before the update opens the same file.
        db::Database company = db::Database::open(file);
        EXPECT_FALSE(db::hasTable(company, u"Viitetapahtumat"_s));
        EXPECT_FALSE(db::hasTable(company, u"LASKUT_MALLI"_s));
    }
    const auto result = kx::admin::updateDatabaseStructure(file, referenceOf(u"LASKU"_s), u"LASKU"_s);
    ASSERT_TRUE(result.done);
    // The exact numbers depend on the LASKU reference, so it is enough that there are some. The
    // fields of newly made tables are counted as well as those added to old ones.
    EXPECT_GT(result.plan.newFieldCount, 0);
    EXPECT_GT(result.plan.indexChangeCount, 0);
    db::Database company = db::Database::open(file);
    EXPECT_TRUE(db::hasTable(company, u"Viitetapahtumat"_s));
    EXPECT_TRUE(db::hasTable(company, u"LASKUT_MALLI"_s));
}

namespace {

// A reference and a company made by hand, so each count is known.
void makePair(const QString& reference, const QString& company) {
    kx::test::sqliteFile(reference,
                              "CREATE TABLE Asiakk (Nro INTEGER, Nimi VARCHAR(50), Summa DOUBLE, "
                              "Tunnus VARCHAR(10), Uusi VARCHAR(5));"
                              "CREATE INDEX Asiakk_nimi ON Asiakk (Nimi);"
                              "CREATE TABLE Lisa (A INTEGER, B VARCHAR(5));"
                              "CREATE INDEX Lisa_b ON Lisa (B);");
    // The names differ from the reference's in letter case, so tables, fields and indexes must be
    // matched without regard to it. The index has the reference's name but stands on Summa, so it
    // can't simply be kept. Oma has no counterpart in the reference.
    kx::test::sqliteFile(company,
                              "CREATE TABLE asiakk (Nro INTEGER, NIMI VARCHAR(30), Summa INTEGER, "
                              "Tunnus CHAR(10));"
                              "CREATE INDEX asiakk_NIMI ON asiakk (Summa);"
                              "CREATE TABLE Oma (X INTEGER);"
                              "INSERT INTO asiakk VALUES (1, 'Oy Ab', 12, 'T1');");
}

}  // namespace

TEST_F(StructureUpdateTest, CountsEveryKindOfChangeAndTheSummaryNamesThem) {
    const QString reference = folder.file(u"Update.mdb"_s);
    const QString company = folder.file(u"company.mdb"_s);
    makePair(reference, company);
    const auto result = kx::admin::updateDatabaseStructure(company, reference, u"LASKU"_s);
    ASSERT_TRUE(result.done) << result.failure.toStdString();
    const StructurePlan& plan = result.plan;
    EXPECT_EQ(plan.newFieldCount, 3);     // Uusi, and Lisa's A and B
    EXPECT_EQ(plan.indexChangeCount, 3);  // Asiakk_nimi replaced (2), Lisa_b added
    EXPECT_EQ(plan.typeSizeCount(), 3);   // Nimi widened, Summa to Double, Tunnus to TEXT
    EXPECT_EQ(plan.otherChangeCount, 2);  // Summa's size and type, Tunnus's fixed width
    // The lines follow a fixed order: fields, indexes, types and sizes, other changes. They are
    // joined by CR LF with none after the last, and the whole text is compared, so spacing and
    // line breaks count too.
    EXPECT_EQ(kx::admin::structureSummaryFinnish(plan),
              u"Tietokantaan lisätty 3 kenttää.\r\n"
              "Tietokantaan lisätty tai korjattu 3 indeksiä.\r\n"
              "Tietokannan kenttien tarkistus. 3 kentän tyyppi ja/tai koko muuttunut.\r\n"
              "Tietokannan kenttien tarkistus. Muut muutokset 2 kpl."_s);
    // The English text gives no counts; it tells that fields were added and that the fields were
    // verified.
    EXPECT_EQ(kx::admin::structureSummaryEnglish(plan),
              u"New fields added to the Database.\r\nFields of the Database verified."_s);

    db::Database db = db::Database::open(company);
    const db::TableDef asiakk = db::tableDef(db, u"Asiakk"_s);
    EXPECT_EQ(asiakk.field(u"Nimi"_s)->size, 50);
    EXPECT_EQ(asiakk.field(u"Summa"_s)->type, db::FieldType::Double);
    EXPECT_FALSE(asiakk.field(u"Tunnus"_s)->fixedLength);
    EXPECT_TRUE(db::hasTable(db, u"Oma"_s));  // what the company has beyond stays
    // The row was put in before the update, so it shows that changing the column types keeps the
    // data: the 12 stored in an INTEGER column is read back as 12.0 from the Double.
    db::Recordset rs = db.openRecordset(u"SELECT * FROM Asiakk"_s);
    EXPECT_EQ(rs.value(u"Nimi"_s).toText(), u"Oy Ab"_s);
    EXPECT_EQ(rs.value(u"Summa"_s).toDouble(), 12.0);
}

TEST_F(StructureUpdateTest, SummaryUsesTheSingularForOneAndStaysEmptyWithoutChanges) {
    // A plan made this way has every count at zero, and both summaries are then empty, not a text
    // saying that nothing changed.
    StructurePlan plan;
    EXPECT_TRUE(kx::admin::structureSummaryFinnish(plan).isEmpty());
    EXPECT_TRUE(kx::admin::structureSummaryEnglish(plan).isEmpty());
    plan.newFieldCount = 1;
    plan.indexChangeCount = 1;
    EXPECT_EQ(kx::admin::structureSummaryFinnish(plan),
              u"Tietokantaan lisätty 1 kenttä.\r\nTietokantaan lisätty tai korjattu 1 indeksi."_s);
    // With no new fields but another change, the Finnish summary keeps its first line in the "Ei
    // muutoksia" form. Counts of types and other changes at zero, as here, get no line at all. The
    // two spaces inside that line are part of the expected text.
    plan.newFieldCount = 0;
    EXPECT_EQ(kx::admin::structureSummaryFinnish(plan),
              u"Tietokannan uusien kenttien lisäys.  Ei muutoksia.\r\n"
              "Tietokantaan lisätty tai korjattu 1 indeksi."_s);
    // Without new fields the English summary begins with its line break.
    EXPECT_EQ(kx::admin::structureSummaryEnglish(plan), u"\r\nFields of the Database verified."_s);
}

TEST_F(StructureUpdateTest, FinnishSummaryOnlyWithShowMsgEnglishAlways) {
    struct Case {
        const char* edition;
        bool showMsg;
        bool shown;
    };
    for (const Case c : {Case{"FI", true, true}, Case{"FI", false, false}, Case{"UK", false, true}}) {
        SCOPED_TRACE(std::string(c.edition) + (c.showMsg ? " show_msg" : ""));
        // Each case starts from a reset context and an empty prompt list, so the number of prompts
        // checked at the end is its own.
        kx::core::resetContext();
        kx::core::setEdition(QString::fromLatin1(c.edition));
        kx::core::OhjelmaKoodi = u"LASKU"_s;
        prompts.clear();
        // Each case gets its own older file: FIs.mdb, FIn.mdb and UKn.mdb. A file already updated
        // by an earlier case would leave nothing to change and so no summary to show.
        const QString company = folder.file(QString::fromLatin1(c.edition) +
                                            (c.showMsg ? u"s"_s : u"n"_s) + u".mdb"_s);
        makeOlder(u"LASKU"_s, company);
        QString path = company;
        // The update must answer true in all three cases; leaving out show_msg affects what is
        // shown, not the result.
        EXPECT_TRUE(kx::admin::PaivitaTietokanta(
            path, c.showMsg ? std::optional<QString>(u"show_msg"_s) : std::nullopt));
        EXPECT_EQ(prompts.shown().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // The edition is compared as a std::string, since == between two char pointers would
            // compare addresses and not the text.
            EXPECT_EQ(prompts.last().title, c.edition == std::string("FI")
                                                ? u"Tietokannan päivitys"_s
                                                : u"Database Update"_s);
        }
    }
}

TEST_F(StructureUpdateTest, AFailingIndexRollsTheWholeUpdateBackAndTheVersionIsNotStamped) {
    const QString reference = folder.file(u"Update.mdb"_s);
    const QString company = folder.file(u"company.mdb"_s);
    // The unique index on Nimi is the step meant to fail. The new field Uusi, the wider Nimi and
    // the table Zeta could each succeed alone, so they show whether the rest is undone with it.
    kx::test::sqliteFile(reference,
                              "CREATE TABLE Yhtio (ID INTEGER, Nimi VARCHAR(50), Versio VARCHAR(20),"
                              " Uusi VARCHAR(5));"
                              "CREATE TABLE Asiakk (Nro INTEGER, Nimi VARCHAR(50));"
                              "CREATE UNIQUE INDEX Asiakk_nimi ON Asiakk (Nimi);"
                              "CREATE TABLE Zeta (A INTEGER);");
    // Two rows share the Nimi 'Sama', which a unique index can't accept. The company's own index
    // of the same name is on Nro and would have to give way to the reference's before the failure
    // comes.
    kx::test::sqliteFile(company,
                              "CREATE TABLE Yhtio (ID INTEGER, Nimi VARCHAR(50), Versio VARCHAR(20));"
                              "INSERT INTO Yhtio VALUES (1, 'Oy', '0.0.1');"
                              "CREATE TABLE Asiakk (Nro INTEGER, Nimi VARCHAR(30));"
                              "CREATE INDEX Asiakk_nimi ON Asiakk (Nro);"
                              "INSERT INTO Asiakk VALUES (1, 'Sama'), (2, 'Sama');");
    // The whole file is kept for comparison byte by byte, which is stricter than looking at tables
    // and rows: any leftover of a half-made update would show.
    const QByteArray before = kx::test::readFileBytes(company);

    const auto direct = kx::admin::updateDatabaseStructure(company, reference, u"LASKU"_s);
    EXPECT_FALSE(direct.done);
    EXPECT_TRUE(direct.failure.contains(u"Asiakk_nimi"_s)) << direct.failure.toStdString();
    EXPECT_EQ(kx::test::readFileBytes(company), before);

    // Through the version check at opening, with the program's own update:
    // the user is told the failing step and the file keeps its old version.
    // A kind without a shipped reference takes the definition folder's.
    kx::core::OhjelmaKoodi = u"TESTI"_s;
    // The reference written above is named Update.mdb and lies in this folder, so it is the one
    // the opening check finds. The direct call before this left the company unchanged, so the
    // second attempt starts from the same file.
    kx::core::SovellusKansio = folder.path();
    kx::core::TietokantaPolku = company;
    // The services must be installed before the version check below, which runs the update through
    // them.
    kx::admin::installDatabaseServices();
    kx::core::VersionCheckOutcome outcome{};
    // The returned text is empty even though the update failed, so it can't be read as success;
    // the outcome is what tells the two apart.
    EXPECT_TRUE(kx::core::TarkistaTietokantaversio(&outcome).isEmpty());
    EXPECT_EQ(outcome, kx::core::VersionCheckOutcome::UpdateFailed);
    bool named = false;
    // All prompts are searched, since the failure message need not be the last or the sole one
    // shown. A single prompt must hold both the opening words and the index name.
    for (const auto& shown : prompts.shown())
        named = named || (shown.prompt.startsWith(u"Tietokannan päivitys epäonnistui"_s) &&
                          shown.prompt.contains(u"Asiakk_nimi"_s));
    EXPECT_TRUE(named);
    EXPECT_EQ(kx::test::readFileBytes(company), before);
    // The database is opened only after the bytes have been compared, so opening it can't
    // influence that comparison.
    db::Database db = db::Database::open(company);
    EXPECT_FALSE(db::hasTable(db, u"Zeta"_s));
    EXPECT_EQ(db.openRecordset(u"SELECT Versio FROM Yhtio"_s).value(0).toText(), u"0.0.1"_s);
    // The replaced index is the company's own again.
    const db::TableDef asiakk = db::tableDef(db, u"Asiakk"_s);
    // The size is asserted first because front() on an empty list is undefined.
    ASSERT_EQ(asiakk.indexes.size(), 1);
    EXPECT_EQ(asiakk.indexes.front().fields, QStringList{u"Nro"_s});
}

TEST_F(StructureUpdateTest, MissingReferenceOrCompanyFileIsToldAndAnsweredFalse) {
    kx::core::OhjelmaKoodi = u"LASKU"_s;
    QString missing = folder.file(u"nothing.mdb"_s);
    EXPECT_FALSE(kx::admin::PaivitaTietokanta(missing, u"show_msg"_s));
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The message shows the path in capitals, so the expected text is built from the upper-cased
    // path.
    EXPECT_EQ(prompts.last().prompt,
              u"Tietokantaa "_s + missing.toUpper() + u" ei löydy.  Keskeytys!"_s);
    // Opening a database can create a file that isn't there. A failed update must not leave an
    // empty company file behind.
    EXPECT_FALSE(QFile::exists(missing));
    QString empty;
    EXPECT_FALSE(kx::admin::PaivitaTietokanta(empty, u"show_msg"_s));
    // An empty path is also answered false, but silently: the count is still the 1 from the
    // missing file above.
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(StructureUpdateTest, FileExistsCountsAnEmptyFileAndNotAMissingFolder) {
    // The file has no bytes at all, so existence is judged without regard to size. The check must
    // also leave the file in place, which the line after it confirms.
    kx::test::writeFileBytes(folder.file(u"empty.mdb"_s), {});
    EXPECT_TRUE(kx::admin::FileExists(folder.file(u"empty.mdb"_s)));
    EXPECT_TRUE(QFile::exists(folder.file(u"empty.mdb"_s)));
    EXPECT_FALSE(kx::admin::FileExists(folder.file(u"no/such.mdb"_s)));
}

TEST_F(StructureUpdateTest, EveryTableFileIsInSomeKindsReferenceAndEachReferenceHasItsStarter) {
    // The tables of data/schema/tables/ by the names their scripts create,
    // and the columns a script adds to another file's table.
    static const QRegularExpression create(u"CREATE\\s+TABLE\\s+\\[([^\\]]+)\\]"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    // The first capture is the table and the second the column. Only names in square brackets
    // match, and \s+ also covers line breaks, so a statement may run over several lines.
    static const QRegularExpression added(
        u"ALTER\\s+TABLE\\s+\\[([^\\]]+)\\]\\s+ADD\\s+COLUMN\\s+\\[([^\\]]+)\\]"_s,
        QRegularExpression::CaseInsensitiveOption);
    // Holds two sorts of entries in lower case, a table alone and table.field, so one set answers
    // for both created tables and added columns.
    QSet<QString> referenced;
    for (const QString& kind : kKinds) {
        SCOPED_TRACE(kind.toStdString());
        db::Database ref = db::Database::open(referenceOf(kind), {false, true});
        db::Database starter =
            db::Database::open(kx::test::dataPath(u"templates/"_s + kind + u".mdb"_s), {false, true});
        for (const db::TableDef& t : readCatalogue(ref)) {
            referenced.insert(t.name.toLower());
            for (const db::FieldDef& f : t.fields) referenced.insert(t.name.toLower() + u'.' + f.name.toLower());
        }
        // Nothing to plan: the reference holds the starter whole.
        const StructurePlan plan = planStructureUpdate(readCatalogue(starter), readCatalogue(ref));
        EXPECT_FALSE(plan.hasChanges()) << kx::admin::structureSummaryFinnish(plan).toStdString();
        // Equal name lists also catch a table that the starter has beyond the reference, which an
        // update would leave where it is.
        EXPECT_EQ(db::tableNames(starter), db::tableNames(ref));
    }
    const QDir tables(QStringLiteral(KX_SOURCE_DATA_DIR) + u"/schema/tables"_s);
    const QStringList files = tables.entryList({u"*.sql"_s}, QDir::Files);
    // Without this, a wrong or empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(tables.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        int found = 0;
        for (auto it = create.globalMatch(text); it.hasNext(); ++found) {
            const QString table = it.next().captured(1);
            EXPECT_TRUE(referenced.contains(table.toLower()))
                << name.toStdString() << ": " << table.toStdString();
        }
        for (auto it = added.globalMatch(text); it.hasNext(); ++found) {
            const auto m = it.next();
            const QString column = m.captured(1).toLower() + u'.' + m.captured(2).toLower();
            EXPECT_TRUE(referenced.contains(column)) << name.toStdString() << ": " << column.toStdString();
        }
        // Both loops add to found. A script whose statements neither pattern recognises, such as
        // one with names outside brackets, would otherwise pass unnoticed.
        EXPECT_GT(found, 0) << name.toStdString() << " makes no table and adds no column";
    }
}

// The record of what the salary files paid starts, when the update makes it,
// with what the payroll file tells: the file of a company other than the
// current one names no salary file, so every pay dated on or before the day
// of the update counts as paid with no file named, and a pay dated later
// does not. The record used to start empty, and a paid pay was offered for
// payment again in full.
TEST_F(StructureUpdateTest, TheNewPaymentRecordTakesInThePaysDatedBeforeTheUpdate) {
    const QString file = folder.file(u"Palkat001.mdb"_s);
    db::buildDatabaseFromScript(kx::test::fixturePath(u"landed/0.1.0/PALKA_company.sql"_s), file);
    {
        // Pays 4 and 5 join the pays 1 to 3 that the fixture script already holds. The dates are
        // counted from the current day because the update compares with the day it runs. A null
        // QTime beside a valid date makes the QDateTime midnight.
        db::Database company = db::Database::open(file);
        company.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Maksetaan) VALUES "
            "(4, 4, 'Tuleva', ?, 100)"_s,
            {kx::platform::Value(QDateTime(QDate::currentDate().addDays(10), QTime()))});
        // Dated today, this pay tries the boundary: it must be counted as paid, while pay 4, ten
        // days ahead, must not.
        company.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Maksetaan) VALUES "
            "(5, 5, 'Tanaan', ?, 200)"_s,
            {kx::platform::Value(QDateTime(QDate::currentDate(), QTime()))});
    }
    const auto result =
        kx::admin::updateDatabaseStructure(file, referenceOf(u"PALKA"_s), u"PALKA"_s);
    ASSERT_TRUE(result.done) << result.failure.toStdString();
    db::Database company = db::Database::open(file, {false, true});
    QStringList rows;
    for (auto rs = company.openRecordset(
             u"SELECT PalkkaId, Tiedosto, Summa FROM Palkkamaksut ORDER BY PalkkaId"_s,
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        rows << rs.value(0).toText() + u'|' +
                    (rs.value(1).isNull() ? u"-"_s : rs.value(1).toText()) + u'|' +
                    rs.value(2).toMoney().toText(2);
    // The dash stands for a null Tiedosto, which keeps it apart from an empty name. Pay 4 is
    // missing and pay 5 has its full 200.00.
    EXPECT_EQ(rows,
              (QStringList{u"1|-|2122.80"_s, u"2|-|2100.57"_s, u"3|-|2056.32"_s, u"5|-|200.00"_s}));
}

namespace {

// A payment record kept before the pay date and batch of each file's rows
// were recorded gains the two fields at the update; its rows stay as they
// were, without them, and so count as of their pay's date and batch.
TEST_F(StructureUpdateTest, AnOlderPaymentRecordGainsThePayDateAndBatchOfItsRows) {
    const QString file = folder.file(u"Palkat002.mdb"_s);
    db::buildDatabaseFromScript(kx::test::fixturePath(u"landed/0.1.0/PALKA_company.sql"_s), file);
    {
        db::Database company = db::Database::open(file);
        // The table is made with five columns, without Maksupv and Kuukausi, so the update finds
        // an existing record to extend and not one to create.
        company.execute(
            u"CREATE TABLE [Palkkamaksut] ([PalkkamaksuId] COUNTER NOT NULL PRIMARY KEY, "
            "[PalkkaId] LONG, [Tiedosto] TEXT(255), [Summa] CURRENCY, [Tallennettu] DATETIME)"_s);
        // One pay is recorded although the fixture holds others, so rows added by the update could
        // be told from this one.
        company.execute(
            u"INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa) VALUES (1, 'Palkat.xml', 2122.8)"_s);
    }
    const auto result =
        kx::admin::updateDatabaseStructure(file, referenceOf(u"PALKA"_s), u"PALKA"_s);
    ASSERT_TRUE(result.done) << result.failure.toStdString();
    db::Database company = db::Database::open(file, {false, true});
    auto rs = company.openRecordset(
        u"SELECT PalkkaId, Tiedosto, Summa, Maksupv, Kuukausi FROM Palkkamaksut"_s,
        db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(0).toInt(), 1);
    EXPECT_EQ(rs.value(1).toText(), u"Palkat.xml"_s);
    EXPECT_EQ(rs.value(2).toMoney().toText(2), u"2122.80"_s);
    EXPECT_TRUE(rs.value(3).isNull());
    EXPECT_TRUE(rs.value(4).isNull());
    // No second row may follow. Pays 2 and 3 are entered when the update creates the table, as the
    // test before this shows, but not when the table was already there.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

}  // namespace
