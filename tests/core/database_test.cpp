#include "core/database.h"
#include "common/test_support.h"
#include "core/context.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QFile>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using kx::platform::Value;
using namespace kx::core;

namespace {

class DatabaseRoutines : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.file("Laskut001.mdb");
        db::Database d = db::Database::create(path_);
        d.execute("CREATE TABLE [Asiakk] ([Numero] LONG, [Nimi] TEXT(50), [Saldo] CURRENCY)");
        d.execute("INSERT INTO [Asiakk] VALUES (2, 'Öljy Oy', 10.5)");
        d.execute("INSERT INTO [Asiakk] VALUES (1, 'Aalto', NULL)");
        d.execute("INSERT INTO [Asiakk] ([Numero]) VALUES (3)");
        d.close();
        TietokantaTyyppi = 0;
        TietokantaPolku = path_;
        YhteysMerkkijono.clear();
    }
    void TearDown() override {
        TietokantaTyyppi = 0;
        TietokantaPolku.clear();
        resetContext();
    }
    kx::test::TempFolder folder_;
    QString path_;
};

}  // namespace

TEST_F(DatabaseRoutines, OpensAnUnsetHandleAndLeavesAnOpenOneAlone) {
    db::Database handle;
    EXPECT_TRUE(AvaaTietokanta(handle));
    EXPECT_EQ(handle.name(), path_);
    db::Database before = handle;
    EXPECT_FALSE(AvaaTietokanta(handle));  // already open: nothing is done
    EXPECT_TRUE(handle == before);
    handle.close();
    EXPECT_TRUE(AvaaTietokanta(handle));  // a closed handle counts as not open
}

TEST_F(DatabaseRoutines, OptionsCountByPresence) {
    db::Database handle;
    ASSERT_TRUE(AvaaTietokanta(handle, false));
    EXPECT_TRUE(handle.isExclusive());
    EXPECT_FALSE(handle.isReadOnly());
    handle.close();
    ASSERT_TRUE(AvaaTietokanta(handle, std::nullopt, false));
    EXPECT_FALSE(handle.isExclusive());
    EXPECT_TRUE(handle.isReadOnly());
}

TEST_F(DatabaseRoutines, FailedOpenGoesToTheErrorHandler) {
    ui::ScriptedPrompts script;
    TietokantaPolku = folder_.file("missing.mdb");

    script.answer(ui::answer::Abort);
    db::Database handle;
    EXPECT_FALSE(AvaaTietokanta(handle));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.last().prompt.contains("3024")) << script.last().prompt.toStdString();
    EXPECT_EQ(handle.state(), db::Database::State::NeverSet);

    // Continue: the routine goes on with its last step and answers False.
    script.answer(ui::answer::Ignore);
    EXPECT_FALSE(AvaaTietokanta(handle));
    EXPECT_EQ(handle.state(), db::Database::State::NeverSet);
    EXPECT_FALSE(QFile::exists(TietokantaPolku));  // opening never creates the file
}

namespace {
// Puts the missing file in place when the error message is shown, and asks
// to retry: the retried step then succeeds.
class RestoreAndRetry : public ui::PromptService {
  public:
    RestoreAndRetry(QString from, QString to) : from_(std::move(from)), to_(std::move(to)) {
        ui::setPrompts(this);
    }
    ~RestoreAndRetry() override { ui::setPrompts(nullptr); }
    int messageBox(const QString&, int, const QString&) override {
        ++shown;
        QFile::copy(from_, to_);
        return ui::answer::Retry;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return {};
    }
    int shown = 0;

  private:
    QString from_, to_;
};
}  // namespace

TEST_F(DatabaseRoutines, RetryRepeatsTheFailedOpen) {
    TietokantaPolku = folder_.file("later.mdb");
    RestoreAndRetry prompts(path_, TietokantaPolku);
    db::Database handle;
    EXPECT_TRUE(AvaaTietokanta(handle));
    EXPECT_EQ(prompts.shown, 1);
    EXPECT_EQ(handle.name(), TietokantaPolku);
}

