// The end-of-road check itself, on companies broken on purpose the ways a
// road could leave them: each fault is named, and a whole company gives none.

#include "common/test_support.h"
#include "core/context.h"
#include "invariants.h"
#include "shell/shell_fixture.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

class RoadInvariants : public kx::test::ShellTest {
  protected:
    // A company of the kind from its template, the statements run on it, the
    // kind and the company made current as a road leaves them.
    QString companyWith(const QString& kind, const QString& templateFile,
                        std::initializer_list<const char*> statements) {
        const QString path = workingFolder(kind) + u"company.mdb"_s;
        EXPECT_TRUE(QFile::copy(kx::test::dataPath(templateFile), path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            auto db = kx::platform::db::Database::open(path);
            for (const char* sql : statements) db.execute(QString::fromUtf8(sql));
        }
        kx::core::TietokantaPolku = path;
        kx::core::OhjelmaKoodi = kind;
        return path;
    }
    QString faults() { return kx::test::roadInvariantFaults(prompts()).join(u"\n"_s); }
};

TEST_F(RoadInvariants, AWholeSalesCompanyGivesNone) {
    companyWith(u"LASKU"_s, u"templates/LASKU.mdb"_s,
                {"INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Aalto Oy')",
                 "INSERT INTO Laskut (Laskunro, As_nro, Pankkiviite, ALV_netto, Alv_mk, Yht_mk, "
                 "Maksut_mk, Maksamatta) VALUES (1001, 1, '10016', 100, 25.5, 125.5, 20, 105.5)",
                 "INSERT INTO Ajorivit (Lasku_nro, Rivi, Al_veroton, Alv_mk, Yht_mk) VALUES "
                 "(1001, 1, 100, 25.5, 125.5)",
                 "INSERT INTO Maksut (Lasku_nro, Maksut_mk, Pankkitunnus) VALUES (1001, 20, "
                 "'FI21|A1|10016|+')"});
    EXPECT_EQ(faults(), QString());
}

TEST_F(RoadInvariants, EachFaultOfTheLedgerIsNamed) {
    companyWith(
        u"LASKU"_s, u"templates/LASKU.mdb"_s,
        {"INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (1, 'Aalto Oy')",
         "INSERT INTO Asiakk (Asiakasnum) VALUES (2)",
         // A header whose total is not its rows', open amount not its total less payments.
         "INSERT INTO Laskut (Laskunro, As_nro, Pankkiviite, ALV_netto, Alv_mk, Yht_mk, "
         "Maksut_mk, Maksamatta) VALUES (1001, 1, '10016', 100, 25.5, 150, 0, 125.5)",
         "INSERT INTO Ajorivit (Lasku_nro, Rivi, Al_veroton, Alv_mk, Yht_mk) VALUES "
         "(1001, 1, 100, 25.5, 125.5)",
         // An open invoice with the first one's reference and a customer nobody has.
         "INSERT INTO Laskut (Laskunro, As_nro, Pankkiviite, ALV_netto, Alv_mk, Yht_mk, "
         "Maksut_mk, Maksamatta) VALUES (1002, 9, '10016', 0, 0, 0, 10, -10)",
         // One bank payment booked twice.
         "INSERT INTO Maksut (Lasku_nro, Maksut_mk, Pankkitunnus) VALUES (1002, 5, 'A1')",
         "INSERT INTO Maksut (Lasku_nro, Maksut_mk, Pankkitunnus) VALUES (1002, 5, 'A1')"});
    const QString found = faults();
    for (const char* fault :
         {"Laskut 1001 Yht_mk against its rows: 150.00 <> 125.50",
          "Laskut 1001 Maksamatta against total less payments: 125.50 <> 150.00",
          "Laskut 1002 has no customer of its number \"9\"",
          "open invoices share the bank reference 10016 x2",
          "a bank file's payment booked more than once: A1 x2", "Asiakk: 1 without a name",
          "the program's own check: Laskun 1001"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(fault))) << fault << "\n in \n"
                                                              << found.toStdString();
}

TEST_F(RoadInvariants, AnUnbalancedVoucherAndTotalsApartFromTheJournalAreNamed) {
    companyWith(u"KIRJA"_s, u"templates/KIRJA/MALLI001.MDB"_s,
                {"INSERT INTO [Päiväkirja] (Rivi, Tosite, [Päiväys], Tili, [Vienti mk]) VALUES "
                 "(1, 1, #1/2/2026#, '1910', 100)",
                 "INSERT INTO [Päiväkirja] (Rivi, Tosite, [Päiväys], Tili, [Vienti mk]) VALUES "
                 "(2, 1, #1/2/2026#, '3000', -90)"});
    const QString found = faults();
    for (const char* fault : {"voucher 1 sum of its rows: 10.00 <> 0.00",
                              "accounts whose totals do not follow the journal",
                              "the journal does not balance"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(fault))) << fault << "\n in \n"
                                                              << found.toStdString();
}

}  // namespace
