#pragma once

// A small bookkeeping company for the company and period tests: the Finnish
// starter with a five-account chart (bank, previous periods' result "E",
// the period's result "T", sales and expenses) and a company record, copied
// under a company file name into the test's working folder.

#include "chart_fixture.h"

#include <QCryptographicHash>

namespace kx::test {

class CompanyFolder : public ChartCompany {
  public:
    static constexpr const char* kChart =
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Pääryhmä) VALUES ('1910', 'Pankki', '1', 1000, 0, 0, 1000, '0', '1');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Pääryhmä) VALUES ('2250', 'Edellisten voitto', '1', -500, 0, 0, -500, "
        "'E', '2');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Pääryhmä) VALUES ('2370', 'Tilikauden voitto', '1', 0, 0, 0, 0, 'T', "
        "'2');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Pääryhmä) VALUES ('3000', 'Myynti', '2', 0, 0, 0, 0, '0', '3');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, "
        "Saldo, Käyttökoodi, Pääryhmä) VALUES ('4000', 'Kulut', '2', 0, 0, 0, 0, '0', '3')";

    // A company file with the chart and a record of the year; returns it open.
    platform::db::Database company(const QString& file, const QString& name, int year,
                                   bool current = false) {
        platform::db::Database d = make(QStringLiteral("KIRJA"), file, current);
        run(d, QString::fromUtf8(kChart));
        d.execute(QStringLiteral("INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Kausi (Vuosi)], "
                                 "[Tilivuoden alkupv], [Tilivuoden päättpv]) VALUES (?, ?, ?, ?)"),
                  {name.isEmpty() ? platform::Value() : platform::Value(name),
                   QString::number(year), QDate(year, 1, 1), QDate(year, 12, 31)});
        return d;
    }
    // One journal entry.
    static void entry(platform::db::Database& d, int voucher, int row, const QString& account,
                      double amount, const QString& date = QStringLiteral("2024-03-15")) {
        d.execute(QStringLiteral("INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, [Vienti mk]) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {voucher, row,
                   date.isEmpty() ? platform::Value() : platform::Value(QDate::fromString(date, Qt::ISODate)),
                   account, platform::Money::fromReal(amount)});
    }
    QString totals(platform::db::Database& d, const QString& account) {
        return rows(d, QStringLiteral("SELECT Avaussaldo, Debet, Kredit, Saldo FROM Tilit WHERE "
                                      "Tilinumero = '") +
                           account + QStringLiteral("'"))
            .value(0);
    }
};

}  // namespace kx::test
