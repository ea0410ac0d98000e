/*
 * SetUp makes and opens an empty database, runs the schema script into it and adds one company
 * row, so each test starts from the same state. The helpers then write and read through the shared
 * db handle, which is open only when SetUp was not skipped. They insert just the row asked for:
 * billingRow adds neither the customer nor the product it names. TearDown undoes transactions left
 * open and then closes the handle.
 */
#pragma once

// A contract-invoicing company database on either engine, built from the
// shipped SOPIM schema, with small helpers to add customers, products and
// billing rows, and the scripted prompts every procedure here talks to.

#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/db_test_support.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDir>

namespace kx::test {

class ContractDb : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // setup would go on; db then stays unopened.
        if (IsSkipped()) return;
        target = dbs.makeEmpty("contract.mdb");
        db = open(target);
        const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
        platform::db::runJetScript(db,
                                   QString::fromUtf8(readFileBytes(schemas.filePath("SOPIM.sql"))),
                                   "SOPIM.sql", schemas.path());
        db.execute("INSERT INTO Yhtio (Nimi, ALV_Laskenta) VALUES ('Sopimus Oy', '1')");
    }
    // Runs after a skipped or failed test too, hence the loop over every open transaction level
    // and the isOpen check.
    void TearDown() override {
        while (platform::db::Workspace::depth() > 0) platform::db::Workspace::rollback();
        if (db.isOpen()) db.close();
    }

    void customer(int nro, const QString& nimi, const QString& ryhma = {}, const QString& alku = {},
                  const QString& loppu = {}) {
        db.execute(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Asiakasryhma, Alkupvm, Loppupvm) "
            "VALUES (?, ?, ?, ?, ?)",
            {nro, nimi, ryhma.isEmpty() ? platform::Value() : platform::Value(ryhma), date(alku),
             date(loppu)});
    }
    // Returns the new row's ID.
    qint64 billingRow(int asiakas, int rivi, const QString& koodi, const QString& alVeroton = "10",
                      const QString& alku = {}, const QString& loppu = {},
                      const QString& yksikko = "kk", const QString& maara = "1") {
        // alVeroton must be text that Money::parse accepts. "10" gives 2.40 of tax and a total of
        // 12.40; the rate here and the 24 in the SQL must change together.
        const platform::Money net = *platform::Money::parse(alVeroton);
        const platform::Money vat =
            net.percent(platform::Money::fromUnits(24), platform::Rounding::HalfEven);
        // net fills both the unit price and Al_veroton, so maara is stored without being
        // multiplied in.
        db.execute(
            "INSERT INTO Laskutusrivit (Asiakasnum, Rivi, Tuotekoodi, Nimike, Yksikko, Maara, "
            "Yksikkohinta, Alvprosentti, Al_veroton, Alv, Yhteensa, Paiva1, Paiva2) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 24, ?, ?, ?, ?, ?)",
            {asiakas, rivi, koodi, "Maksu " + koodi, yksikko, platform::Value(maara.toDouble()),
             platform::Value(net), platform::Value(net), platform::Value(vat),
             platform::Value(net + vat), date(alku), date(loppu)});
        // The highest ID is the new row's as long as IDs rise and nothing else inserts in between.
        platform::db::Recordset rs = db.openRecordset("SELECT Max(ID) FROM Laskutusrivit",
                                                      platform::db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
    // The two prices are stored as given, neither worked out from the other or from alv.
    void product(const QString& koodi, const QString& hinta, const QString& netto,
                 const QString& alv = "24", const QString& ryhma = {}, const QString& yks = "kk") {
        db.execute(
            "INSERT INTO Tuotteet (Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, "
            "Alv_pros, Tuoteryhm) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {koodi, "Tuote " + koodi, yks, platform::Value(*platform::Money::parse(hinta)),
             platform::Value(*platform::Money::parse(netto)), platform::Value(alv.toDouble()),
             ryhma});
    }
    // The query must return a row, as COUNT(*) does; only its first column is read.
    qint64 count(const QString& sql, const QList<platform::Value>& p = {}) {
        platform::db::Recordset rs =
            db.openRecordset(sql, platform::db::RecordsetType::Snapshot, p);
        return rs.value(0).toInt();
    }
    // Takes "2024-03-15"; "15.3.2024" would give an invalid date. Empty text becomes a default
    // Value.
    static platform::Value date(const QString& iso) {
        if (iso.isEmpty()) return {};
        return platform::Value(QDate::fromString(iso, Qt::ISODate));
    }

    QString target;
    platform::db::Database db;
    platform::ui::ScriptedPrompts prompts;
};

}  // namespace kx::test
