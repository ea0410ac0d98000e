// An invoice window left open while another connection books a payment on
// its invoice: browsing writes nothing back, a save of the stale record is
// refused with the data control's message and the record shows as stored,
// and the next save keeps the payment. On both engines.

#include "register_window_fixture.h"

#include "common/typing.h"
#include "platform/datacontrol/data_control.h"

#include <gtest/gtest.h>

using namespace kx;
using kx::test::Engine;
using kx::test::RegisterWindowTest;

namespace {

class TwoConnections : public RegisterWindowTest, public ::testing::WithParamInterface<Engine> {
  protected:
    // What the payment window does through its own connection: the payment
    // row and the invoice's sums.
    void bookPaymentElsewhere(int invoice, int amount) {
        platform::db::Database other = company->openAnother();
        other.execute("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk) VALUES (?, ?, ?)",
                      {invoice, QDate(2025, 4, 1), amount});
        other.execute("UPDATE Laskut SET Maksut_mk = ?, Maksamatta = Yht_mk - ? WHERE Laskunro = ?",
                      {amount, amount, invoice});
        other.close();
    }
    QString stored(const QString& column, int invoice) {
        auto rs = company->db().openRecordset(
            QStringLiteral("SELECT %1 FROM Laskut WHERE Laskunro = %2").arg(column).arg(invoice),
            platform::db::RecordsetType::Snapshot);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
};

}  // namespace

// Regression: browsing in a window opened before a payment was booked
// elsewhere wrote the invoice's stale Maksut_mk and Maksamatta back while
// the payment row stayed.
TEST_P(TwoConnections, AStaleInvoiceWindowNeverWritesOverAPaymentBookedElsewhere) {
    if (!useCompany(GetParam())) GTEST_SKIP() << "no test server";
    // 5003 with its sums; 5002 without (Null), as a new invoice has them.
    company->db().execute(
        "UPDATE Laskut SET Maksut_mk = 0, Maksamatta = Yht_mk WHERE Laskunro = 5003");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->show();
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    ASSERT_EQ(field(w, "Maksamatta")->text(), "62,00");

    prompts().clear();
    bookPaymentElsewhere(5003, 62);
    bookPaymentElsewhere(5002, 50);
    // Browsing over both invoices writes nothing.
    w->Toolbar1_ButtonClick("edellinen");
    w->Toolbar1_ButtonClick("seuraava");
    w->Toolbar1_ButtonClick("edellinen");
    EXPECT_EQ(stored("Maksut_mk", 5003), "62");
    EXPECT_EQ(stored("Maksamatta", 5003), "0");
    EXPECT_EQ(stored("Maksut_mk", 5002), "50");
    EXPECT_EQ(stored("Maksamatta", 5002), "0");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();

    // A change typed into the stale record: refused with the data control's
    // own message, nothing stored, the record shown as stored.
    w->Toolbar1_ButtonClick("viimeinen");
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    bookPaymentElsewhere(5003, 30);
    prompts().clear();
    type(field(w, "Viitteemme2"), "Pekka");
    w->Toolbar1_ButtonClick("tallenna");
    const QString said = messages().join("\n");
    // The program's own text for the data control's error 3197.
    EXPECT_TRUE(said.contains("3197")) << said.toStdString();
    EXPECT_TRUE(said.contains("Muutosta ei voi tallentaa, koska tieto on muuttunut"))
        << said.toStdString();
    EXPECT_EQ(stored("Viitteemme2", 5003), "");
    EXPECT_EQ(stored("Maksut_mk", 5003), "30");
    EXPECT_EQ(stored("Maksamatta", 5003), "32");
    EXPECT_EQ(field(w, "Maksut_mk")->text(), "30,00");
    EXPECT_EQ(field(w, "Viitteemme2")->text(), "");

    // Typed again on the record as stored: written, the payment kept.
    type(field(w, "Viitteemme2"), "Pekka");
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(stored("Viitteemme2", 5003), "Pekka");
    EXPECT_EQ(stored("Maksut_mk", 5003), "30");
    EXPECT_EQ(stored("Maksamatta", 5003), "32");
}

// A routine of this program that writes the invoice on screen (a payment
// booked from a bank file, say) used to leave the window to refuse the user's
// next save as another user's change, the typing lost. Told of the write, the
// window reads the invoice again: the sums show the payment, the field being
// typed keeps its text, and the save stores both.
TEST_P(TwoConnections, AWriteTheProgramTellsOfIsReadAgainAndTheTypingKept) {
    if (!useCompany(GetParam())) GTEST_SKIP() << "no test server";
    company->db().execute(
        "UPDATE Laskut SET Maksut_mk = 0, Maksamatta = Yht_mk WHERE Laskunro = 5003");
    reg::RegisterWindow* w = open("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_TRUE(kx::test::activate(*w));
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    QLineEdit* reference = field(w, "Viitteemme2");
    ASSERT_TRUE(reference);
    kx::test::click(reference);
    kx::test::typeText(QStringLiteral("Pekka"));
    prompts().clear();
    bookPaymentElsewhere(5003, 62);
    platform::DataControl::recordsWritten(QStringLiteral("Laskut"), QStringLiteral("Laskunro"),
                                          {platform::Value(5003)});
    EXPECT_EQ(field(w, "Maksut_mk")->text(), "62,00");
    EXPECT_EQ(reference->text(), "Pekka");
    w->Toolbar1_ButtonClick("tallenna");
    const QString said = messages().join("\n");
    EXPECT_FALSE(said.contains("3197")) << said.toStdString();
    EXPECT_EQ(stored("Viitteemme2", 5003), "Pekka");
    EXPECT_EQ(stored("Maksut_mk", 5003), "62");
    EXPECT_EQ(stored("Maksamatta", 5003), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoConnections,
                         ::testing::Values(Engine::SQLite, Engine::MariaDB), [](const auto& info) {
                             return std::string(kx::test::engineName(info.param));
                         });
