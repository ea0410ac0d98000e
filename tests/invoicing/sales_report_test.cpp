// The shipped sales report runs through the report engine with the formulas
// and the selection of the billing-data window's three print buttons.

#include "common/test_support.h"
#include "invoicing/contracts/billing_grid.h"
#include "platform/db/database.h"
#include "platform/db/schema_script.h"
#include "platform/report/report.h"
#include "platform/report_test_support.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace kx::platform;

namespace {

using kx::test::bandTexts;

TEST(SalesReportDefinition, SumsByMonthSellerAndCustomer) {
    kx::test::TempFolder folder;
    db::Database db = db::Database::create(folder.file("sales.mdb"));
    const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
    db::runJetScript(db, QString::fromUtf8(kx::test::readFileBytes(schemas.filePath("SOPIM.sql"))),
                     "SOPIM.sql", schemas.path());
    for (const char* sql : {
             "INSERT INTO Asiakk (Asiakasnum, Nimi, Myyja) VALUES (1, 'Alfa Oy', 'PEKKA')",
             "INSERT INTO Asiakk (Asiakasnum, Nimi, Myyja) VALUES (2, 'Beeta Oy', 'LIISA')",
             "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi) VALUES (1001, 1, "
             "#03/05/2024#, 'TOIMITUS')",
             "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi) VALUES (1002, 2, "
             "#03/20/2024#, 'TOIMITUS')",
             "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi) VALUES (1003, 1, "
             "#04/02/2024#, 'TOIMITUS')",
             "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi) VALUES (1004, 1, "
             "#12/30/2023#, 'TOIMITUS')",
             "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi) VALUES (1005, 1, "
             "#04/03/2024#, 'HYVITYS')",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1001, 1, 'V-12', 1, 10, 10)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1001, 2, 'R1', 2, 2.5, 5)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1001, 3, 'X', 1, 99, 99)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1002, 1, 'V-12', 1, 20, 20)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1003, 1, 'V-12', 1, 7, 7)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1004, 1, 'V-12', 1, 50, 50)",
             "INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Maara, Yks_hinta, Al_veroton) "
             "VALUES (1005, 1, 'V-12', 1, 50, 50)",
         })
        db.execute(QString::fromUtf8(sql));
    const QString path =
        QStringLiteral(KX_SOURCE_DATA_DIR "/reports/Myynti/asiakkaat_sopimustilanne_kaikki_vx.rpt");
    auto runAt = [&](int level) {
        report::Report r = report::Report::open(path);
        const QStringList values = kx::invoicing::salesReportFormulas(QDate(2024, 3, 15), level);
        for (report::Formula& f : r.formulas())
            for (const QString& v : values)
                if (u"{@"_qs + v.section(u'=', 0, 0) + u"}"_qs == f.name())
                    f.setText(v.section(u'=', 1));
        r.setSelection(kx::invoicing::salesReportSelection());
        report::RunContext c;
        c.db = db;
        c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
        c.printDate = QDate(2025, 3, 14);
        return bandTexts(*report::run(r, c));
    };
    const QStringList months = runAt(1);
    EXPECT_TRUE(months.contains("3/2024|35,00|4,00")) << months.join("\n").toStdString();
    EXPECT_TRUE(months.contains("4/2024|7,00|1,00")) << months.join("\n").toStdString();
    EXPECT_TRUE(months.contains("Yhteensä|42,00")) << months.join("\n").toStdString();
    EXPECT_FALSE(months.join("\n").contains("Myyjä")) << months.join("\n").toStdString();
    const QStringList customers = runAt(3);
    const QString text = customers.join("\n");
    EXPECT_TRUE(customers.contains("1|Alfa Oy")) << text.toStdString();
    EXPECT_TRUE(customers.contains("Myyjä|PEKKA")) << text.toStdString();
    EXPECT_TRUE(customers.contains("3/2024|15,00|3,00")) << text.toStdString();
    EXPECT_TRUE(customers.contains("Asiakas yhteensä|22,00")) << text.toStdString();
    EXPECT_TRUE(customers.contains("Yhteensä|42,00")) << text.toStdString();
}

}  // namespace
