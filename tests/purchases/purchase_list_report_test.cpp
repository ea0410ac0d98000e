// The purchase invoice list's last line: the invoices counted once each and
// the total of their amounts as their lines print them, whether an invoice
// has account rows or was typed without them.

#include "purchase_fixture.h"

#include "platform/report/report.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class PurchaseList : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
        run(u"INSERT INTO YHTIO (NIMI) VALUES ('Osto Oy')"_s);
        run(u"INSERT INTO OASIAKK (HAKUNRO, NIMI) VALUES (1, 'Kivi & Puu Oy')"_s);
    }

  public:
    void invoice(int nro, const char* amount) {
        run(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, ERAPV, AS_NRO_HAK, LASKU_MK) "
            "VALUES (%1, 'K-%1', #06/01/2026#, #06/15/2026#, 1, %2)"_s.arg(nro)
                .arg(QString::fromLatin1(amount)));
    }
    void accountRow(int nro, int row, const char* vat, const char* amount) {
        run(u"INSERT INTO ORIVIT (LASKU_NRO, RIVI, TILI, NIMIKE, ALV_PROS, ALV, YHTEENSA) "
            "VALUES (%1, %2, 4000, 'Tarvikkeet', 25.5, %3, %4)"_s.arg(nro)
                .arg(row)
                .arg(QString::fromLatin1(vat), QString::fromLatin1(amount)));
    }

  protected:
    // The cells of the report's last band, joined with "|".
    QString lastLine() {
        kx::platform::report::Report r = kx::platform::report::Report::open(
            QStringLiteral(KX_SOURCE_DATA_DIR "/reports/Ostot/OSTOLUETTELO.RPT"));
        kx::platform::report::RunContext c;
        c.db = db;
        c.locale = QLocale(QLocale::Finnish, QLocale::Finland);
        c.printDate = QDate(2026, 7, 3);
        const auto document = kx::platform::report::run(r, c);
        if (document->rows().empty()) return {};
        QStringList cells;
        for (const auto& cell : document->rows().back().cells) cells << cell.text;
        return cells.join(u'|');
    }
};

TEST_F(PurchaseList, TheTotalCountsEveryInvoiceOnceWithOrWithoutAccountRows) {
    const struct {
        const char* what;
        std::function<void(PurchaseList&)> data;
        QString last;
    } cases[] = {
        {"two invoices typed without account rows",
         [](PurchaseList& t) {
             t.invoice(1, "1240.50");
             t.invoice(2, "86.80");
         },
         u"Ostolaskuja 2|0,00|1\u00a0327,30"_s},
        {"an invoice split over two account rows and one without",
         [](PurchaseList& t) {
             t.invoice(1, "251.00");
             t.accountRow(1, 1, "25.50", "125.50");
             t.accountRow(1, 2, "25.50", "125.50");
             t.invoice(2, "86.80");
         },
         u"Ostolaskuja 2|51,00|337,80"_s},
        {"every invoice booked on its rows",
         [](PurchaseList& t) {
             t.invoice(1, "125.50");
             t.accountRow(1, 1, "25.50", "125.50");
         },
         u"Ostolaskuja 1|25,50|125,50"_s},
        // The total added the rows of an invoice with rows and the sum of
        // one without: an invoice whose rows left a booking difference was
        // counted by its rows, not by the sum its line prints.
        {"an invoice whose rows do not sum to its amount",
         [](PurchaseList& t) {
             t.invoice(1, "260.00");
             t.accountRow(1, 1, "25.50", "125.50");
             t.accountRow(1, 2, "25.50", "125.50");
             t.invoice(2, "86.80");
         },
         u"Ostolaskuja 2|51,00|346,80"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"DELETE FROM ORIVIT"_s);
        run(u"DELETE FROM OSTOLASK"_s);
        c.data(*this);
        EXPECT_EQ(lastLine(), c.last);
    }
}

}  // namespace
