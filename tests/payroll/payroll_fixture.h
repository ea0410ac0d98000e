#pragma once

// An empty payroll company for one test: the PALKA template copied into a
// fresh folder, with the test's own company rates, employees and pay types.

#include "common/test_support.h"
#include "payroll/pay_types.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

namespace kx::test {

inline platform::Money eur(const char* text) {
    return *platform::Money::parse(QString::fromLatin1(text));
}

class PayrollCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString source = dataPath("templates/PALKA" + platform::db::databaseExtension());
        path = folder.file("Palkat001" + platform::db::databaseExtension());
        ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = platform::db::Database::open(path);
        run("INSERT INTO Yhtio (Nimi, SotuMaksuPros, TelPros, TelPros53, TyottVakuutuspros, "
            "TELRaja) "
            "VALUES ('Palkka Oy', 1.87, 7.15, 8.65, 1.5, 60)");
        const char* types[][4] = {{"1", "Kuukausipalkka", "RAHAPALKKA", "KUUKAUSIPALKKA"},
                                  {"2", "Lomaraha", "RAHAPALKKA", "LOMARAHA"},
                                  {"3", "Puhelinetu", "PUHELINETU", "VEROTON LUONTOISETU"},
                                  {"4", "Kela-päiväraha", "SAATU PÄIVÄRAHA", "KIINTEÄ"},
                                  {"5", "Ei merkintää", "", "KIINTEÄ"},
                                  {"6", "Pienet kirjaimet", "rahapalkka", "KIINTEÄ"},
                                  {"7", "Asuntoetu", "ASUNTOETU", "KIINTEÄ"},
                                  {"8", "Muu veroton", "MUU VEROTON", "KIINTEÄ"},
                                  {"9", "Kilometrikorvaus", "KILOMETRIKORVAUS", "KIINTEÄ"}};
        for (const auto& t : types)
            db.execute(
                "INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa) "
                "VALUES (?, ?, ?, ?)",
                {platform::Value(t[0]), platform::Value(t[1]), platform::Value(t[2]),
                 platform::Value(t[3])});
    }
    void TearDown() override { db = platform::db::Database(); }

    void run(const QString& sql) { db.execute(sql); }
    void employee(int id, const QString& sotu, const QString& extraColumns = {},
                  const QString& extraValues = {}) {
        run(QStringLiteral("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu%3) VALUES (%1, 'Tekijä "
                           "%1', '%2'%4)")
                .arg(id)
                .arg(sotu, extraColumns.isEmpty() ? QString() : ", " + extraColumns,
                     extraValues.isEmpty() ? QString() : ", " + extraValues));
    }
    // A pay already stored in the period.
    void storedPay(int henkilo, const char* date, const char* verollinen, int days,
                   const char* withheld) {
        run(QStringLiteral("INSERT INTO Palkat (HenkiloId, Maksupv, Verollinen, Veropaivia, "
                           "Ennakonpidatys, VahEnnenEnnPid) VALUES (%1, #%2#, %3, %4, %5, 0)")
                .arg(henkilo)
                .arg(QString::fromLatin1(date), QString::fromLatin1(verollinen))
                .arg(days)
                .arg(QString::fromLatin1(withheld)));
    }
    // Every field of a stored pay as one text, to compare whole rows.
    QString payRow(std::int64_t id) {
        platform::db::Recordset rs =
            db.openRecordset("SELECT * FROM Palkat WHERE PalkkaId = ?",
                             platform::db::RecordsetType::Snapshot, {platform::Value(id)});
        if (rs.eof()) return {};
        QStringList parts;
        for (int i = 0; i < rs.fieldCount(); ++i) parts << rs.value(i).toText();
        return parts.join(u'|');
    }

  public:
    static payroll::PayInput pay(std::int64_t henkilo, QDate date, const QString& method,
                                 const QString& system = "TYEL") {
        payroll::PayInput in;
        in.henkiloId = henkilo;
        in.maksupv = date;
        in.veromuoto = method;
        in.elmPerinta = system;
        in.sotuMaksuPros = eur("1.87");
        return in;
    }

  protected:
    TempFolder folder;
    platform::db::Database db;
    QString path;
};

}  // namespace kx::test
