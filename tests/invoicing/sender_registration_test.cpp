// The sender registration window: its upload on a loopback relay, the
// service's count, the mandatory check and the readers of the transfer log.

#include "invoicing/einvoice/sender_registration.h"
#include "invoicing/einvoice/finvoice_send.h"
#include "invoicing/finvoice_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using namespace kx::invoicing;
using kx::test::HttpsTestServer;
using kx::test::ScriptedResponse;

namespace {

class SenderRegistration : public kx::test::FinvoiceCompany {
  protected:
    void addLog() {
        db.execute(u"CREATE TABLE Tyvilahetykset (Id LONG, Kohdekausi TEXT(20), Ilmoitusjakso TEXT(20), "
                   "Lomakenumero TEXT(20), Lomake TEXT(50), Lahetysaika TEXT(30), Tiedosto MEMO)"_s);
        db.execute(u"INSERT INTO Tyvilahetykset VALUES (1, '2024/01', 'K', 'VSPSVYHT', 'Kausi', '2024-02-10 10:00', 'eka')"_s);
        db.execute(u"INSERT INTO Tyvilahetykset VALUES (2, '2024/02', 'K', 'VSPSVYHT', 'Kausi', '2024-03-10 10:00', Null)"_s);
        db.execute(u"INSERT INTO Tyvilahetykset VALUES (3, '2024/02', 'K', 'VSAPUUSE', 'Muu', '2024-03-11 10:00', 'muu')"_s);
    }
};

TEST_F(SenderRegistration, SendsTheRecordsWithTheConfirmedAccountAndStoresOnlyTheUserName) {
    HttpsTestServer server;
    useRelay(server);
    server.enqueue(ScriptedResponse::text(200, "<result><recipient_count>3 kpl</recipient_count></result>"));
    saveServiceAccount({u"vanha"_s, u"salainen"_s, true}, registrationAccountFile());
    frmRegister window;
    QString shownPassword;
    window.confirm = [&](frmRegister& w) {
        shownPassword = w.txtTunnuksenSalasana->text();
        w.txtKayttajatunnus->setText(u"a&b"_s);
        w.txtTunnuksenSalasana->setText(u"p+%"_s);
    };
    EXPECT_TRUE(window.Lahetys(u"rivi=1&x"_s));
    // The stored password is offered only in the masked box of the account.
    EXPECT_EQ(shownPassword, u"salainen"_s);
    EXPECT_EQ(window.txtTunnuksenSalasana->echoMode(), QLineEdit::Password);
    for (QLineEdit* box : window.Text0) EXPECT_NE(box->text(), u"salainen"_s);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().at(0).target, "/zuzedaz/index.php");
    EXPECT_EQ(server.requests().at(0).body,
              "username=a%26b&password=p%2B%25&jobname=verkkolasku&records=rivi%3D1%26x");
    EXPECT_EQ(prompts.last().prompt, u"Lahetys valmis.\r\n\r\nLaskuja lähetettiin 3 kpl."_s);
    const QByteArray stored = kx::test::readFileBytes(registrationAccountFile());
    EXPECT_TRUE(stored.contains("a&b"));
    EXPECT_FALSE(stored.contains("p+%"));
}

TEST_F(SenderRegistration, AnAnswerWithoutACountOrWithZeroIsAFailure) {
    frmRegister window;
    for (const QString& answer : {QString(), u"<recipient_count>0</recipient_count>"_s, u"virhe"_s}) {
        EXPECT_FALSE(window.SiirtoOk(answer));
        EXPECT_EQ(prompts.last().prompt, u"Virhe. Laskuja lähetettiin 0 kpl."_s);
    }
    EXPECT_TRUE(window.SiirtoOk(u"<RECIPIENT_COUNT>12"_s));
}

TEST_F(SenderRegistration, TheMandatoryCheckNamesEachEmptyBoxByItsOwnCaption) {
    frmRegister window;
    window.show();
    window.tarkistaPakollisetKentat();
    EXPECT_EQ(prompts.last().prompt, u"Merkitse Yrityksen nimi, Yhteyshenkilö, Katuosoite"_s);
    EXPECT_TRUE(window.isVisible());
    for (int i = 0; i < 3; ++i) window.Text0[i]->setText(u"x"_s);
    prompts.clear();
    window.tarkistaPakollisetKentat();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SenderRegistration, TheLogReadersTakeTheirValuesBound) {
    addLog();
    kx::platform::grid::SpreadGrid grid;
    grid.setColumnCount(6);
    frmRegister::HaeLahetykset(u"VSPSVYHT"_s, grid);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.text(1, 1), u"2"_s);
    EXPECT_EQ(grid.text(2, 1), u"2024/02"_s);
    EXPECT_EQ(grid.text(1, 2), u"1"_s);
    frmRegister::HaeLahetykset(u"' OR ''='"_s, grid);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(frmRegister::HaeTallennettuAineisto(1), u"eka"_s);
    EXPECT_EQ(frmRegister::HaeTallennettuAineisto(2), QString());
    EXPECT_EQ(frmRegister::HaeTallennettuAineisto(99), QString());
}

}  // namespace
