#include "core/database_checks.h"

#include "database_checks_fixture.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/main_window_link.h"
#include "core/version.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using namespace kx::core;
using kx::platform::Value;

namespace {

using DatabaseChecks = kx::test::CompanyDatabaseTest;

// ---- compaction and repair ------------------------------------------------------

// Records what the compaction does with its progress window; may stop it at
// a stage, with an error or as a crash would.
struct ProgressLog {
    QStringList events;
    std::optional<db::CompactStage> failAt;
    int failNumber = 3026;
    std::optional<db::CompactStage> dieAt;
};

class RecordingProgress : public CompactProgress {
  public:
    explicit RecordingProgress(ProgressLog& log) : log_(log) {}
    ~RecordingProgress() override { log_.events << "unload"; }
    void setText(const QString& text) override { log_.events << "text:" + text; }
    void show() override { log_.events << "show"; }
    void hide() override { log_.events << "hide"; }
    void stage(db::CompactStage s) override {
        log_.events << "stage:" + QString::number(int(s));
        if (log_.dieAt == s) _exit(7);
        if (log_.failAt == s) throw kx::platform::Error(log_.failNumber, "keskeytetty");
    }

  private:
    ProgressLog& log_;
};

class Compaction : public DatabaseChecks {
  protected:
    void SetUp() override {
        DatabaseChecks::SetUp();
        setCompactProgressFactory([this] { return std::make_unique<RecordingProgress>(log_); });
    }
    // A company file with room to reclaim: many long rows written and most
    // of them deleted again.
    QString bloated(const QString& fileName) {
        const QString path = company("LASKU", fileName,
                                     {"CREATE TABLE Roska (ID COUNTER PRIMARY KEY, T MEMO)",
                                      "INSERT INTO Yhtio (Nimi) VALUES ('Säilyy Oy')"});
        db::Database d = db::Database::open(path);
        {
            db::Transaction t;
            for (int i = 0; i < 300; ++i)
                d.execute("INSERT INTO Roska (T) VALUES (?)", {Value(QString(2000, u'x'))});
            t.commit();
        }
        d.execute("DELETE FROM Roska WHERE ID > 1");
        d.close();
        return path;
    }
    void expectDataKept(const QString& path) {
        EXPECT_EQ(storedText(path, "SELECT Nimi FROM Yhtio"), "Säilyy Oy");
        EXPECT_EQ(storedText(path, "SELECT count(*) FROM Roska"), "1");
    }
    QStringList folderEntries() const {
        return QDir(folder_.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
    }
    ProgressLog log_;
};

TEST_F(Compaction, CompactsAfterConfirmationAndKeepsTheData) {
    const QString path = bloated("Laskut.mdb");
    const qint64 before = QFileInfo(path).size();
    QString name = path;
    prompts_.answer(ui::answer::Ok);
    TiivistaJaKorjaa(name, false);

    EXPECT_EQ(name, path);
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    expectDataKept(path);
    EXPECT_EQ(folderEntries(), QStringList{"Laskut.mdb"});  // no temporary file left behind

    const QString db = path.toLower();
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.shown()[0].prompt,
              "Tietokannan huolto-ohjelma tarkistaa ja tiivistää tietokannan '" + path +
                  "'.  Huollon yhteydessä tiedot tallentuvat tilapäistiedostoon "
                  "'s2db.tmp'.");
    EXPECT_EQ(prompts_.shown()[0].style, ui::style::OkCancel + ui::style::Exclamation);
    EXPECT_EQ(prompts_.shown()[0].title, "Tietokannan huolto");
    EXPECT_EQ(prompts_.shown()[1].prompt, "Tietokannan '" + db + "' huolto suoritettu.");
    EXPECT_EQ(prompts_.shown()[1].style, ui::style::Exclamation);
    EXPECT_EQ(prompts_.shown()[1].title, "Tietokannan huolto");
    EXPECT_EQ(log_.events,
              (QStringList{
                  "text:Tietokannan '" + db + "' tarkistus käynnissä.\n\nOdota hetkinen...", "show",
                  "text:Tietokannan '" + db + "' tiivistys käynnissä.\n\nOdota hetkinen...",
                  "stage:0", "stage:1", "stage:2", "hide", "unload"}));
}

TEST_F(Compaction, SilentCompactionShowsNothing) {
    const QString path = bloated("Laskut.mdb");
    const qint64 before = QFileInfo(path).size();
    QString name = path;
    TiivistaJaKorjaa(name, true);
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    expectDataKept(path);
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_FALSE(log_.events.contains("show"));
    EXPECT_FALSE(log_.events.contains("hide"));
    EXPECT_EQ(log_.events.last(), "unload");
}

TEST_F(Compaction, ANameWithoutExtensionGetsIt) {
    bloated("001.mdb");
    QString name = "001";  // in the current folder
    TiivistaJaKorjaa(name, true);
    EXPECT_EQ(name, "001.mdb");
    EXPECT_TRUE(prompts_.shown().empty());
    expectDataKept(folder_.file("001.mdb"));
    EXPECT_TRUE(log_.events.contains("stage:2"));
}

TEST_F(Compaction, AMissingNameIsReported) {
    QString name;
    TiivistaJaKorjaa(name, false);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tietokannan nimi puuttuu.");
    EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
    EXPECT_EQ(prompts_.last().title, "Tietokannan huolto");
    EXPECT_EQ(name, "");

    setEdition("UK");
    TiivistaJaKorjaa(name, false);
    EXPECT_EQ(prompts_.last().prompt,
              "Database name is missing. ");  // TranslMsgBox ends each part with a blank
    EXPECT_EQ(prompts_.last().title, "Database service");

    // Silently the name gets its extension and is then not found.
    setEdition("FI");
    prompts_.clear();
    TiivistaJaKorjaa(name, true);
    EXPECT_EQ(name, ".mdb");
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tiedostoa '.mdb' ei löydy.  Keskeytys.");
    EXPECT_EQ(prompts_.last().style, ui::style::Question);
    EXPECT_TRUE(log_.events.isEmpty());
}

TEST_F(Compaction, CancelAtTheConfirmationChangesNothing) {
    const QString path = bloated("Laskut.mdb");
    const QByteArray before = kx::test::readFileBytes(path);
    QString name = path;
    prompts_.answer(ui::answer::Cancel);
    TiivistaJaKorjaa(name, false);
    EXPECT_EQ(kx::test::readFileBytes(path), before);
    EXPECT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(log_.events.isEmpty());
}

TEST_F(Compaction, ALeftoverTemporaryFileIsDeletedOnlyWhenTheUserAgrees) {
    const QString path = bloated("Laskut.mdb");
    const QByteArray before = kx::test::readFileBytes(path);
    kx::test::writeFileBytes(folder_.file("s2db.tmp"), "edellisen huollon jäänne");
    QString name = path;
    prompts_.answer(ui::answer::Ok);
    prompts_.answer(ui::answer::Cancel);
    TiivistaJaKorjaa(name, false);
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.last().prompt, "Poistetaanko entinen tilapäistiedosto: s2db.tmp");
    EXPECT_EQ(prompts_.last().style, ui::style::OkCancel + ui::style::Question);
    EXPECT_TRUE(QFileInfo::exists(folder_.file("s2db.tmp")));
    EXPECT_EQ(kx::test::readFileBytes(path), before);

