/*
 * Sets up a company in a temporary folder for each test: SetUp builds the database from the schema
 * and the fixture rows, then installs the invoicing settings. Tests write a batch with
 * quietFinvoiceRequest(), may point the HTTP client at a loopback server with useRelay(), and read
 * back what was sent through fields() and valueOf(). The context, key folder, invoicing settings
 * and HTTP settings are shared by the whole process, so TearDown puts them back, and a derived
 * class that overrides SetUp has to call this one first.
 */
#pragma once

// A test company for the e-invoice batch, built from SQL text: the sales
// invoicing kind's tables, then the fixture rows.

#include "common/https_test_server.h"
#include "common/test_support.h"
#include "core/context.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace kx::test {

inline QString readUtf8(const QString& path) {
    return QString::fromUtf8(readFileBytes(path));
}

// The form fields of a request body, in order, each percent-decoded once to
// its bytes as Latin-1 characters.
inline QList<QPair<QString, QString>> fields(const QByteArray& body) {
    QList<QPair<QString, QString>> out;
    for (const QByteArray& pair : body.split('&')) {
        // The first equals sign ends the name; one inside a value is expected to arrive
        // percent-encoded. The name is kept as it was sent, only the value is decoded.
        const qsizetype eq = pair.indexOf('=');
        out << qMakePair(QString::fromLatin1(pair.left(eq)),
                         QString::fromLatin1(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
    }
    return out;
}

// The first field of that name wins. A missing field gives a null string, which compares equal to
// an empty one, so a test that must tell them apart checks the names too.
inline QString valueOf(const QList<QPair<QString, QString>>& f, const QString& name) {
    for (const auto& p : f)
        if (p.first == name) return p.second;
    return {};
}

// The batch's clock in the tests, and a run that asks nothing.
inline const QDateTime kFinvoiceClock(QDate(2024, 3, 21), QTime(9, 30, 15));
// The fixed clock keeps dates in the batch the same from run to run, and no dialog waits for an
// answer.
inline invoicing::FinvoiceRequest quietFinvoiceRequest() {
    invoicing::FinvoiceRequest request;
    request.showDialogs = false;
    request.now = kFinvoiceClock;
    return request;
}

class FinvoiceCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        core::resetContext();
        core::OhjelmaKoodi = QStringLiteral("LASKU");
        core::TyoKansio = folder.path();
        // The keys go into the test's own folder, so saving an account here does not touch the
        // keys of the user running the tests.
        platform::secrets::setKeyFolder(folder.path() + QStringLiteral("keys/"));
        dbPath = folder.file(QStringLiteral("Laskut001.mdb"));
        db = platform::db::Database::create(dbPath);
        const QString schemaFolder = QStringLiteral(KX_SOURCE_DATA_DIR) + QStringLiteral("/schema");
        // The tables have to exist before runFixture() puts rows into them.
        platform::db::runJetScript(db, readUtf8(schemaFolder + QStringLiteral("/LASKU.sql")),
                                   QStringLiteral("LASKU.sql"), schemaFolder);
        runFixture(QStringLiteral("company.sql"));
        core::TietokantaPolku = dbPath;
        invoicing::FinvoiceSettings s;
        // The tests pass these two intermediators and the first account as literals, so a change
        // here has to be made there as well.
        s.operatorIntermediator = QStringLiteral("003723327487");
        s.olderRouteIntermediator = QStringLiteral("003726044706");
        s.firstAccount = QStringLiteral("FI2112345600000785");
        s.firstAccountBic = QStringLiteral("NDEAFIHH");
        s.secondAccount = QStringLiteral("FI0740010310007217");
        s.secondAccountBic = QStringLiteral("OKOYFIHH");
        s.factoring.agreementIdentifier = QStringLiteral("SOP-42");
        s.factoring.transmissionList = QStringLiteral("SL-7");
        s.factoring.transferText = QStringLiteral("Saatava on siirretty Rahoitus Oy:lle.");
        s.factoring.payToText = QStringLiteral("Lasku maksetaan Rahoitus Oy:n tilille.");
        s.factoring.accountText = QStringLiteral("FI4950009420028730 OKOYFIHH.");
        s.factoring.partyIdentifier = QStringLiteral("1234567-1");
        s.factoring.partyName = QStringLiteral("Rahoitus Oy");
        s.factoring.streetName = QStringLiteral("Rahakatu 1");
        s.factoring.townName = QStringLiteral("HELSINKI");
        s.factoring.postCode = QStringLiteral("00100");
        invoicing::setFinvoiceSettings(s);
    }
    void TearDown() override {
        // Closed before the members are destroyed, while the folder with the file still exists.
        db.close();
        invoicing::setFinvoiceSettings({});
        runtime::setHttpClientConfig({});
        platform::secrets::setKeyFolder({});
        core::resetContext();
    }
    // The relay host is the loopback server, trusted through the tests' authority.
    void useRelay(HttpsTestServer& server) {
        runtime::HttpClientConfig config;
        config.caBundlePath = TestCertificates::instance().caFile();
        // The server's own address takes the relay's place, so the server must be running when
        // this is called and must outlive the requests.
        config.relayHost = server.hostAndPort();
        runtime::setHttpClientConfig(config);
    }
    QString stampOf(qint64 number) {
        platform::db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT Lahetystapa FROM LASKUT WHERE Laskunro = ") + QString::number(number),
            platform::db::RecordsetType::Snapshot);
        // Reads the first row without looking for the end of the set, so the invoice has to exist.
        // An unstamped one compares equal to QString().
        return rs.value(0).toText();
    }
    void runFixture(const QString& name) {
        platform::db::runJetScript(db, readUtf8(fixturePath(QStringLiteral("finvoice/") + name)), name);
    }

    // Declared first and so destroyed last, after the database whose file lies in it.
    TempFolder folder;
    QString dbPath;
    platform::db::Database db;
    platform::ui::ScriptedPrompts prompts;
};

}  // namespace kx::test
