// The postings from the sister programs' databases without the windows: the
// sister database found by company name, and the proposed rows of each
// material — grouping, the debit and credit side of each row, the counter
// rows, the VAT rows by era and rate, and the messages.

#include "bookkeeping/postings/posting_builder.h"
#include "postings_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
using kx::platform::Money;

namespace {

class SisterLookup : public kx::test::ChartCompany {
  protected:
    kx::test::SisterFolders sisters{folder};
    QString myynti() const { return folder.path() + u"MYYNTI"_s; }
};

TEST_F(SisterLookup, FindsTheCompanysDatabaseByName) {
    struct Case {
        const char* what;
        QList<std::pair<QString, std::optional<QString>>> files;  // name, company (none: no row)
        QString company;
        QString found;
    };
    const Case cases[] = {
        {"letter case does not matter", {{u"LASKU01.mdb"_s, u"demo oy"_s}}, u"Demo Oy"_s,
         u"LASKU01.mdb"_s},
        {"a trailing blank does", {{u"LASKU01.mdb"_s, u"Demo Oy "_s}}, u"Demo Oy"_s, QString()},
        {"the first of two by name",
         {{u"LASKU02.mdb"_s, u"Demo Oy"_s}, {u"LASKU01.mdb"_s, u"DEMO OY"_s}}, u"Demo Oy"_s,
         u"LASKU01.mdb"_s},
        {"a file name in another case", {{u"lasku_b.MDB"_s, u"Demo Oy"_s}}, u"Demo Oy"_s,
         u"lasku_b.MDB"_s},
        {"no company row is passed over",
         {{u"LASKU01.mdb"_s, std::nullopt}, {u"LASKU02.mdb"_s, u"Demo Oy"_s}}, u"Demo Oy"_s,
         u"LASKU02.mdb"_s},
        {"another prefix is not a candidate", {{u"OSTOT01.mdb"_s, u"Demo Oy"_s}}, u"Demo Oy"_s,
         QString()},
        {"an empty name matches an empty Nimi", {{u"LASKU01.mdb"_s, QString()}}, QString(),
         u"LASKU01.mdb"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : QDir(myynti()).entryList(QDir::Files)) QDir(myynti()).remove(f);
        for (const auto& [file, company] : c.files) sisters.add(u"LASKU"_s, u"MYYNTI"_s, file, company);
        EXPECT_EQ(bk::EtsiTietokanta(myynti(), u"LASKU"_s, c.company), c.found);
    }
}

TEST_F(SisterLookup, AnUnreadableCandidateIsNamed) {
    QFile bad(sisters.path(u"MYYNTI"_s, u"LASKU00.mdb"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all");
    bad.close();
    sisters.add(u"LASKU"_s, u"MYYNTI"_s, u"LASKU01.mdb"_s, u"Demo Oy"_s);
    try {
        bk::EtsiTietokanta(myynti(), u"LASKU"_s, u"Demo Oy"_s);
        ADD_FAILURE() << "no failure";
    } catch (const bk::SisterDatabaseError& e) {
        EXPECT_EQ(e.path, bad.fileName());
    }
}

TEST_F(SisterLookup, TheSisterFolderIsTheWorkingFoldersNeighbour) {
    EXPECT_EQ(bk::sisterFolder(u"/data/KIRJA"_s, u"MYYNTI"_s), u"/data/MYYNTI"_s);
    EXPECT_EQ(bk::sisterFolder(u"/data/KIRJA/"_s, u"OSTOT"_s), u"/data/OSTOT"_s);
    EXPECT_EQ(bk::sisterFolder(u"KIRJA"_s, u"PALKAT"_s), u"PALKAT"_s);
    ASSERT_NE(bk::postingMaterial(u"OMaksutiedosto"_s), nullptr);
    EXPECT_EQ(bk::postingMaterial(u"OMaksutiedosto"_s)->dateLabel, u"Maksut.Maksupv"_s);
    EXPECT_EQ(bk::postingMaterial(u"omaksutiedosto"_s), nullptr);  // keys are exact
}

// ---- the proposals --------------------------------------------------------------

class Proposals : public SisterLookup {
  protected:
    void SetUp() override {
        SisterLookup::SetUp();
        sales = sisters.add(u"LASKU"_s, u"MYYNTI"_s, u"LASKU01.mdb"_s, u"Demo Oy"_s, u"1700"_s);
        purchases = sisters.add(u"OSTOT"_s, u"OSTOT"_s, u"OSTOT01.mdb"_s, u"Demo Oy"_s);
        vat.MyyntiAlvTili = u"2939"_s;
        vat.MyyntiAlvTili2 = u"2938"_s;
        vat.OstoAlvTili2 = u"1764"_s;
    }
    // Invoice number, delivery date, then rows {VAT %, net, VAT, gross, account, cost centre}.
    struct Line {
        double rate;
        int net, vat, gross;
        const char* account;
        const char* centre;
    };
    void invoice(int number, QDate delivered, std::initializer_list<Line> lines) {
        sales.execute(u"INSERT INTO Laskut (Laskunro, Toimituspv) VALUES (?, ?)"_s, {number, delivered});
        int row = 0;
        for (const Line& l : lines)
            sales.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Alv_pros, Al_veroton, Alv_mk, "
                          "Yht_mk, TILI, [AUTO]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                          {number, ++row, l.rate, Money::fromUnits(l.net), Money::fromUnits(l.vat),
                           Money::fromUnits(l.gross), QString::fromLatin1(l.account),
                           QString::fromLatin1(l.centre)});
    }
    void bill(int number, QDate delivered, int payables, std::initializer_list<Line> lines) {
        purchases.execute(u"INSERT INTO OSTOLASK (NRO, TOIMITUSPV, OSTOV_TILI) VALUES (?, ?, ?)"_s,
                          {number, delivered, payables});
        int row = 0;
        for (const Line& l : lines)
            purchases.execute(u"INSERT INTO ORIVIT (LASKU_NRO, RIVI, TILI, KP, ALV_PROS, ALV, "
                              "KIRJAUS_MK, YHTEENSA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                              {number, ++row, QString::fromLatin1(l.account).toInt(),
                               QString::fromLatin1(l.centre), l.rate, Money::fromUnits(l.vat),
                               Money::fromUnits(l.net), Money::fromUnits(l.gross)});
    }
    bk::PostingProposal build(const QString& key, QDate from, QDate to, bool withVat = false,
                              QDate voucherDate = {}) {
        bk::PostingRequest r;
        r.material = bk::postingMaterial(key);
        r.range = kx::test::dateRange(r.material->dateScript.mid(11), from, to);
        r.voucherDate = (voucherDate.isValid() ? voucherDate : to).toString(u"d.M.yyyy"_s);
        r.receivablesAccount = u"1700"_s;
        r.withVat = withVat;
        r.vat = vat;
        r.accountName = [](const QString& a) {
            static const QMap<QString, QString> chart = {
                {u"1700"_s, u"Myyntisaamiset"_s}, {u"1910"_s, u"Pankki"_s},
                {u"2871"_s, u"Ostovelat"_s},      {u"2872"_s, u"Ostovelat 2"_s},
                {u"3000"_s, u"Myynti"_s},         {u"4000"_s, u"Ostot"_s},
                {u"2939"_s, u"Alv-velka"_s},      {u"2938"_s, u"Alv-velka 14"_s},
                {u"1764"_s, u"Alv-saaminen 14"_s}};
            return chart.value(a);
        };
        bk::PostingProposal p = bk::buildPosting(key.startsWith(u'O') ? purchases : sales, r);
        for (const bk::VoucherRow& row : p.rows) {
            EXPECT_EQ(row[bk::VcDate], r.voucherDate);
            EXPECT_EQ(row[bk::VcType], r.material->voucherType);
        }
        return p;
    }
    // Each row as "account|name|centre|code|debit|credit".
    static QStringList shown(const bk::PostingProposal& p) {
        QStringList out;
        for (const bk::VoucherRow& r : p.rows)
            out << QStringList{r[bk::VcAccount], r[bk::VcDescription], r[bk::VcCostCentre],
                               r[bk::VcCode], r[bk::VcDebit], r[bk::VcCredit]}
                       .join(u'|');
        return out;
    }
    kx::platform::db::Database sales, purchases;
    bk::VatAccounts vat;
    const QDate march1{2026, 3, 1}, march31{2026, 3, 31};
};