    // Asked also when silent.
    prompts_.clear();
    prompts_.answer(ui::answer::Ok);
    TiivistaJaKorjaa(name, true);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Poistetaanko entinen tilapäistiedosto: s2db.tmp");
    EXPECT_FALSE(QFileInfo::exists(folder_.file("s2db.tmp")));
    EXPECT_LT(QFileInfo(path).size(), before.size());
    expectDataKept(path);

    setEdition("UK");
    kx::test::writeFileBytes(folder_.file("s2db.tmp"), "x");
    prompts_.clear();
    prompts_.answer(ui::answer::Cancel);
    TiivistaJaKorjaa(name, true);
    EXPECT_EQ(prompts_.last().prompt, "Delete previous temporary file? 's2db.tmp'");
    EXPECT_EQ(prompts_.last().title, "Database service");
}

TEST_F(Compaction, MissingAndWriteProtectedFilesAreReportedEvenWhenSilent) {
    QString missing = folder_.file("Poissa.MDB");
    TiivistaJaKorjaa(missing, true);
    EXPECT_EQ(prompts_.last().prompt,
              "Tiedostoa '" + missing.toLower() + "' ei löydy.  Keskeytys.");
    EXPECT_EQ(prompts_.last().style, ui::style::Question);

    QString locked = bloated("Lukittu.mdb");
    const QByteArray before = kx::test::readFileBytes(locked);
    QFile::setPermissions(locked, QFile::ReadOwner);
    TiivistaJaKorjaa(locked, true);
    EXPECT_EQ(prompts_.last().prompt,
              "Tiedostoa '" + locked.toLower() +
                  "' ei voi käyttää. Tiedosto voi olla kirjoitussuojattu.  Keskeytys.");
    EXPECT_EQ(prompts_.last().style, ui::style::Question);
    EXPECT_EQ(prompts_.last().title, "Tietokannan huolto");

    setEdition("UK");
    TiivistaJaKorjaa(missing, true);
    EXPECT_EQ(prompts_.last().prompt,
              "File not found. ");  // TranslMsgBox ends each part with a blank
    TiivistaJaKorjaa(locked, true);
    EXPECT_EQ(prompts_.last().prompt,
              "Cannot open file '" + locked.toLower() +
                  "'. Check that file or folder is not write protected. Operation cancelled.");
    EXPECT_EQ(prompts_.last().title, "Database service");
    EXPECT_EQ(prompts_.shown().size(), 4u);
    EXPECT_EQ(kx::test::readFileBytes(locked), before);
    EXPECT_TRUE(log_.events.isEmpty());
}

