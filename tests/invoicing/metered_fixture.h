#pragma once

// A metered-billing company database (the water kind by default) on either
// engine, built from the shipped schema, with helpers to add customers, fee
// types, meters, readings and standing billing rows, and the scripted
// prompts every procedure here talks to.

#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/db_test_support.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDir>

namespace kx::test {

class MeteredDb : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        core::resetContext();
        core::OhjelmaKoodi = kind();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        target = dbs.makeEmpty("metered.mdb");
        db = open(target);
        const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
        const QString script = kind() + QStringLiteral(".sql");
        platform::db::runJetScript(db, QString::fromUtf8(readFileBytes(schemas.filePath(script))),
                                   script, schemas.path());
    }
    void TearDown() override {
        while (platform::db::Workspace::depth() > 0) platform::db::Workspace::rollback();
        if (db.isOpen()) db.close();
        core::setUserLocale(std::nullopt);
        core::resetContext();
    }
    virtual QString kind() const { return QStringLiteral("VESIL"); }

    // Jet SQL text of tests/fixtures/metered/<name>, run into the company.
    void runFixture(const QString& name) {
        platform::db::runJetScript(
            db, QString::fromUtf8(readFileBytes(fixturePath(QStringLiteral("metered/") + name))),
            name);
    }

    void customer(int nro, const QString& nimi, const QString& ryhma = {},
                  const QString& osoite = {}) {
        db.execute(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma, Katuosoite) "
            "VALUES (?, ?, ?, ?)",
            {nro, nimi, text(ryhma), text(osoite)});
    }
    void product(const QString& koodi, const QString& ryhma, const QString& hinta,
                 const QString& netto, double alv = 24, const QString& yks = "m3") {
        db.execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, "
            "Alv_pros, Ryhma) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {koodi, "Maksu " + koodi, yks, money(hinta), money(netto), alv, ryhma});
    }
    void meter(int id, const QString& numero, int asiakas, const QString& ryhma = {},
               const QString& nimi = {}, const QString& osoite = {}) {
        db.execute(
            "INSERT INTO Mittarit (MittariID, Mittarinumero, Mittarinimi, Laskutusryhma, "
            "Asiakasnumero, Katuosoite, Al_veroton, Alv, Yhteensa) "
            "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)",
            {id, numero, text(nimi), text(ryhma), asiakas, text(osoite)});
    }
    // A reading row; empty texts leave the field Null. Returns its LukemaID.
    qint64 reading(int mittari, const QString& edPaivays, const QString& edLukema,
                   const QString& paivays, const QString& lukema, const QString& kulutus,
                   const platform::Value& laskutettu = 0, const platform::Value& rivi = {}) {
        db.execute(
            "INSERT INTO Lukemat (MittariID, Rivi, EdPaivays, EdLukema, Paivays, Lukema, "
            "Kulutus, Laskutettu) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {mittari, rivi, date(edPaivays), money(edLukema), date(paivays), money(lukema),
             money(kulutus), laskutettu});
        return count("SELECT Max(LukemaID) FROM Lukemat");
    }
    // A standing billing row of a meter with its amounts as given. Returns its ID.
    qint64 billingRow(int mittari, int rivi, const QString& maksulaji, const QString& maara,
                      const QString& hinta, double alv = 24, const QString& yhteensa = "0",
                      const QString& veroton = "0", const QString& vero = "0") {
        db.execute(
            "INSERT INTO Laskutusrivit (MittariID, Rivi, MaksulajiID, Nimike, Yksikko, "
            "Maara, Yksikkohinta, Alvprosentti, Yhteensa, Al_veroton, Alv) "
            "VALUES (?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?)",
            {mittari, rivi, maksulaji, "Rivi " + maksulaji, maara.toDouble(), money(hinta), alv,
             money(yhteensa), money(veroton), money(vero)});
        return count("SELECT Max(ID) FROM Laskutusrivit");
    }
    qint64 count(const QString& sql, const QList<platform::Value>& p = {}) {
        platform::db::Recordset rs =
            db.openRecordset(sql, platform::db::RecordsetType::Snapshot, p);
        return rs.value(0).toInt();
    }
    // The first field of the first row, as the engine gives it.
    platform::Value valueOf(const QString& sql, const QList<platform::Value>& p = {}) {
        platform::db::Recordset rs =
            db.openRecordset(sql, platform::db::RecordsetType::Snapshot, p);
        return rs.eof() ? platform::Value() : rs.value(0);
    }
    static platform::Value date(const QString& iso) {
        if (iso.isEmpty()) return {};
        return platform::Value(QDate::fromString(iso, Qt::ISODate));
    }
    static platform::Value money(const QString& amount) {
        if (amount.isEmpty()) return {};
        return platform::Value(*platform::Money::parse(amount));
    }
    static platform::Value text(const QString& t) {
        return t.isEmpty() ? platform::Value() : platform::Value(t);
    }

    QString target;
    platform::db::Database db;
    platform::ui::ScriptedPrompts prompts;
};

}  // namespace kx::test
