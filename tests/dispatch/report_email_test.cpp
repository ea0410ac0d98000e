// Reports and invoices by e-mail: the document's own message, its named
// attachment and what the caller learns of whether the message left.

#include "common/fake_mail_program.h"
#include "mail_fixture.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "dispatch/laheta_sahkoposti.h"
#include "dispatch/frm_send_mail.h"
#include "dispatch/handover.h"
#include "dispatch/mail_settings.h"
#include "dispatch/report_email.h"
#include "platform/mail/attachment_folder.h"
#include "platform/mail/smtp_client.h"
#include "report_road_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::RptRajaus;
using platform::Value;

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

const char* const kInvoiceForm = "kxreport 1\n[report]\ntitle = Lasku\n[data]\nfrom = Laskut\n"
                                 "[formulas]\nViivakoodi = 1\n[detail]\n"
                                 "field x=0 : 'VK=' & {@Viivakoodi}\n";

const QString kLomake1 = u"Function=Report\r\nReportFile=lomake1.rpt\r\nSELECTNUM=Laskut.Laskunro"_s;

class ReportEmail : public ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        attachments = newFolderPath(u"liitteet"_s);
        platform::mail::setAttachmentFolder(attachments);
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        dispatch::setReportMailClock([] { return QDateTime(QDate(2020, 12, 31), QTime(23, 59, 58)); });
        dispatch::SahkopostiRiviTeksti.clear();
    }
    void TearDown() override {
        QList<QPointer<dispatch::frmSendMail>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<dispatch::frmSendMail*>(w)) windows.append(m);
        for (const auto& w : windows) delete w.data();
        dispatch::deleteHandedOverFiles();
        dispatch::setReportMailClock({});
        platform::mail::setAttachmentFolder({});
        core::setUserLocale(std::nullopt);
        core::setEdition(u"FI"_s);
        ReportRoadTest::TearDown();
    }
    void finnishInvoice(const char* email = "asiakas@example.fi") {
        platform::db::Database db = openCompany();
        db.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Sahkoposti) VALUES (7, 'Asiakas', ?)"_s,
                   {*email ? Value(QString::fromUtf8(email)) : Value()});
        db.execute(u"INSERT INTO Laskut (Laskunro, As_nro, Paivays) VALUES (1234, 7, ?)"_s,
                   {Value(QDate(2020, 12, 30))});
    }
    // The register window's e-mail button: the record's key in the first
    // row, the dialog pressed unseen.
    static void mailDocument(const QString& caption, const QString& commandText,
                             const QString& from, const QString& to,
                             const QString& second = {}) {
        RptRajaus& d = RptRajaus::load();
        d.Text1[0]->setText(from);
        d.Text2[0]->setText(to);
        d.Text1[1]->setText(second);
        d.Text2[1]->setText(second);
        d.tag = RptRajaus::kNoDisplay;
        d.setDestination(u"EMail"_s);
        runText(caption, commandText);
    }
    static QString argAfter(const QStringList& args, const char* option) {
        const qsizetype at = args.indexOf(QString::fromLatin1(option));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    }
    QStringList attachmentFiles() const {
        return QDir(attachments).entryList(QDir::Files);
    }
    QString attachments;
};