TEST_F(Proposals, SalesAreGroupedByRateAccountAndCentre) {
    invoice(1, {2026, 3, 10}, {{24, 100, 24, 124, "3000", "K1"}, {14, 100, 14, 114, "3000", "K1"}});
    invoice(2, {2026, 3, 31}, {{24, 50, 12, 62, "3000", "K1"}});
    invoice(3, {2026, 4, 1}, {{24, 900, 216, 1116, "3000", "K1"}});  // after the range
    invoice(4, {2026, 3, 5}, {{0, 10, 0, 0, "3000", "K2"}});         // gross 0, net not
    invoice(5, {2026, 3, 6}, {{0, 0, 0, 0, "3010", ""}});            // all three 0: not listed
    const bk::PostingProposal p = build(u"Myyntitiedosto"_s, march1, march31);
    EXPECT_EQ(shown(p), (QStringList{u"3000|Myynti|K2|||0,00"_s, u"3000|Myynti|K1|||114,00"_s,
                                     u"3000|Myynti|K1|||186,00"_s,
                                     u"1700|Myyntisaamiset|||300,00|"_s}));
    EXPECT_TRUE(p.messages.isEmpty());
}

TEST_F(Proposals, CreditNotesTurnTheSides) {
    invoice(1, {2026, 3, 10}, {{24, -100, -24, -124, "3000", ""}});
    invoice(2, {2026, 3, 11}, {{24, -100, -24, -124, "3999", ""}, {24, -1, 0, -1, "", ""}});
    const bk::PostingProposal p = build(u"Myyntitiedosto"_s, march1, march31);
    EXPECT_EQ(shown(p), (QStringList{u"||||1,00|"_s, u"3000|Myynti|||124,00|"_s,
                                     u"3999||||124,00|"_s, u"1700|Myyntisaamiset||||249,00"_s}));
    // Two rows without a chart account: the message once.
    EXPECT_EQ(p.messages, QStringList{u"Tilinumero puuttuu tai tiliä ei löydy."_s});
}

