// The reference-payment window: the accounts of Viitetapahtumat, the file
// of the chosen account read into the grid, the messages of the file choice
// and the booking from the grid. Under xvfb-run with KX_SCREENSHOT_DIR set
// the window with a file read is saved as an image.

#include "invoicing/bankfiles/viite_window.h"
#include "common/schema_check.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "ledger_fixture.h"
#include "platform/grid/spread_grid.h"
#include "platform/windows1252.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
using platform::Money;
namespace answer = platform::ui::answer;

QString field(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

QString ktl(const QString& ref, const QString& cents) {
    return QStringLiteral("3") + field(QStringLiteral("12345600000785"), 14) +
           QStringLiteral("240102240101") + field(QStringLiteral("ARK0000000000001"), 16) +
           ref.rightJustified(20, u'0') + field(QStringLiteral("Maksaja Oy"), 14) +
           cents.rightJustified(10, u'0') + QStringLiteral("0 0");
}

class ReferenceWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        ledger.run("INSERT INTO Yhtio (Nimi) VALUES ('Demo Oy')");
        ledger.run(
            "INSERT INTO Laskut (Laskunro, Pankkiviite, Yht_mk, Maksamatta) VALUES (1001, '10016', "
            "100, 100)");
        ledger.run(
            "INSERT INTO Laskut (Laskunro, Pankkiviite, Yht_mk, Maksamatta) VALUES (1002, '10029', "
            "80, 80)");
        QDir(ledger.folder.path()).mkdir("pankki");
        bank = ledger.folder.path() + "pankki/";
    }
    void account(const QString& iban, const QString& file) {
        ledger.run(
            "INSERT INTO Viitetapahtumat (Pankkitili, Tiedostonimi, Kirjanpitotili) VALUES (?, ?, "
            "'1910')",
            {platform::Value(iban), platform::Value(file)});
    }
    void write(const QString& name, const QStringList& lines) {
        writeFileBytes(bank + name, platform::encodeWindows1252(lines.join("\r\n") + "\r\n"));
    }
    QStringList column(FrmViite& w, int col) {
        QStringList out;
        for (int r = 1; r <= w.vaSpread1->rowCount(); ++r) out << w.vaSpread1->text(col, r);
        return out;
    }
    Ledger ledger;
    QString bank;
};

TEST_F(ReferenceWindow, WithoutAccountsAsksForThemFirst) {
    FrmViite w;
    w.Form_Load();
    EXPECT_EQ(ledger.prompts.last().prompt, QString::fromUtf8("Tallenna ensin maksumäärittelyt!"));
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
}

TEST_F(ReferenceWindow, OpeningReadsTheFirstAccountsFileAndBooksIt) {
    // A path written on Windows: "\" reads as "/".
    account("FI2112345600000785", QString(bank).replace(u'/', u'\\') + "*.txt");
    account("FI7433010001222090", bank + "toinen.csv");
    write("viite.txt", {QStringLiteral("0240102") + QString(83, u' '), ktl("10016", "10000"),
                        ktl("10029", "5050"), QStringLiteral("9") + QString(89, u' ')});
    FrmViite w;
    w.Form_Load();
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentText(), "FI2112345600000785");
    EXPECT_EQ(w.Text1[1]->text(), "1910");
    EXPECT_TRUE(ledger.prompts.shown().empty()) << ledger.prompts.last().prompt.toStdString();
    ASSERT_EQ(w.vaSpread1->rowCount(), 2);
    EXPECT_EQ(column(w, sarake::Viite), (QStringList{"10016", "10029"}));
    EXPECT_EQ(column(w, sarake::Maksu), (QStringList{"100,00", "50,50"}));
    EXPECT_TRUE(w.Btn_Kirjaa->isEnabled());
    EXPECT_EQ(w.Btn_TulostaNaytto->text(), "Tulosta");

    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        w.resize(1000, 420);
        w.show();
        QApplication::processEvents();
        w.grab().save(QDir(dir).filePath("FrmViite.png"));
    }

    ledger.prompts.type(QStringLiteral("3"));
    ledger.prompts.answer(answer::Yes);
    w.Btn_Kirjaa_Click();
    EXPECT_EQ(column(w, sarake::Huomautukset),
              (QStringList{"Kirjattu", "Alisuoritus. Kirjattu 50,50 / 80,00", ""}));
    EXPECT_EQ(w.vaSpread1->text(sarake::Nimi, 3), QString::fromUtf8("Kirjattu yhteensä"));
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
    EXPECT_EQ(ledger.one("SELECT Sum(Maksut_mk) FROM Maksut WHERE Ark_tunnus = 3"), "150.5");
}