TEST_F(ReportEmail, TheDocumentGoesToItsOwnAddressWithItsNamedPdf) {
    dispatch::writeSendMailOption(u"1"_s);
    FakeMailProgram program;
    struct Case {
        const char* name;
        const char* kind;
        const char* folder;
        const char* caption;
        const char* commandText;
        const char* from;
        const char* second;
        const char* subject;
        const char* recipient;
        const char* attachment;
        const char* body;
    };
    const Case cases[] = {
        {"English invoicing", "INVOI", "Invoicing", "Invoice",
         "Function=Report\r\nReportFile=INVOICEFORM1.RPT\r\nReport_name_alias=Invoice\r\n"
         "SELECTNUM=invoices.invoice_id", "1234",
         "", "Invoice 1234 30.12.2020", "customer@example.com", "Invoice1234.pdf", "Invoice"},
        {"Swedish form", "LASKU", "Myynti", "Ruotsinkielinen lasku",
         "Function=Report\r\nReportFile=INVOICEFORM_SV.RPT\r\nFORMULA=Viivakoodi=1\r\n"
         "SELECTNUM=Laskut.Laskunro", "1234", "",
         "Faktura  1234 30.12.2020", "asiakas@example.fi", "invoiceform_sv_201231235958_1234.pdf",
         "Faktura "},
        {"Finnish form", "LASKU", "Myynti", "Lomake1",
         "Function=Report\r\nReportFile=lomake1.rpt\r\nFORMULA=Viivakoodi=1\r\nSELECTNUM=Laskut.Laskunro", "1234", "",
         "Lasku  1234 30.12.2020", "asiakas@example.fi", "lomake1_201231235958_1234.pdf", "Lasku "},
        {"pay slip", "PALKA", "Palkat", "Palkkaerittelyt palkansaajille",
         "Function=Report\r\nReportFile=PALKKAERITTELY.RPT\r\nSELECTDATE=Palkat.Maksupv\r\n"
         "SELECTNUM=Palkat.PalkkaId", "15.1.2021", "42",
         "Palkkaerittely Maija Meikäläinen 15.1.2021", "maija@example.fi",
         "palkkaerittely_201231235958.pdf", "Palkkaerittely"},
    };
    int calls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useKind(QString::fromLatin1(c.kind), QString::fromLatin1(c.folder));
        core::setEdition(QString::fromLatin1(c.kind) == u"INVOI" ? u"UK"_s : u"FI"_s);
        // The sending option is kept per program kind.
        dispatch::writeSendMailOption(u"1"_s);
        platform::db::Database db = openCompany();
        const QString kind = QString::fromLatin1(c.kind);
        QString reportFile = core::HaeAsetusArvo(QString::fromUtf8(c.commandText), u"ReportFile"_s);
        if (kind == u"INVOI") {
            db.execute(u"INSERT INTO customers (customer_id, email) VALUES (7, 'customer@example.com')"_s);
            db.execute(u"INSERT INTO invoices (invoice_id, customer_id, [date]) VALUES (1234, 7, ?)"_s,
                       {Value(QDate(2020, 12, 30))});
            writeReport(reportFile, u"kxreport 1\n[report]\ntitle = I\n[data]\nfrom = invoices\n[detail]\ntext x=0 : I\n"_s);
        } else if (kind == u"PALKA") {
            db.execute(u"INSERT INTO Palkansaajat (HenkiloId, Nimi, Sahkoposti) VALUES (3, ?, 'maija@example.fi')"_s,
                       {Value(QString::fromUtf8("Maija Meikäläinen"))});
            db.execute(u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv) VALUES (42, 3, ?)"_s, {Value(QDate(2021, 1, 15))});
            writeReport(reportFile, u"kxreport 1\n[report]\ntitle = P\n[data]\nfrom = Palkat\n[detail]\ntext x=0 : P\n"_s);
        } else {
            db.close();
            finnishInvoice();
            writeReport(reportFile, QString::fromUtf8(kInvoiceForm));
        }
        prompts().clear();
        mailDocument(QString::fromUtf8(c.caption), QString::fromUtf8(c.commandText),
                     QString::fromUtf8(c.from), QString::fromUtf8(c.from),
                     QString::fromUtf8(c.second));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        ASSERT_EQ(program.calls().size(), ++calls);
        const QStringList args = program.calls().last();
        EXPECT_EQ(argAfter(args, "--subject"), QString::fromUtf8(c.subject));
        EXPECT_EQ(argAfter(args, "--body"), QString::fromUtf8(c.body));
        EXPECT_EQ(args.last(), QString::fromUtf8(c.recipient));
        const QString pdf = attachments + QString::fromUtf8(c.attachment);
        EXPECT_EQ(argAfter(args, "--attach"), pdf);
        ASSERT_TRUE(QFile::exists(pdf));
        // A mailed invoice never carries the bank barcode.
        if (kind == u"LASKU") EXPECT_TRUE(pdfText(pdf).contains(u"VK=0"_s));
        EXPECT_FALSE(dispatch::LatausKeskeytetty);
        EXPECT_EQ(RptRajaus::loaded(), nullptr);
    }
}

TEST_F(ReportEmail, OnlyOneDocumentAtATime) {
    finnishInvoice();
    writeReport(u"LOMAKE1.RPT"_s, QString::fromUtf8(kInvoiceForm));
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"1001", "1002"}, {"   ", "   "}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        prompts().clear();
        mailDocument(u"Lomake1"_s, kLomake1,
                     QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(messages(), QStringList({u"Sähköposti lähetetään yksitellen. Merkitse "
                                           "tulostusvalinta siten, että vain yksi lasku tai "
                                           "palkka on valittuna."_s}));
        EXPECT_EQ(prompts().last().title, u"Lomake1"_s);
        EXPECT_TRUE(attachmentFiles().isEmpty());
        EXPECT_TRUE(dispatch::LatausKeskeytetty);
        EXPECT_EQ(RptRajaus::loaded(), nullptr);
    }
}

TEST_F(ReportEmail, AMissingAddressWarnsAndTheMessageIsStillPrepared) {
    dispatch::writeSendMailOption(u"1"_s);
    FakeMailProgram program;
    finnishInvoice("");
    writeReport(u"LOMAKE1.RPT"_s, QString::fromUtf8(kInvoiceForm));
    mailDocument(u"Lomake1"_s, kLomake1, u"1234"_s, u"1234"_s);
    EXPECT_EQ(messages(), QStringList({u"Vastaanottajan sähköpostiosoite puuttuu."_s}));
    EXPECT_EQ(prompts().last().title, u"Lasku"_s);
    ASSERT_EQ(program.calls().size(), 1);
    EXPECT_EQ(argAfter(program.calls()[0], "--subject"), u"Lasku  1234 30.12.2020"_s);
}

