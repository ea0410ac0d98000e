// The certificate window offscreen: the company's values in the boxes, a
// fetch whose first answer waits, the box "Viestit" and the masked password.

#include "filings/relay_standin.h"
#include "common/screenshot.h"
#include "core/context.h"
#include "filings/transport/register_settings.h"
#include "filings/windows/PIlmoitusKatreVarmenne.h"
#include "filings/windows/PIlmoitusKatreVarmenneUusi.h"
#include "platform/db/database_file.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"

#include "filings/payroll_template.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using kx::filings::PIlmoitusKatreVarmenne;

TEST(CertificateWindow, FetchShowsTheRelaysAnswersInTheMessageBox) {
    TempFolder folder;
    const QString path = folder.file("Palkat001" + platform::db::databaseExtension());
    {
        platform::db::Database database = emptyPayrollCompany(path);
        database.execute(u"INSERT INTO Yhtio (Nimi, LYTunnus) VALUES ('Palkka & Poika Oy', '1234567-1')"_s);
    }
    core::TietokantaPolku = path;
    LoopbackRelay relay;
    HttpsTestServer& server = relay.server;
    platform::ui::ScriptedPrompts prompts;

    PIlmoitusKatreVarmenne window;
    window.Form_Load();
    EXPECT_EQ(window.Text1->text(), u"Palkka & Poika Oy"_s);
    EXPECT_EQ(window.Text2->text(), u"1234567-1"_s);
    EXPECT_EQ(window.Text4->echoMode(), QLineEdit::Password);
    int waits = 0;
    window.wait = [&waits](int) { return ++waits > 0; };
    window.Text3->setText(u" "_s + QString(32, u'A') + u" "_s);
    window.Text4->setText(u"0123456789abcdef"_s);
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI099\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI000\",\"response\":\"OK\",\"message\":\"Varmenne tallennettu\"}"));
    window.show();
    window.Command1->click();
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(window.Text3->text(), QString(32, u'A'));  // trimmed in its box
    const QString log = window.Text5->toPlainText();
    EXPECT_TRUE(log.contains(u"Salasana: ****************"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"Haetaan varmennetta ... "_s));
    EXPECT_TRUE(log.contains(u"OK PKI000 Varmenne tallennettu"_s));
    EXPECT_FALSE(log.contains(u"0123456789abcdef"_s));
    keepPicture(window, "katre_varmenne.png", QSize(560, 520));
    core::TietokantaPolku.clear();
}

TEST(CertificateWindow, RenewalWaitsOnceAndCopiesTheAnswerOnlyWhenAsked) {
    LoopbackRelay relay;
    HttpsTestServer& server = relay.server;
    platform::ui::ScriptedPrompts prompts;
    QApplication::clipboard()->setText(u"user's own"_s);

    kx::filings::PIlmoitusKatreVarmenneUusi window;
    int waits = 0;
    window.wait = [&waits](int) { return ++waits > 0; };
    window.Text0->setText(u"1234567-1"_s);
    window.Text1->setText(u"Palkka Oy"_s);
    window.Text2->setText(u"1234567-1"_s);
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI099\"}"));
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"PKI000\",\"response\":\"OK\",\"message\":\"Uusittu\"}"));
    window.show();
    window.cmdUusiminen->click();
    EXPECT_EQ(waits, 1);
    const QString log = window.Text5->toPlainText();
    EXPECT_TRUE(log.startsWith(u"Haetaan varmennetta ... \n"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"OK PKI000 Uusittu"_s));
    EXPECT_EQ(QApplication::clipboard()->text(), u"user's own"_s);
    window.cmdKopioi->click();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"PKI000"_s));

    // A developer company's renewal asks first and goes to the test service.
    kx::filings::setRegisterSettings({{}, {}, {u"1234567-1"_s}, {}});
    prompts.answer(platform::ui::answer::Ok);
    server.enqueue(ScriptedResponse::text(200, "{\"code\":\"\",\"response\":\"OK\"}"));
    window.cmdUusiminen->click();
    EXPECT_TRUE(server.requests().back().body.endsWith("&environment=test"));
    kx::filings::setRegisterSettings({});
    keepPicture(window, "katre_varmenne_uusi.png", QSize(640, 460));
}

}  // namespace
}  // namespace kx::test