// A camt.054 notification writes its dates with four-digit years, which the
// date columns, made for a KTL file's two-digit years, cut to "19.12....". The
// columns shown widen to their texts; the hidden archive column stays hidden.
TEST_F(ReferenceWindow, ANotificationsDatesAreShownWhole) {
    account("FI2112345600000785", bank + "camt.xml");
    const QByteArray notification =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\"><BkToCstmrDbtCdtNtfctn>"
        "<GrpHdr><MsgId>M</MsgId><CreDtTm>2024-01-02T10:00:00</CreDtTm></GrpHdr><Ntfctn><Id>N</Id>"
        "<CreDtTm>2024-01-02T10:00:00</CreDtTm><Acct><Id><IBAN>FI2112345600000785</IBAN></Id></"
        "Acct>"
        "<Ntry><Amt Ccy=\"EUR\">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
        "<BookgDt><Dt>2024-01-02</Dt></BookgDt><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd>"
        "<SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn></BkTxCd><NtryDtls><TxDtls><Refs><AcctSvcrRef>"
        "ARK1</AcctSvcrRef></Refs><AmtDtls><TxAmt><Amt Ccy=\"EUR\">100.00</Amt></TxAmt></AmtDtls>"
        "<RltdPties><Dbtr><Nm>Maksaja "
        "Oy</Nm></Dbtr></RltdPties><RmtInf><Strd><CdtrRefInf><Ref>10016"
        "</Ref></CdtrRefInf></Strd></RmtInf><RltdDts><AccptncDtTm>2024-01-01T09:00:00</AccptncDtTm>"
        "</RltdDts></TxDtls></NtryDtls></Ntry></Ntfctn></BkToCstmrDbtCdtNtfctn></Document>\n";
    ASSERT_EQ(schemaProblems(notification, "iso20022/camt.054.001.02.xsd"), QString());
    writeFileBytes(bank + "camt.xml", notification);
    FrmViite w;
    w.Form_Load();
    ASSERT_EQ(w.vaSpread1->rowCount(), 1) << ledger.prompts.last().prompt.toStdString();
    EXPECT_EQ(w.vaSpread1->text(sarake::Kirjauspv, 1), "02.01.2024");
    EXPECT_EQ(w.vaSpread1->text(sarake::Maksupv, 1), "01.01.2024");
    EXPECT_GE(w.vaSpread1->columnWidthChars(sarake::Kirjauspv), 10.0);
    EXPECT_GE(w.vaSpread1->columnWidthChars(sarake::Maksupv), 10.0);
    EXPECT_GE(w.vaSpread1->columnWidthChars(sarake::Pankkitili), 18.0);
    EXPECT_EQ(w.vaSpread1->columnWidthChars(sarake::ArkTunnus), 0.0);
}

// The file choice used to delete a bank file it found empty; now the file
// stays and only the message is shown.
TEST_F(ReferenceWindow, AnEmptyBankFileIsReportedAndKept) {
    account("FI2112345600000785", bank + "tyhja.txt");
    writeFileBytes(bank + "tyhja.txt", {});
    FrmViite w;
    w.Form_Load();
    EXPECT_EQ(ledger.prompts.last().prompt, QStringLiteral("Tapahtumaluetteloa ") + bank +
                                                QString::fromUtf8("tyhja.txt ei löydy!"));
    EXPECT_TRUE(QFileInfo::exists(bank + "tyhja.txt"));
    EXPECT_EQ(w.vaSpread1->rowCount(), 0);
}

TEST_F(ReferenceWindow, PatternWithoutFilesReadsNothingQuietly) {
    account("FI2112345600000785", bank + "*.xml");
    FrmViite w;
    w.Form_Load();
    EXPECT_TRUE(ledger.prompts.shown().empty());
    EXPECT_EQ(w.vaSpread1->rowCount(), 0);
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
}