TEST_F(ReportEmail, ClosingTheMailWindowUnsentRecordsNoDateAndTakesTheFile) {
    finnishInvoice();
    writeReport(u"LOMAKE1.RPT"_s, QString::fromUtf8(kInvoiceForm));
    QString shownTo, shownAttachment;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<dispatch::frmSendMail*>(w); m && m->isVisible()) {
                modal = m->isModal();
                shownTo = m->textTo->text();
                shownAttachment = m->attachmentList().value(1);
                m->close();
            }
    });
    mailDocument(u"Lomake1"_s, kLomake1, u"1234"_s, u"1234"_s);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownTo, u"asiakas@example.fi"_s);
    EXPECT_EQ(shownAttachment, attachments + u"lomake1_201231235958_1234.pdf"_s);
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
    EXPECT_TRUE(attachmentFiles().isEmpty());
}

TEST_F(ReportEmail, ASentInvoiceRecordsItsDateAndAMaintenanceInvoiceItsHtmlBody) {
    platform::mail::SmtpClient::setDefaultCaBundle(MailCertificates::instance().caFile());
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    useOwnServer(server);
    finnishInvoice();
    writeReport(u"LOMAKE1.RPT"_s, QString::fromUtf8(kInvoiceForm));
    const QString html = u"<html><body><p>Ylläpitosopimuksen lasku</p></body></html>"_s;
    writeFileBytes(folder + u"yllapitoviesti.html"_s, html.toUtf8());
    dispatch::SahkopostiRiviTeksti = u"Y"_s;
    const struct {
        const char* name;
        const char* setting;
        bool ownHtml;
    } cases[] = {{"the company's setting off", "0", false}, {"the setting on", "1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::TallennaTiedostoAsetus(dispatch::companyMailSettingsFile(),
                                     QString::fromLatin1(dispatch::kMaintenanceMessageKey),
                                     QString::fromLatin1(c.setting));
        const int before = server.messageCount();
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<dispatch::frmSendMail*>(w); m && m->isVisible()) {
                    m->btnSend_Click();
                    if (m->isVisible()) m->close();
                }
        });
        mailDocument(u"Lomake1"_s, kLomake1, u"1234"_s, u"1234"_s);
        ASSERT_EQ(server.messageCount(), before + 1)
            << (prompts().shown().empty() ? std::string() : prompts().last().prompt.toStdString());
        EXPECT_FALSE(dispatch::LatausKeskeytetty);
        const ReceivedMail m = server.message(before + 1);
        EXPECT_EQ(m.header(u"To"_s), QStringList{u"asiakas@example.fi"_s});
        EXPECT_EQ(QString::fromUtf8(m.part(u"text/plain"_s)), u"Lasku "_s);
        EXPECT_EQ(QString::fromUtf8(m.part(u"text/html"_s)),
                  c.ownHtml ? html : u"<html><body><p>Lasku </p></body></html>"_s);
        EXPECT_TRUE(m.part(u"application/pdf"_s, u"lomake1_201231235958_1234.pdf"_s).startsWith("%PDF"));
        EXPECT_TRUE(attachmentFiles().isEmpty());
    }
    platform::mail::SmtpClient::setDefaultCaBundle({});
}

TEST_F(ReportEmail, AReportGoesToTheCompanyOrToEMailTo) {
    dispatch::writeSendMailOption(u"1"_s);
    FakeMailProgram program;
    platform::db::Database db = openCompany();
    db.execute(u"UPDATE Yhtio SET Sahkoposti = 'toimisto@yritys.fi'"_s);
    db.close();
    writeReport(u"ASIAKKAAT.RPT"_s, u"kxreport 1\n[report]\ntitle = A\n[detail]\ntext x=0 : A\n"_s);
    const auto mailReport = [&] {
        onWindow(u"RptRajaus"_s, [](QWidget* w) { static_cast<RptRajaus*>(w)->cmdToEmail_Click(); });
        runText(u"&Asiakkaat"_s, u"Function=Report\r\nReportFile=ASIAKKAAT.RPT"_s);
        expectAllWindowsHandled();
        return program.calls().last();
    };
    QStringList args = mailReport();
    EXPECT_EQ(args.last(), u"toimisto@yritys.fi"_s);
    EXPECT_EQ(argAfter(args, "--subject"), u"Asiakkaat"_s);
    EXPECT_EQ(argAfter(args, "--attach"), attachments + u"asiakkaat_201231235958.pdf"_s);
    EXPECT_FALSE(dispatch::LatausKeskeytetty);
    writeFileBytes(dispatch::companyMailSettingsFile(), "EMailTo=kirjanpito@yritys.fi\r\n");
    // The file of the same second is replaced after the question.
    prompts().answer(platform::ui::answer::Ok);
    args = mailReport();
    EXPECT_EQ(args.last(), u"kirjanpito@yritys.fi"_s);
}

TEST_F(ReportEmail, TheAttachmentNameFollowsTheReportFile) {
    const QDateTime at(QDate(2020, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(dispatch::reportMailFileName(u"/lomakkeet/Lomake1.RPT"_s, at, u"1234"_s),
              u"lomake1_201231235958_1234.pdf"_s);
    EXPECT_EQ(dispatch::reportMailFileName(u"palkkaerittely.rpt"_s, at, {}),
              u"palkkaerittely_201231235958.pdf"_s);
}

}  // namespace
}  // namespace kx::test