TEST_F(Compaction, AnInterruptedCompactionLeavesTheOriginalIntact) {
    const QString path = bloated("Laskut.mdb");
    const QByteArray before = kx::test::readFileBytes(path);
    for (db::CompactStage stage : {db::CompactStage::CopyWritten, db::CompactStage::CopyChecked,
                                   db::CompactStage::BeforeReplace}) {
        log_ = {};
        log_.failAt = stage;
        prompts_.clear();
        QString name = path;
        TiivistaJaKorjaa(name, true);
        EXPECT_EQ(kx::test::readFileBytes(path), before) << int(stage);
        EXPECT_EQ(folderEntries(), QStringList{"Laskut.mdb"}) << int(stage);
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_TRUE(prompts_.last().prompt.startsWith("Virhetilanne: 3026 - "))
            << prompts_.last().prompt.toStdString();
        EXPECT_TRUE(prompts_.last().prompt.contains("keskeytetty"));
        EXPECT_TRUE(prompts_.last().prompt.endsWith("\n\n  Tietokanta: " + path.toLower() +
                                                    ".  Tilapäistiedosto: s2db.tmp.  Keskeytys."));
        EXPECT_EQ(prompts_.last().style, ui::style::Exclamation);
        EXPECT_EQ(prompts_.last().title, "Tietokannan tiivistys");
        EXPECT_EQ(log_.events.last(), "unload");
    }
    expectDataKept(path);
}