TEST_F(ReferenceWindow, FileWithoutPaymentsSaysSo) {
    account("FI2112345600000785", bank + "viite.txt");
    write("viite.txt", {QStringLiteral("0240102"), QStringLiteral("3short")});
    FrmViite w;
    w.Form_Load();
    // The cut record is reported with its line, then the file has no payments.
    ASSERT_EQ(ledger.prompts.shown().size(), 2u);
    EXPECT_TRUE(ledger.prompts.shown()[0].prompt.startsWith(QStringLiteral("Tiedosto ") + bank +
                                                            "viite.txt, rivi 2:"));
    EXPECT_EQ(ledger.prompts.last().prompt,
              QStringLiteral("Tiedosto: ") + bank +
                  QString::fromUtf8("viite.txt\nPankkitili: FI2112345600000785\n\n"
                                    "Tapahtumia ei löydy."));
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
}

// A statement or a payment status report given to the reference payments
// used to say only "Tapahtumia ei löydy.", which sent the user looking for
// missing payments; it says what the file is. (The two messages are written
// from the ISO 20022 camt.053.001.02 and pain.002.001.03 layouts; their
// schemas are not among the shipped ones, so they are not checked here.)
TEST_F(ReferenceWindow, AStatementOrAStatusReportIsNamed) {
    const QByteArray statement =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
        "<GrpHdr><MsgId>S1</MsgId><CreDtTm>2026-12-14T06:00:00</CreDtTm></GrpHdr>\n"
        "<Stmt><Id>S1-1</Id><CreDtTm>2026-12-14T06:00:00</CreDtTm>\n"
        "<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>\n"
        "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">0.00</Amt>"
        "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2026-12-13</Dt></Dt></Bal>\n"
        "<Ntry><Amt Ccy=\"EUR\">100.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
        "<BookgDt><Dt>2026-12-13</Dt></BookgDt><ValDt><Dt>2026-12-13</Dt></ValDt>"
        "<AcctSvcrRef>S1A1</AcctSvcrRef><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd>"
        "<SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn></BkTxCd><NtryDtls><TxDtls><RmtInf><Strd>"
        "<CdtrRefInf><Ref>10016</Ref></CdtrRefInf></Strd></RmtInf></TxDtls></NtryDtls></Ntry>\n"
        "</Stmt></BkToCstmrStmt></Document>\n";
    const QByteArray status =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.002.001.03\"><CstmrPmtStsRpt>\n"
        "<GrpHdr><MsgId>P1</MsgId><CreDtTm>2026-12-14T06:00:00</CreDtTm></GrpHdr>\n"
        "<OrgnlGrpInfAndSts><OrgnlMsgId>M1</OrgnlMsgId><OrgnlMsgNmId>pain.001.001.03"
        "</OrgnlMsgNmId><GrpSts>ACCP</GrpSts></OrgnlGrpInfAndSts>\n"
        "</CstmrPmtStsRpt></Document>\n";
    const struct {
        const char* file;
        QByteArray bytes;
        const char* kind;
    } cases[] = {
        {"tiliote.xml", statement, "tiliote (camt.053)"},
        {"tila.xml", status, "maksujen tilaraportti (pain.002)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ledger.run("DELETE FROM Viitetapahtumat");
        ledger.prompts.clear();
        account("FI2112345600000785", bank + c.file);
        writeFileBytes(bank + c.file, c.bytes);
        FrmViite w;
        w.Form_Load();
        EXPECT_EQ(ledger.prompts.last().prompt,
                  QStringLiteral("Tiedosto: ") + bank + c.file +
                      QString::fromUtf8("\nPankkitili: FI2112345600000785\n\nTapahtumia ei "
                                        "löydy.\n\nTiedosto on ") +
                      QString::fromUtf8(c.kind) +
                      QString::fromUtf8(", ei viitemaksujen ilmoitus (camt.054). Viitemaksut "
                                        "luetaan pankin camt.054-ilmoituksesta."));
        EXPECT_EQ(w.vaSpread1->rowCount(), 0);
        EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
    }
}

// A file of no format the program reads used to leave the grid empty
// without a word, and a file whose totals record disagrees with its
// payments could be booked; now each is said and nothing can be booked.
TEST_F(ReferenceWindow, UnknownFormatAndDisagreeingTotalsAreSaidAndNotBooked) {
    account("FI2112345600000785", bank + "yksi.txt");
    write("yksi.txt", {QStringLiteral("vain yksi rivi")});
    {
        FrmViite w;
        w.Form_Load();
        ASSERT_EQ(ledger.prompts.shown().size(), 1u);
        EXPECT_EQ(ledger.prompts.last().prompt,
                  QStringLiteral("Tiedosto: ") + bank +
                      QString::fromUtf8("yksi.txt\n\nTiedoston muotoa ei tunnistettu: siinä on "
                                        "vain yksi rivi eikä se ole XML-tiedosto."));
        EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
    }
    ledger.run("DELETE FROM Viitetapahtumat");
    ledger.prompts.clear();
    account("FI2112345600000785", bank + "viite.txt");
    // Totals record 9: one payment of 90,00 (positions 2-7 and 8-18), no
    // corrections (19-24, 25-35); the file holds one of 100,00.
    write("viite.txt", {QStringLiteral("0240102") + QString(83, u' '), ktl("10016", "10000"),
                        QStringLiteral("9"
                                       "000001"
                                       "00000009000"
                                       "000000"
                                       "00000000000") +
                            QString(55, u' ')});
    FrmViite w;
    w.Form_Load();
    ASSERT_EQ(ledger.prompts.shown().size(), 2u);
    EXPECT_TRUE(
        ledger.prompts.shown()[0].prompt.contains(QString::fromUtf8("Tiedostoa ei kirjata.")));
    EXPECT_EQ(ledger.prompts.last().prompt,
              QStringLiteral("Tiedosto: ") + bank +
                  QString::fromUtf8("viite.txt\n\nTiedoston summatietue ei täsmää sen "
                                    "tapahtumiin. Tiedostoa ei kirjata."));
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
}

// A file that cannot be read used to end the step without a word; now the
// message names the file and the grid stays empty.
TEST_F(ReferenceWindow, ReadFailureIsReportedAndTheGridStaysEmpty) {
    account("FI2112345600000785", bank + "viite.txt");
    write("viite.txt", {QStringLiteral("0240102") + QString(83, u' '), ktl("10016", "10000")});
    FrmViite w;
    w.Form_Load();
    ASSERT_EQ(w.vaSpread1->rowCount(), 1);
    w.lueKTL(bank);  // a folder, not a readable file
    EXPECT_TRUE(ledger.prompts.last().prompt.startsWith(QStringLiteral("Tiedostoa ") + bank +
                                                        " ei voi lukea"))
        << ledger.prompts.last().prompt.toStdString();
    EXPECT_EQ(w.vaSpread1->rowCount(), 0);
    EXPECT_TRUE(w.rivit().empty());
    EXPECT_FALSE(w.Btn_Kirjaa->isEnabled());
}

// In remote-service mode a drive path of the user's own computer is read
// from the client drive and stored converted, so the next opening finds it.
TEST_F(ReferenceWindow, RemoteServiceReadsTheOwnComputersDrive) {
    const QString root = ledger.folder.path() + "asemat/";
    QDir().mkpath(root + "C/pankki");
    bank = root + "C/pankki/";
    account("FI2112345600000785", "c:\\pankki\\viite.txt");
    write("viite.txt", {QStringLiteral("0240102") + QString(83, u' '), ktl("10016", "10000")});
    core::EtaPalvelu = true;
    core::EtaAsemaPolku = root;
    FrmViite w;
    w.Form_Load();
    core::EtaPalvelu = false;
    EXPECT_EQ(w.vaSpread1->rowCount(), 1);
    EXPECT_EQ(w.Text1[0]->text(), root + "C/pankki/viite.txt");
    EXPECT_EQ(ledger.one("SELECT Tiedostonimi FROM Viitetapahtumat"), root + "C/pankki/viite.txt");
}

TEST_F(ReferenceWindow, TheDispatcherReachesTheWindow) {
    dispatch::resetOpeners();
    registerReferencePaymentWindow();
    const dispatch::Opener* opener = dispatch::findOpener(QStringLiteral("FrmViite"));
    ASSERT_NE(opener, nullptr);
    dispatch::OpenRequest load;
    load.target = QStringLiteral("FrmViite");
    load.show = dispatch::ShowKind::Load;
    opener->open(load);
    EXPECT_EQ(ledger.prompts.last().prompt, QString::fromUtf8("Tallenna ensin maksumäärittelyt!"));
    opener->unload();
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
