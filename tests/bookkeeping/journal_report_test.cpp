// The journal reports on small companies of both editions: the postings in
// date and voucher order with the account names, each Finnish voucher's
// totals and its imbalance, the placeholder rows left out, and the voucher
// window's print criterion (one voucher number) honoured.

#include "chart_fixture.h"
#include "documents/document_support.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class JournalReport : public kx::test::ChartCompany {
  protected:
    QStringList printed(const QString& definition, const QString& selection) {
        const auto document = kx::test::runToPdf(kx::test::dataPath(definition), db, selection, {},
                                                 folder.file(u"journal.pdf"_s));
        EXPECT_GE(document->pageCount(), 1);
        QStringList out;
        for (const kx::platform::report::TabularRow& row : document->rows()) {
            QStringList cells;
            for (const kx::platform::report::TabularCell& cell : row.cells) cells << cell.text;
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(JournalReport, PaivakirjaShowsEachVoucherWithItsTotalsAndImbalance) {
    open(u"KIRJA"_s);
    run(u"INSERT INTO [Määrittelyt] ([Yhtiön nimi]) VALUES ('Testi Oy');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi]) VALUES ('1910', 'Pankki');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi]) VALUES ('3000', 'Myynti');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk], Tyvikoodi) "
        "VALUES (-1, 1, #01/01/2026#, '1910', 'Avaus', 5, '');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk], Tyvikoodi) "
        "VALUES (2, 1, #03/05/2026#, '1910', 'Kassaan', 100, '');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk], Tyvikoodi) "
        "VALUES (2, 2, #03/05/2026#, '3000', 'Myynti', -60, '301');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk], Tyvikoodi) "
        "VALUES (1, 1, #03/02/2026#, '1910', 'Alku', 10, '');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk], Tyvikoodi) "
        "VALUES (1, 2, #03/02/2026#, '3000', 'Alku', -10, '')"_s);
    const QString all = printed(u"reports/Kirjanpito/PVKIR1.RPT"_s, QString()).join(u'\n');
    EXPECT_FALSE(all.contains(u"Avaus"_s));
    EXPECT_LT(all.indexOf(u"Alku"_s), all.indexOf(u"Kassaan"_s));  // date, then voucher order
    EXPECT_TRUE(all.contains(u"Pankki"_s));
    EXPECT_TRUE(all.contains(u"Tosite 2 yhteensä|100,00|60,00|Kirjausero 40,00"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"Tosite 1 yhteensä|10,00|10,00"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"Kirjausero 0"_s));

    const QString one =
        printed(u"reports/Kirjanpito/PVKIR1.RPT"_s, u"{Päiväkirja.Tosite} = 2"_s).join(u'\n');
    EXPECT_TRUE(one.contains(u"Kassaan"_s));
    EXPECT_FALSE(one.contains(u"Alku"_s));
}

TEST_F(JournalReport, JournalPrintsTheEnglishEntriesWithTheirAccountNames) {
    open(u"BOOKK"_s);
    run(u"INSERT INTO company (CompanyName) VALUES ('Test Ltd');\n"
        "INSERT INTO accounts (account, accountname) VALUES ('1200', 'Bank');\n"
        "INSERT INTO accounts (account, accountname) VALUES ('7100', 'Rent');\n"
        "INSERT INTO journal (receipt, [row], transactiondate, account, description, "
        "debit_credit, vatcode) VALUES (1, 1, #02/10/2026#, '7100', 'February rent', 150, '');\n"
        "INSERT INTO journal (receipt, [row], transactiondate, account, description, "
        "debit_credit, vatcode) VALUES (1, 2, #02/10/2026#, '1200', 'February rent', -150, '')"_s);
    const QString all = printed(u"reports/Bookkeeping/Journal1.rpt"_s, QString()).join(u'\n');
    EXPECT_TRUE(all.contains(u"Rent"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"Bank"_s));
    EXPECT_TRUE(all.contains(u"Total|150,00|150,00"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"Difference"_s));
}

}  // namespace