TEST_F(DatabaseRoutines, WebServiceKindOpensNothingAndBindsNothing) {
    ui::ScriptedPrompts script;
    TietokantaTyyppi = 2;
    db::Database handle;
    EXPECT_FALSE(AvaaTietokanta(handle));
    EXPECT_EQ(handle.state(), db::Database::State::NeverSet);

    kx::platform::DataControl control;
    control.setDatabaseName("keep.mdb");
    control.setReadOnly(true);
    AsetaDataYhteys(control);
    EXPECT_EQ(control.databaseName(), "keep.mdb");
    EXPECT_TRUE(control.readOnly());

    // A recordset cannot be opened: the handler reports the unset handle (91)
    // and the recordset stays as it was.
    db::Recordset rs;
    AvaaRecordset(handle, rs, "Asiakk");
    EXPECT_EQ(rs.state(), db::Recordset::State::NeverSet);
    ASSERT_FALSE(script.shown().empty());
    EXPECT_TRUE(script.last().prompt.contains("91"));
}

TEST_F(DatabaseRoutines, RecordsetTypeFollowsTheOption) {
    struct Case {
        std::optional<Value> option;
        db::RecordsetType type;
    };
    const Case cases[] = {
        {std::nullopt, db::RecordsetType::Dynaset},
        {Value(false), db::RecordsetType::Dynaset},
        {Value(true), db::RecordsetType::Snapshot},
        {Value(), db::RecordsetType::Dynaset},  // Null counts as false
    };
    for (const auto& c : cases) {
        db::Database handle;  // unset: AvaaRecordset opens the current database first
        db::Recordset rs;
        AvaaRecordset(handle, rs, "SELECT * FROM Asiakk ORDER BY Numero", c.option);
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.type(), c.type);
        EXPECT_EQ(handle.name(), path_);
    }
}

TEST_F(DatabaseRoutines, KentanArvoReplacesNullByTheCallersTypeDefault) {
    for (int code : {1, 3, 4, 5, 6, 7}) {
        Value v = KentanArvo(Value(), code);
        EXPECT_EQ(v.kind(), Value::Kind::Int) << code;
        EXPECT_EQ(v.toInt(), 0);
    }
    for (int code : {2, 8, 10, 12, 0, 99}) {
        Value v = KentanArvo(Value(), code);
        EXPECT_EQ(v.kind(), Value::Kind::Text) << code;
        EXPECT_TRUE(v.toText().isEmpty());
    }
    EXPECT_EQ(KentanArvo(Value(QString("x")), 5).toText(), "x");  // not Null: unchanged

    db::Database handle;
    db::Recordset rs;
    AvaaRecordset(handle, rs, "SELECT * FROM Asiakk ORDER BY Numero");
    EXPECT_EQ(KentanArvo(rs, "Saldo", 5).toInt(), 0);  // Null currency
    EXPECT_EQ(KentanArvo(rs, "Nimi", 10).toText(), "Aalto");
    EXPECT_EQ(KentanArvo(rs, "EiOle", 10).toText(), "");  // no such field: Null
    rs.moveLast();
    rs.moveNext();  // EOF: no current record
    EXPECT_EQ(KentanArvo(rs, "Saldo", 5).toInt(), 0);
}

TEST(SeuraavaAvain, FollowsTheKeyRules) {
    struct Case {
        const char* key;
        int code;
        const char* next;
    };
    const Case cases[] = {
        {"A1", 10, "A2"},    {"a9", 10, "AA"},   {"AZ", 10, "B0"}, {"Z", 10, "10"},
        {"ZZZ", 10, "1000"}, {"AZZ", 10, "B00"}, {"1-", 10, "1Z"}, {"-Z", 10, "00"},
        {"", 10, "1"},       {"41", 4, "42"},    {"41", 0, "42"},  {"X7", 4, "1"},
        {"", 3, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeuraavaAvain(QString::fromUtf8(c.key), c.code), QString::fromUtf8(c.next))
            << c.key;
}

TEST_F(DatabaseRoutines, HaeArvolistaAppendsTheColumnInOrder) {
    QStringList list{"entinen"};
    HaeArvolista("Asiakk.Nimi", list);
    // Null first (as the empty text), then in the folded Finnish order.
    EXPECT_EQ(list, QStringList({"entinen", "", "Aalto", "Öljy Oy"}));

    QStringList untouched{"x"};
    HaeArvolista(".Nimi", untouched);
    HaeArvolista("AsiakkNimi", untouched);
    EXPECT_EQ(untouched, QStringList({"x"}));
}

TEST(SqlNimi, ReplacesAndRemovesMarks) {
    EXPECT_EQ(SqlNimi("Ylläpito/Ö-maksut"), "Yllapito_O_maksut");
    EXPECT_EQ(SqlNimi("Laskun tila"), "Laskun_tila");
    EXPECT_EQ(SqlNimi("[Alv (%)] åÅ"), "Alv__aA");
}