TEST_F(Proposals, PurchasesGiveOneCounterRowPerPayablesAccount) {
    bill(1, {2026, 3, 2}, 2871, {{24, 100, 24, 124, "4000", "K1"}});
    bill(2, {2026, 3, 3}, 2872, {{24, 100, 24, 124, "4000", "K1"}});
    bill(3, {2026, 3, 4}, 2999, {{24, 10, 0, 10, "4000", ""}});  // payables outside the chart
    const bk::PostingProposal p = build(u"Ostotiedosto"_s, march1, march31);
    EXPECT_EQ(shown(p), (QStringList{u"4000|Ostot|K1||124,00|"_s, u"4000|Ostot|K1||124,00|"_s,
                                     u"4000|Ostot|||10,00|"_s,
                                     u"2871|Ostovelat||||124,00"_s, u"2872|Ostovelat 2||||124,00"_s,
                                     u"2999|||||10,00"_s}));
    EXPECT_EQ(p.messages, QStringList{u"Vastatili puuttuu tai tiliä ei löydy."_s});
}

TEST_F(Proposals, PaymentsPostBankRowsAndTheirCounterRows) {
    sales.execute(u"INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki) VALUES "
                  "(1, #03/05/2026#, 100, '1910')"_s);
    sales.execute(u"INSERT INTO Maksut (Lasku_nro, Maksupv, Maksut_mk, Pankki) VALUES "
                  "(2, #03/06/2026#, 24.50, '1910')"_s);
    bk::PostingProposal p = build(u"MMaksutiedosto"_s, march1, march31);
    EXPECT_EQ(shown(p), (QStringList{u"1910|Pankki|||124,50|"_s, u"1700|Myyntisaamiset||||124,50"_s}));

    bill(7, {2026, 2, 1}, 2871, {{24, 100, 24, 124, "4000", ""}});
    purchases.execute(u"INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK, PANKKI) VALUES "
                      "(7, #03/05/2026#, 124, '1910')"_s);
    purchases.execute(u"INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK, PANKKI) VALUES "
                      "(99, #03/06/2026#, 6, '1910')"_s);  // an invoice missing from OSTOLASK
    p = build(u"OMaksutiedosto"_s, march1, march31);
    // The bank row counts the missing invoice's payment, the counter row does not.
    EXPECT_EQ(shown(p), (QStringList{u"1910|Pankki||||130,00"_s, u"2871|Ostovelat|||124,00|"_s}));
}

