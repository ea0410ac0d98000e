#pragma once

// A payroll company with the pay types of every class the employer's
// returns read, a company row and helpers that add earners, pays and pay
// rows with bound values.

#include "filings/efiling_fixture.h"
#include "platform/money.h"

#include <QDate>

namespace kx::test {

inline const QString kEmployerId = QStringLiteral("1234567-1");

class EmployerCompany : public EfilingCompany {
  protected:
    void SetUp() override {
        EfilingCompany::SetUp();
        const char* classes[] = {"RAHAPALKKA",       "VAPAA AUTOETU", "AUTON KÄYTTÖETU",
                                 "KILOMETRIKORVAUS", "ATERIAKORVAUS", "SAATU PÄIVÄRAHA",
                                 "KOKOPÄIVÄRAHA",    "LOUNASSETELI"};
        int id = 0;
        for (const char* c : classes) {
            ++id;
            database.execute(QStringLiteral("INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, "
                                            "Palkkalaji, Verollisuus) VALUES (?, ?, ?, ?)"),
                             {platform::Value(id), platform::Value(QString::number(id)),
                              platform::Value(QString::fromUtf8(c)),
                              platform::Value(QString::fromUtf8(c))});
        }
        database.execute(QStringLiteral("INSERT INTO Yhtio (Nimi, LYTunnus, Yhteyshenkilo, Puhelin) "
                                        "VALUES ('Kahvila Oy', ?, ?, '040-123 4567')"),
                         {platform::Value(kEmployerId),
                          platform::Value(QStringLiteral("Äijälä Öystilä"))});
    }
    // The pay type of a class, by the order above.
    static int type(const char* verollisuus) {
        const QString wanted = QString::fromUtf8(verollisuus);
        const QStringList all{QStringLiteral("RAHAPALKKA"),       QStringLiteral("VAPAA AUTOETU"),
                              QStringLiteral("AUTON KÄYTTÖETU"),  QStringLiteral("KILOMETRIKORVAUS"),
                              QStringLiteral("ATERIAKORVAUS"),    QStringLiteral("SAATU PÄIVÄRAHA"),
                              QStringLiteral("KOKOPÄIVÄRAHA"),    QStringLiteral("LOUNASSETELI")};
        return static_cast<int>(all.indexOf(wanted)) + 1;
    }
    void earner(int id, const QString& name, const QString& sotu, const platform::Value& sivutoimi,
                const platform::Value& suorituslaji = {}, const platform::Value& elmPerinta = {}) {
        database.execute(QStringLiteral("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, "
                                        "Sivutoimi, Suorituslaji, Elmperinta) VALUES (?, ?, ?, ?, ?, ?)"),
                         {platform::Value(id), platform::Value(name), platform::Value(sotu),
                          sivutoimi, suorituslaji, elmPerinta});
    }
    struct Pay {
        int henkilo = 0;
        QDate maksupv;
        platform::Value veromuoto = QStringLiteral("PERUSPROSENTTI");
        const char* verollinen = "0";
        const char* ennakko = "0";
        const char* vahennys = "0";
        platform::Value sotuPros = 0.0;
        platform::Value suorituslaji = {};
        platform::Value elmPerinta = {};
        const char* brutto = "0";
        platform::Value vahSv = {};
    };
    static platform::Value money(const char* text) {
        return platform::Value(*platform::Money::parse(QString::fromLatin1(text)));
    }
    int pay(const Pay& p) {
        database.execute(
            QStringLiteral(
                "INSERT INTO Palkat (HenkiloId, Maksupv, Veromuoto, Verollinen, Ennakonpidatys, "
                "VahEnnenEnnPid, SotuMaksuPros, Suorituslaji, ElmPerinta, Brutto, VahSvMaksusta, "
                "Elakevakuutus, TyottVakuutus, Lisaelakemaksu, Lisaelakemaksu_ta) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
            {platform::Value(p.henkilo), platform::Value(p.maksupv), p.veromuoto,
             money(p.verollinen), money(p.ennakko), money(p.vahennys), p.sotuPros, p.suorituslaji,
             p.elmPerinta, money(p.brutto), p.vahSv});
        return value(QStringLiteral("SELECT MAX(PalkkaId) FROM Palkat")).toInt();
    }
    void row(int palkka, const char* verollisuus, const char* mk, double kpl = 1) {
        database.execute(QStringLiteral("INSERT INTO Erittely (PalkkaId, PalkkalajiId, Kpl, Mk) "
                                        "VALUES (?, ?, ?, ?)"),
                         {platform::Value(palkka), platform::Value(type(verollisuus)),
                          platform::Value(kpl), money(mk)});
    }
};

}  // namespace kx::test
