// The standard pay types a new payroll company starts with: the shipped
// text read as its notes say, every type with an income type of the
// income register's list, one type per benefit and allowance class so the
// year's rates price it, and a company with pay types of its own left as
// it is. And the pension system a new employee starts with.

#include "common/test_support.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "payroll/contributions.h"
#include "payroll/income_types.h"
#include "payroll/inputs/payroll_rates.h"
#include "payroll/inputs/starter_pay_types.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;
namespace in = kx::payroll::inputs;
namespace db = kx::platform::db;

namespace {

class StarterPayTypes : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        path = folder.file(u"Palkat001"_s + db::databaseExtension());
        ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/PALKA" + db::databaseExtension()), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database = db::Database::open(path);
    }
    void TearDown() override {
        database = db::Database();
        kx::core::setUserLocale(std::nullopt);
    }
    QStringList rows(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot); !rs.eof();
             rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << (rs.value(i).isNull() ? u"-"_s : rs.value(i).toText());
            out << cells.join(u'|');
        }
        return out;
    }
    kx::test::TempFolder folder;
    QString path;
    db::Database database;
};

}  // namespace

TEST(ShippedPayTypeText, NotesEmptyAndShortLinesArePassedOver) {
    const auto types = in::readShippedPayTypes(
        u"[Palkanlaskenta palkkalajit]\r\n\r\n[a note; with; seven; fields; as; it; were]\r\n"
        " 100 ; Kuukausipalkka ;RAHAPALKKA;KUUKAUSIPALKKA;;;201 Aikapalkka\r\n"
        "120;Ylityö 50 %;RAHAPALKKA;PROSLISÄ;1,5\r\n"
        ";Ei numeroa;RAHAPALKKA;KIINTEÄ;;;201 Aikapalkka\n"
        "230;Puhelinetu;PUHELINETU;KIINTEÄ;;;330 Puhelinetu"_s);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].nro, u"100"_s);
    EXPECT_EQ(types[0].name, u"Kuukausipalkka"_s);
    EXPECT_EQ(types[0].tulolaji, u"201 Aikapalkka"_s);
    EXPECT_EQ(types[1].verollisuus, u"PUHELINETU"_s);
}

TEST_F(StarterPayTypes, ANewCompanyGetsThemPricedByTheYearsRatesAndOnlyOnce) {
    EXPECT_EQ(in::writeStarterPayTypes(database), 17);
    ASSERT_TRUE(in::writeStarterRates(database, u"Yhtiö 001"_s, QDate(2026, 3, 1)));
    // Each income type is one of the income register's list, word for word.
    for (const QString& type : rows(u"SELECT Tulolaji FROM Palkkalajit"_s))
        EXPECT_EQ(kx::payroll::haeTulolaji(type.left(3)), type);
    // One pay type per rate class, priced at the 2026 rates.
    EXPECT_EQ(rows(u"SELECT Verollisuus, Laskentaperuste FROM Palkkalajit WHERE Verollisuus IN "
                   "('RAVINTOETU', 'PUHELINETU', 'KILOMETRIKORVAUS', 'OSAPÄIVÄRAHA', "
                   "'KOKOPÄIVÄRAHA', 'ATERIAKORVAUS') ORDER BY PalkkalajiNro"_s),
              (QStringList{u"RAVINTOETU|8.8"_s, u"PUHELINETU|20"_s, u"KOKOPÄIVÄRAHA|54"_s,
                           u"OSAPÄIVÄRAHA|25"_s, u"ATERIAKORVAUS|13.5"_s,
                           u"KILOMETRIKORVAUS|0.55"_s}));
    // The words are the calculation's own: each of the lists the window offers.
    for (const QString& row : rows(u"SELECT Verollisuus, Laskentatapa FROM Palkkalajit"_s)) {
        const QStringList words = row.split(u'|');
        EXPECT_TRUE(rows(u"SELECT KoodiTeksti FROM Koodit WHERE KoodiNimi = 'VEROLLISUUS'"_s)
                        .value(0)
                        .split(u"\r\n"_s)
                        .contains(words[0]))
            << row.toStdString();
        EXPECT_TRUE(rows(u"SELECT KoodiTeksti FROM Koodit WHERE KoodiNimi = 'LASKENTATAPA'"_s)
                        .value(0)
                        .split(u"\r\n"_s)
                        .contains(words[1]))
            << row.toStdString();
    }
    // A company with pay types is left as it is.
    EXPECT_EQ(in::writeStarterPayTypes(database), 0);
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Palkkalajit"_s), QStringList{u"17"_s});
}

TEST_F(StarterPayTypes, ATyelEmployersNewEmployeeStartsWithTyel) {
    const struct {
        const char* company;
        std::optional<QString> system;
    } cases[] = {
        {"", std::nullopt},  // no company record yet
        {"INSERT INTO Yhtio (Nimi) VALUES ('Yrittäjä')", std::nullopt},
        {"UPDATE Yhtio SET TELVakuutus = '56-1234567'", u"TYEL"_s},
        {"UPDATE Yhtio SET TELVakuutus = NULL, TyonantTELPros = 24.85", u"TYEL"_s},
        {"UPDATE Yhtio SET TyonantTELPros = 0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        if (*c.company) database.execute(QString::fromUtf8(c.company));
        EXPECT_EQ(kx::payroll::newEmployeePensionSystem(database), c.system);
    }
}