TEST_F(Proposals, NoRowsInTheRange) {
    invoice(1, {2026, 4, 10}, {{24, 100, 24, 124, "3000", ""}});
    EXPECT_TRUE(build(u"Myyntitiedosto"_s, march1, march31).noRows);
    EXPECT_TRUE(build(u"OMaksutiedosto"_s, march1, march31).noRows);
}

TEST_F(Proposals, VatBandsByEraAndRate) {
    struct Case {
        int year;
        double rate;
        bool purchases;
        QString code, account;
    };
    const Case cases[] = {
        {2013, 24, false, u"301"_s, u"2939"_s},  {2013, 29, false, u"301"_s, u"2939"_s},
        {2013, 14, false, u"302"_s, u"2938"_s},  {2013, 21.5, false, {}, {}},
        {2013, 11.5, false, {}, {}},             {2013, 30, false, {}, {}},
        {2013, 10, false, u"303"_s, QString()},  {2009, 22, false, u"201"_s, u"2939"_s},
        {2009, 24, false, {}, {}},               {2009, 17, false, u"202"_s, u"2938"_s},
        {2009, 12, false, u"202"_s, u"2938"_s},  {2009, 8, false, u"203"_s, QString()},
        {2015, 14, true, u"307"_s, u"1764"_s},   {2009, 22, true, u"206"_s, QString()},
        {2013, 7, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " " << c.rate << (c.purchases ? " purchases" : ""));
        const bk::VatBand b = bk::vatBandOf(c.year, Money::fromReal(c.rate), c.purchases, vat);
        EXPECT_EQ(b.code, c.code);
        EXPECT_EQ(b.account, c.account);
    }
}

TEST_F(Proposals, VatRowsFollowTheirAccountRows) {
    invoice(1, {2013, 3, 10}, {{24, 100, 24, 124, "3000", ""}});
    invoice(2, {2013, 3, 11}, {{21.5, 200, 43, 243, "3000", ""}, {0, 50, 0, 50, "3000", ""}});
    const QDate from{2013, 3, 1}, to{2013, 3, 31};
    const bk::PostingProposal p = build(u"Myyntitiedosto"_s, from, to, true);
    EXPECT_EQ(shown(p), (QStringList{u"3000|Myynti||||50,00"_s, u"3000|Myynti||||200,00"_s,
                                     u"|||||43,00"_s, u"3000|Myynti||||100,00"_s,
                                     u"2939|Alv-velka||301||24,00"_s,
                                     u"1700|Myyntisaamiset|||417,00|"_s}));
    // The row without a VAT account is named: the save would drop it.
    EXPECT_EQ(p.messages, QStringList{u"Alv-tili puuttuu tai tiliä ei löydy (alv 21,5 %)."_s});

    bill(1, {2015, 5, 2}, 2871, {{14, 100, 14, 114, "4000", ""}});
    const bk::PostingProposal q = build(u"Ostotiedosto"_s, {2015, 5, 1}, {2015, 5, 31}, true);
    EXPECT_EQ(shown(q), (QStringList{u"4000|Ostot|||100,00|"_s, u"1764|Alv-saaminen 14||307|14,00|"_s,
                                     u"2871|Ostovelat||||114,00"_s}));
    EXPECT_TRUE(q.messages.isEmpty());
}

}  // namespace
