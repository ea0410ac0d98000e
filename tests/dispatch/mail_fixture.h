#pragma once

// What the mail tests stand on: the dispatcher's temporary world with a
// program folder of its own, a company database name (so the company's
// files get their own names), the deployment's INI file, and the test
// authority trusted by the SMTP client.

#include "common/smtp_test_server.h"
#include "core/context.h"
#include "dispatch/mail_settings.h"
#include "dispatch_fixture.h"
#include "platform/mail/smtp_client.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace kx::test {

// The user's own server: the loopback server with the login "tunnus" and
// "salasana", and the company's sender laskutus@yritys.fi.
inline void useOwnServer(const SmtpTestServer& server) {
    dispatch::MailSettings s;
    s.option = dispatch::kOptionOwnServer;
    s.server = QStringLiteral("127.0.0.1");
    s.port = QString::number(server.port());
    s.user = QStringLiteral("tunnus");
    s.password = QStringLiteral("salasana");
    s.from = QStringLiteral("laskutus@yritys.fi");
    dispatch::writeProgramMailSettings(s);
    dispatch::writeCompanyMailSettings(s);
}

class MailTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        programFolder = newFolderPath(QStringLiteral("ohjelma"));
        QDir().mkpath(programFolder);
        core::SovellusKansio = programFolder;
        core::TietokantaPolku = folder + QStringLiteral("Laskut001.mdb");
        core::IniTiedosto = folder + QStringLiteral("kx4700.ini");
        platform::mail::SmtpClient::setDefaultCaBundle(MailCertificates::instance().caFile());
    }
    void TearDown() override {
        platform::mail::SmtpClient::setDefaultCaBundle({});
        platform::mail::SmtpClient::setImplicitTlsPort(0);
        DispatchTest::TearDown();
    }

    void writeRelay(const QString& server, const QString& sender = QStringLiteral("noreply@palvelu.fi"),
                    const QString& user = QStringLiteral("relaytunnus"),
                    const QString& password = QStringLiteral("RelaySalainen9")) {
        writeFileBytes(core::IniTiedosto, "[Relay]\r\nRelayServer=" + server.toUtf8() +
                                              "\r\nRelayUser=" + user.toUtf8() +
                                              "\r\nRelayPassword=" + password.toUtf8() +
                                              "\r\nRelaySender=" + sender.toUtf8() + "\r\n");
    }

    // Every file the program may have written, but the deployment's INI
    // file: the working folder, the program folder and the user's
    // configuration folder.
    QStringList filesContaining(const QByteArray& needle) const {
        QStringList hits;
        const QString config = QString::fromUtf8(qgetenv("XDG_CONFIG_HOME"));
        for (const QString& root : {folder, programFolder, config}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path == core::IniTiedosto) continue;
                if (readFileBytes(path).contains(needle)) hits << path;
            }
        }
        return hits;
    }

    QString programFile() const { return programFolder + QStringLiteral("email_settings.txt"); }
    QString companyFile() const { return folder + QStringLiteral("email_settings001.txt"); }

    QString programFolder;
};

}  // namespace kx::test
