#pragma once

// A sales ledger with four invoices for the bank-file tables: each case
// reads a file written by hand from the bank's published layout, books it
// through KirjaaViitemaksut with scripted answers, and the table states the
// open amount of every invoice afterwards and the problems the reader
// reported.

#include "common/test_support.h"
#include "invoicing/bankfiles/reference_booking.h"
#include "ledger_fixture.h"

#include <optional>

namespace kx::test {

class BankFileBooking : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        ledger.run(
            "INSERT INTO Viitetapahtumat (Pankkitili, Tiedostonimi, Kirjanpitotili) VALUES "
            "('FI21 1234 5600 0007 85', 'pankki/*.xml', '1910')");
        reset();
    }
    // The four invoices as they stand before any file, no payments, no
    // questions asked.
    void reset() {
        ledger.run("DELETE FROM Maksut");
        ledger.run("DELETE FROM Laskut");
        invoice(1001, "100", "10016", "0");
        invoice(1002, "200", "10029", "0");
        invoice(1003, "50", "10032", "50");  // paid in full earlier
        invoice(1005, "-40", "10058", "0");  // a credit note
        ledger.prompts.clear();
    }
    void invoice(int number, const QString& total, const QString& ref, const QString& paid) {
        ledger.run(QStringLiteral("INSERT INTO Laskut (Laskunro, Pankkiviite, Yht_mk, Maksut_mk, "
                                  "Maksamatta) VALUES (%1, '%2', %3, %4, %3 - %4)")
                       .arg(number)
                       .arg(ref, total, paid));
        // What was paid earlier is a payment of its own, as the invoice's
        // paid total is the sum of its payments.
        if (paid != "0")
            ledger.run(QStringLiteral("INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki) "
                                      "VALUES (%1, #12/01/2023#, %2, '1910')")
                           .arg(number)
                           .arg(paid));
    }
    // "number|open amount" of every invoice.
    QStringList openAmounts() {
        return ledger.column("SELECT Laskunro & '|' & Maksamatta FROM Laskut ORDER BY Laskunro");
    }
    static QStringList problems(const invoicing::bankfiles::LukuTulos& read) {
        QStringList out;
        for (const auto& p : read.ongelmat) out << p.odotettiin;
        return out;
    }
    static QStringList notes(const std::vector<invoicing::bankfiles::Viitemaksu>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.solu(invoicing::bankfiles::sarake::Huomautukset);
        return out;
    }
    // Books the rows: the answer to the other-account question when one is
    // expected, voucher 1, Yes to the summary.
    invoicing::bankfiles::ViitekirjausTulos book(
        std::vector<invoicing::bankfiles::Viitemaksu>& rows,
        std::optional<int> accountAnswer = std::nullopt) {
        if (accountAnswer) ledger.prompts.answer(*accountAnswer);
        ledger.prompts.type(QStringLiteral("1"));
        ledger.prompts.answer(platform::ui::answer::Yes);
        return invoicing::bankfiles::KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"),
                                                       QLocale(QLocale::Finnish, QLocale::Finland));
    }

    Ledger ledger;
};

}  // namespace kx::test
