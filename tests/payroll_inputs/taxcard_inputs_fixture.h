#pragma once

// A payroll company with employees for the tax-card tests, the working folder
// in a fresh folder, a Finnish user locale and the tax services' settings
// pointed at a loopback relay when a test asks for one.

#include "common/https_test_server.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "payroll/inputs/tax_service_settings.h"
#include "payroll/inputs/taxcard_table.h"
#include "payroll/payroll_fixture.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

namespace kx::test {

// Valid identity codes and business IDs.
inline const QString kHetuA = QStringLiteral("131052-308T");
inline const QString kHetuB = QStringLiteral("010190-123M");
inline const QString kHetuC = QStringLiteral("150385-456R");
inline const QString kYtunnus = QStringLiteral("1234567-1");
inline const QString kYtunnusYhtio = QStringLiteral("7654321-2");
inline const QString kTuottaja = QStringLiteral("2345678-0");

// A tax-card record of the tax administration's answer, laid out by hand:
// "VKESSPAE", the year, the code at 13-23, the income limit at 62-73, the
// base percentage at 75-78 and the additional one at 86-89.
inline QString cardRecord(const QString& year, const QString& hetu, const QString& limit,
                          const QString& base, const QString& extra) {
    QString line = QStringLiteral("VKESSPAE") + year + hetu.leftJustified(11, u' ');
    line = line.leftJustified(61, u' ') + limit.leftJustified(12, u' ');
    line = line.leftJustified(74, u' ') + base.leftJustified(4, u' ');
    line = line.leftJustified(85, u' ') + extra.leftJustified(4, u' ');
    return line.leftJustified(100, u' ');
}

// Readable and writable by its owner, and by nobody else.
inline bool ownerOnly(const QString& path) {
    const QFileDevice::Permissions p = QFile(path).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & others);
}

class TaxCardCompany : public PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        run(QStringLiteral("UPDATE Yhtio SET LYTunnus = '%1'").arg(kYtunnusYhtio));
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
        core::OhjelmaKoodi = QStringLiteral("PALKA");
        core::TietokantaPolku = path;
        platform::secrets::setKeyFolder(folder.path() + QStringLiteral("keys/"));
        payroll::inputs::TaxServiceSettings s;
        s.withholdingHost = QStringLiteral("vero.example.invalid");
        s.withholdingSandboxHost = QStringLiteral("sandbox.vero.example.invalid");
        s.efilingAddress = QStringLiteral("https://tamo.example.invalid/wsapp/apitamopki?wsdl");
        s.efilingTestAddress =
            QStringLiteral("https://testi.tamo.example.invalid/wsapp/apitamopki?wsdl");
        s.subscriptionKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        s.producerBusinessId = kTuottaja;
        s.testAccounts = {QStringLiteral("1111111-1")};
        payroll::inputs::setTaxServiceSettings(s);
    }
    void TearDown() override {
        runtime::setHttpClientConfig({});
        core::setUserLocale(std::nullopt);
        core::TyoKansio.clear();
        core::OhjelmaKoodi.clear();
        core::TietokantaPolku.clear();
        platform::secrets::setKeyFolder(QString());
        PayrollCompany::TearDown();
    }
    void useRelay(HttpsTestServer& server) {
        runtime::HttpClientConfig config;
        config.caBundlePath = TestCertificates::instance().caFile();
        config.relayHost = server.hostAndPort();
        runtime::setHttpClientConfig(config);
        payroll::inputs::TaxServiceSettings s = payroll::inputs::taxServiceSettings();
        s.testRelayHost = server.hostAndPort();
        payroll::inputs::setTaxServiceSettings(s);
    }
    // The fields of a recorded form body in order, decoded once.
    static QList<std::pair<QString, QString>> formFields(const QByteArray& body) {
        QList<std::pair<QString, QString>> fields;
        for (const QByteArray& pair : body.split('&')) {
            const qsizetype eq = pair.indexOf('=');
            fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(eq))),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1)))});
        }
        return fields;
    }
    payroll::inputs::TaxCardRow tableRow(const QString& name, const QString& hetu) {
        payroll::inputs::TaxCardRow row;
        row[payroll::inputs::taxcol::Nimi] = name;
        row[payroll::inputs::taxcol::Hetu] = hetu;
        return row;
    }
};

}  // namespace kx::test
