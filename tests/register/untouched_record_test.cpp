// What the register window writes that nobody typed. "Lisää uusi" used to
// store a key-only record at once and leave it behind when the user went
// away (two presses: two customers without a name); the "+" beside
// Asiakasnumero, on an empty customer table, left empty customers 1001 and
// 1002 and put the new one on the invoice. A record left as it came is
// taken away again, and a customer without a name is stored only when the
// user says so.

#include "register_window_fixture.h"

#include "common/typing.h"

#include <QToolBar>

namespace kx::test {
namespace {

namespace answer = platform::ui::answer;

class UntouchedRecord : public RegisterWindowTest {
  protected:
    reg::RegisterWindow* customers() {
        reg::RegisterWindow* w = open("Asiakkaat");
        if (w) EXPECT_TRUE(activate(*w));
        prompts().clear();
        return w;
    }
    static void typeInto(reg::RegisterWindow* w, const QString& column, const QString& keys) {
        QLineEdit* box = field(w, column);
        ASSERT_NE(box, nullptr) << column.toStdString();
        kx::test::click(box);
        typeText(keys);
    }
};

TEST_F(UntouchedRecord, NewTwiceAndClosedUntouchedWritesNothing) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    const qint64 before = count("SELECT COUNT(*) FROM Asiakk");
    reg::RegisterWindow* w = customers();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
    const QString key = field(w, "Asiakasnum")->text();
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
    // The second press keeps the new record on screen: no second one.
    EXPECT_EQ(field(w, "Asiakasnum")->text(), key);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(UntouchedRecord, MovingAwayFromAnUntouchedNewRecordTakesItAway) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    const qint64 before = count("SELECT COUNT(*) FROM Asiakk");
    reg::RegisterWindow* w = customers();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "edellinen"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), before);
    EXPECT_EQ(field(w, "Asiakasnum")->text(), "1003");
    EXPECT_EQ(field(w, "Nimi")->text(), "O'Brien Ky");
}

TEST_F(UntouchedRecord, ANewCustomerWithANameIsStored) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    reg::RegisterWindow* w = customers();
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
    const QString key = field(w, "Asiakasnum")->text();
    ASSERT_NO_FATAL_FAILURE(typeInto(w, "Nimi", "Uusi Asiakas Oy\t"));
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = " + key +
                    " AND Nimi = 'Uusi Asiakas Oy'"),
              1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

// A customer typed without a name asks; No keeps the window for the name,
// and closing it then gives the record up: no customer without a name.
TEST_F(UntouchedRecord, ACustomerWithoutANameIsStoredOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    const qint64 before = count("SELECT COUNT(*) FROM Asiakk");
    struct Case {
        int answer;
        qint64 stored;
    };
    for (const Case c : {Case{answer::No, before}, Case{answer::Yes, before + 1}}) {
        SCOPED_TRACE(c.answer);
        QPointer<reg::RegisterWindow> w = customers();
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
        ASSERT_NO_FATAL_FAILURE(typeInto(w, "Katuosoite", "Nimetöntie 1\t"));
        prompts().answer(c.answer);        // "Nimi puuttuu."
        prompts().answer(answer::Yes);     // closed without saving
        w->close();
        QApplication::processEvents();
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().first(), "Nimi puuttuu.\n\nTallennetaanko tiedot silti?");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), c.stored);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Katuosoite = 'Nimetöntie 1'"),
                  c.stored - before);
        if (w) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The "+" beside Asiakasnumero on an empty customer table: the customer
// window closed untouched leaves no customer and puts none on the invoice.
TEST_F(UntouchedRecord, ThePlusBesideTheCustomerClosedUntouchedAddsNoCustomer) {
    ASSERT_TRUE(useCompany(Engine::SQLite));
    company->db().execute("DELETE FROM Toimitusosoitteet");
    company->db().execute("DELETE FROM Asiakk");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w);
    ASSERT_TRUE(activate(*w));
    if (field(w, "As_nro")->isReadOnly()) w->Toolbar1_ButtonClick("lukitse");
    const QString customer = field(w, "As_nro")->text();
    prompts().clear();
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* twin = qobject_cast<reg::RegisterWindow*>(top);
            if (!twin || twin == w || !twin->isVisible()) continue;
            poll.stop();
            closed = true;
            twin->close();
        }
    });
    poll.start(10);
    w->relationAdd(0);
    poll.stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk"), 0);
    EXPECT_EQ(field(w, "As_nro")->text(), customer);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// "Lisää uusi" in the customer and product registers wrote an empty record
// at once under the next key (a blank customer 1006 and a product "VU" in
// the metered kinds' tables, billed and listed as any other while the window
// stood open). The new record is on screen only until the user types into
// it; then it is written with what was typed, under the key shown.
TEST_F(UntouchedRecord, LisaaUusiWritesNothingUntilTheUserTypes) {
    const struct {
        const char* kind;
        const char* caption;
        const char* table;
        const char* keyColumn;
        const char* column;
        const char* typed;
    } cases[] = {
        {"LASKU", "Asiakkaat", "Asiakk", "Asiakasnum", "Nimi", "Uusi Asiakas Oy"},
        {"VESIL", "Asiakkaat", "Asiakk", "Asiakasnum", "Nimi", "Uusi Asiakas Oy"},
        {"VESIL", "Tuotteet", "Tuotteet", "Tuotekoodi", "Nimike", "Sadevesi"},
        {"KAUKO", "Asiakkaat", "Asiakk", "Asiakasnum", "Nimi", "Uusi Asiakas Oy"},
        {"KAUKO", "Tuotteet", "Tuotteet", "Tuotekoodi", "Nimike", "Perusmaksu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.caption);
        const QString path = useDemo(QString::fromLatin1(c.kind));
        ASSERT_FALSE(path.isEmpty());
        const auto stored = [&](const QString& where) {
            platform::db::Database d = platform::db::Database::open(path);
            return d
                .openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(c.table, where),
                               platform::db::RecordsetType::Snapshot)
                .value(0)
                .toInt();
        };
        const qint64 before = stored({});
        QPointer<reg::RegisterWindow> w = open(QString::fromLatin1(c.caption));
        ASSERT_TRUE(w);
        ASSERT_TRUE(activate(*w));
        ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
        const QString key = field(w, c.keyColumn)->text();
        EXPECT_FALSE(key.isEmpty());
        EXPECT_EQ(stored({}), before);
        // A second press keeps the same new record.
        ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
        EXPECT_EQ(field(w, c.keyColumn)->text(), key);
        EXPECT_EQ(stored({}), before);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, c.column, QString::fromUtf8(c.typed) + u'\t'));
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(stored({}), before + 1);
        EXPECT_EQ(stored(QStringLiteral(" WHERE %1 = '%2' AND %3 = '%4'")
                             .arg(c.keyColumn, key, c.column, QString::fromUtf8(c.typed))),
                  1);
        EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
        if (w) delete w.data();
    }
}

}  // namespace
}  // namespace kx::test
