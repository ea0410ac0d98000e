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
        return printed(definition, selection, {});
    }
    QStringList printed(const QString& definition, const QString& selection,
                        const QStringList& formulas) {
        const auto document = kx::test::runToPdf(kx::test::dataPath(definition), db, selection,
                                                 formulas, folder.file(u"journal.pdf"_s));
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

// The journal printed by voucher number: a voucher re-dated to the last day
// of the year stood between those of earlier days, though the books keep the
// journal in date order. Its heading named no period either. Each voucher
// now stands among those of its date, and the heading names the criteria's
// dates, or the financial year when none were given.
TEST_F(JournalReport, PaivakirjaIsInDateOrderAndNamesItsPeriod) {
    open(u"KIRJA"_s);
    run(u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) "
        "VALUES ('Testi Oy', #01/01/2026#, #12/31/2026#);\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi]) VALUES ('1910', 'Pankki');\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi]) VALUES ('3000', 'Myynti');\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (40, 1, #12/21/2026#, '1910', 'Joulukuun myynti', 50);\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (40, 2, #12/21/2026#, '3000', 'Joulukuun myynti', -50);\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (41, 1, #12/31/2026#, '1910', 'Siirretty vuoden loppuun', 20);\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (41, 2, #12/31/2026#, '3000', 'Siirretty vuoden loppuun', -20);\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (42, 1, #12/22/2026#, '1910', 'Kassaan', 30);\n"
        "INSERT INTO Päiväkirja (Tosite, Rivi, Päiväys, Tili, Selite, [Vienti mk]) "
        "VALUES (42, 2, #12/22/2026#, '3000', 'Kassaan', -30)"_s);
    const struct {
        const char* name;
        QStringList formulas;
        const char* period;
    } cases[] = {
        {"no criteria", {}, "1.1.2026 - 31.12.2026"},
        {"the criteria's dates",
         {u"Rajaus11=Date(2026,12,1)"_s, u"Rajaus12=Date(2026,12,31)"_s},
         "1.12.2026 - 31.12.2026"},
        {"one day", {u"Rajaus11=Date(2026,12,21)"_s}, "21.12.2026 - 21.12.2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString all =
            printed(u"reports/Kirjanpito/PVKIR1.RPT"_s, QString(), c.formulas).join(u'\n');
        // The heading as the printed page shows it.
        const QString page = kx::test::pdfText(folder.file(u"journal.pdf"_s));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.period))) << page.toStdString();
        const qsizetype first = all.indexOf(u"Tosite 40 yhteensä"_s);
        const qsizetype second = all.indexOf(u"Tosite 42 yhteensä"_s);
        const qsizetype last = all.indexOf(u"Tosite 41 yhteensä"_s);
        EXPECT_GE(first, 0) << all.toStdString();
        EXPECT_LT(first, second) << all.toStdString();
        EXPECT_LT(second, last) << all.toStdString();
        EXPECT_LT(all.indexOf(u"Kassaan"_s), all.indexOf(u"Siirretty vuoden loppuun"_s));
    }
}

TEST_F(JournalReport, JournalPrintsTheEnglishEntriesWithTheirAccountNames) {
    open(u"BOOKK"_s);
    run(u"INSERT INTO company (CompanyName, AccPeriod1, AccPeriod2) "
        "VALUES ('Test Ltd', #01/01/2026#, #12/31/2026#);\n"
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
    // The heading named no period: it names the accounting period when the
    // criteria give none, in the dates' short form, as the rows print them.
    const QString page = kx::test::pdfText(folder.file(u"journal.pdf"_s));
    EXPECT_TRUE(all.contains(u"10.2.2026|"_s)) << all.toStdString();
    EXPECT_TRUE(page.contains(u"1.1.2026 - 31.12.2026"_s)) << page.toStdString();
}

}  // namespace