TEST_F(Compaction, ACrashDuringTheCompactionLeavesTheOriginalIntact) {
    const QString path = bloated("Laskut.mdb");
    const QByteArray before = kx::test::readFileBytes(path);
    for (db::CompactStage stage :
         {db::CompactStage::CopyWritten, db::CompactStage::BeforeReplace}) {
        log_ = {};
        log_.dieAt = stage;
        const pid_t child = fork();
        if (child == 0) {
            alarm(30);  // never left hanging
            QString name = path;
            TiivistaJaKorjaa(name, true);
            _exit(0);  // not reached: the progress window's stage ends the process
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << int(stage);
        EXPECT_EQ(WEXITSTATUS(status), 7) << int(stage);
        EXPECT_EQ(kx::test::readFileBytes(path), before) << int(stage);
    }
    EXPECT_EQ(TarkistaTietokantatiedosto(path),
              dbcheck::CurrentMissing);  // TietokantaPolku not set
    TietokantaPolku = path;
    EXPECT_EQ(TarkistaTietokantatiedosto(path), dbcheck::Ok);
    expectDataKept(path);
    // The next compaction runs through.
    QString name = path;
    log_ = {};
    TiivistaJaKorjaa(name, true);
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_LT(QFileInfo(path).size(), before.size());
    expectDataKept(path);
}

TEST_F(Compaction, AFileInUseInTheProgramIsNotCompacted) {
    const QString path = bloated("Laskut.mdb");
    const QByteArray before = kx::test::readFileBytes(path);
    db::Database holder = db::Database::open(path);
    QString name = path;
    TiivistaJaKorjaa(name, true);
    holder.close();
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Virhetilanne: 3356 - "))
        << prompts_.last().prompt.toStdString();
    EXPECT_EQ(kx::test::readFileBytes(path), before);
}

TEST_F(Compaction, EnglishTexts) {
    setEdition("UK");
    const QString path = bloated("Invoices.mdb");
    QString name = path;
    prompts_.answer(ui::answer::Ok);
    TiivistaJaKorjaa(name, false);
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.shown()[0].prompt,
              "Database service operation repairs and compacts database '" + path +
                  "'.  During operation, the data is saved to temporary file "
                  "'s2db.tmp'.");
    EXPECT_EQ(prompts_.shown()[0].title, "Database service");
    EXPECT_EQ(prompts_.shown()[1].prompt,
              "Database service completed. ");  // TranslMsgBox ends each part with a blank
    EXPECT_EQ(prompts_.shown()[1].style, ui::style::Exclamation);
    EXPECT_EQ(log_.events[0], "text:Database service\n\nWait...");
    EXPECT_EQ(log_.events[1], "show");
    EXPECT_EQ(log_.events[2], "stage:0");  // the English text is not changed for the second phase

    log_ = {};
    log_.failAt = db::CompactStage::CopyChecked;
    prompts_.clear();
    TiivistaJaKorjaa(name, true);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Error: 3026 - "));
    EXPECT_TRUE(prompts_.last().prompt.endsWith("\n\nDatabase: " + path.toLower() +
                                                "\n\nOperation cancelled"));
    EXPECT_EQ(prompts_.last().title, "Database service");
}

TEST_F(Compaction, AnIncompatibleEngineVersionHasItsOwnFinnishText) {
    const QString path = bloated("Laskut.mdb");
    log_.failAt = db::CompactStage::CopyWritten;
    log_.failNumber = 3041;
    QString name = path;
    TiivistaJaKorjaa(name, true);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt,
              "Virhetilanne: 3041 - Väärä tai yhteensopimaton tietokantaversio.\n\nTietokanta: " +
                  path.toLower() +
                  "\n\nVirhe voi johtua siitä, että tietokoneeseen on asennettu uusia ohjelmia, "
                  "joihin kuuluu "
                  "tietokannan yleisiä käsittelyohjelmia. Ne voivat olla yhteensopimattomia tämän "
                  "ohjelmiston "
                  "tietokannan kanssa. Voit mahdollisesti jatkaa, kun suljet kaikki käytössä "
                  "olevat ohjelmistot ja "
                  "käynnistät tämän ohjelmiston uudelleen.\n\nKeskeytys.");
    EXPECT_EQ(prompts_.last().title, "Tietokannan tiivistys");
    expectDataKept(path);
}

}  // namespace
