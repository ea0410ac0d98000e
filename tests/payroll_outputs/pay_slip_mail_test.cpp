// Pay slips by e-mail on the loopback SMTP server: which rows go, what each
// message carries, which pays are marked, how a refused message, a report
// that cannot run and a cancel end the run, and what the window keeps.

#include "common/screenshot.h"
#include "core/locale_settings.h"
#include "dispatch/dispatcher.h"
#include "dispatch/mail_fixture.h"
#include "payroll/outputs/frm_palkkaerittely_em.h"
#include "platform/db/database_file.h"
#include "platform/grid/spread_grid.h"
#include "platform/mail/attachment_folder.h"
#include "platform/windows1252.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::outputs::frmPalkkaerittelyEM;
using platform::Value;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using Col = frmPalkkaerittelyEM::Column;

QString pdfText(const QByteArray& pdf, const QString& folder) {
    const QString path = folder + u"tarkistus.pdf"_s;
    writeFileBytes(path, pdf);
    QProcess p;
    p.start(u"pdftotext"_s, {path, u"-"_s});
    p.waitForFinished(60000);
    QFile::remove(path);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PaySlipMail : public MailTest {
  protected:
    void SetUp() override {
        MailTest::SetUp();
        core::OhjelmaKoodi = u"PALKA"_s;
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // The shipped reports beside the program folder's mail settings.
        ASSERT_TRUE(QFile::link(dataPath(u"."_s), programFolder + u"data"_s));
        const QString company = folder + u"Palkat001"_s + platform::db::databaseExtension();
        ASSERT_TRUE(QFile::copy(dataPath(u"templates/PALKA"_s + platform::db::databaseExtension()),
                                company));
        QFile(company).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = company;
        db = platform::db::Database::open(company);
        attachments = newFolderPath(u"liitteet"_s);
        platform::mail::setAttachmentFolder(attachments);
        db.execute(u"INSERT INTO Yhtio (Nimi) VALUES ('Palkka Oy')"_s);
        db.execute(u"INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji) VALUES (1, 'Kuukausipalkka')"_s);
        const char* people[][2] = {{"Aalto Aino", "aino.aalto@esimerkki.fi"},
                                   {"Berg Bertta", "bertta..berg@esimerkki.fi"},
                                   {"Cedergren Carl", "Carl <carl@esimerkki.fi>"},
                                   {"Dahl Daniel", ""}};
        for (int i = 0; i < 4; ++i) {
            const int id = i + 1;
            db.execute(u"INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Sahkoposti) VALUES "
                       "(?, ?, '010190-123F', ?)"_s,
                       {Value(id), Value(QString::fromUtf8(people[i][0])),
                        *people[i][1] ? Value(QString::fromUtf8(people[i][1])) : Value()});
            db.execute(u"INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Kuukausi, Brutto, "
                       "Ennakonpidatys, Maksetaan) VALUES (?, ?, ?, ?, 1, 2500, 500, 2000)"_s,
                       {Value(id), Value(id), Value(QString::fromUtf8(people[i][0])),
                        Value(QDate(2025, 5, 30))});
        }
        db.execute(u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, Kpl, Amk, Mk) "
                   "SELECT 1, 1, PalkkalajiId, 'Toukokuu', 1, 2500, 2500 FROM Palkkalajit "
                   "WHERE Palkkalaji = 'Kuukausipalkka'"_s);
        // An older date, and a pay of nothing that is never offered.
        for (const auto& [id, date, paid] : {std::tuple{9, QDate(2025, 4, 30), 100},
                                             std::tuple{10, QDate(2025, 6, 30), 0}})
            db.execute(u"INSERT INTO Palkat (PalkkaId, HenkiloId, Maksupv, Kuukausi, Maksetaan) "
                       "VALUES (?, 1, ?, 1, ?)"_s,
                       {Value(id), Value(date), Value(paid)});
    }
    void TearDown() override {
        platform::mail::setAttachmentFolder({});
        core::setUserLocale(std::nullopt);
        db = platform::db::Database();
        MailTest::TearDown();
    }

    void open(frmPalkkaerittelyEM& w, int variant = 0) {
        w.setTag(u"PALKKAERITTELY.RPT"_s);
        w.clock = [] { return QDateTime(QDate(2025, 5, 30), QTime(8, 0, 1, 230)); };
        w.Form_Load();
        w.Combo3->setCurrentIndex(variant);
    }
    QStringList marks() {
        QStringList out;
        for (auto rs = db.openRecordset(
                 u"SELECT ErittelySPostiin FROM Palkat WHERE PalkkaId <= 4 ORDER BY PalkkaId"_s,
                 platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << (rs.value(0).isNull() ? u"-"_s : rs.value(0).toText());
        return out;
    }
    QStringList prompted() {
        QStringList out;
        for (const auto& s : prompts().shown()) out << s.prompt;
        return out;
    }
    // The slip of pay 1 made as a PDF into pdf; a failure names the messages.
    ::testing::AssertionResult makeFirstSlip(const QString& pdf, int variant = 0) {
        frmPalkkaerittelyEM w;
        open(w, variant);
        w.vaSpread1->setActiveCell(Col::Name, 1);
        if (w.luoPdf(2, pdf, u"{Palkat.PalkkaId} = 1"_s)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << prompted().join(u"|"_s).toStdString();
    }
    bool attachmentsLeft() const {
        return !QDir(attachments).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }
    static QString confirmation(int listed, int chosen) {
        return u"Lähetettäviä yhteensä %1. Valittuja %2 kpl.\r\n\r\nLähetetäänkö valitut?"_s.arg(listed)
            .arg(chosen);
    }

    platform::db::Database db;
    QString attachments;
};

TEST_F(PaySlipMail, ListsTheNewestDateWithTheUsableAddressesTicked) {
    frmPalkkaerittelyEM w;
    open(w);
    ASSERT_EQ(w.Combo1->count(), 2);  // the pay of nothing offers no date
    EXPECT_EQ(w.Combo1->currentText(), u"30.5.2025"_s);
    EXPECT_EQ(w.Combo2->currentText(), u"1"_s);
    ASSERT_EQ(w.vaSpread1->rowCount(), 4);
    EXPECT_EQ(w.vaSpread1->text(Col::Name, 3), u"Cedergren Carl"_s);
    EXPECT_EQ(w.vaSpread1->text(Col::Paid, 1), u"2000,00"_s);
    EXPECT_EQ(w.vaSpread1->text(Col::Id, 4), u"4"_s);
    const QString ticks[] = {u"1"_s, u"1"_s, u"1"_s, u"0"_s};
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(w.vaSpread1->text(Col::Send, row), ticks[row - 1]);
    EXPECT_EQ(w.txtSubject->text(), u"Palkkaerittely *nimi*"_s);
    EXPECT_EQ(w.txtEMailMsg->toPlainText(), u"Palkkaerittely liitteenä"_s);
    EXPECT_EQ(w.txtFrom->text(), QString());  // no company sender set yet

    w.cmdCheckNone_Click();
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(w.vaSpread1->text(Col::Send, row), u"0"_s);
    w.cmdCheckAll_Click();
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(w.vaSpread1->text(Col::Send, row), ticks[row - 1]);
    keepPicture(w, "frm_palkkaerittely_em.png", QSize(1100, 560));
}

TEST_F(PaySlipMail, OffersTheTwentyOneNewestDatesAndEveryBatchForBatchZero) {
    for (int m = 0; m < 22; ++m)
        db.execute(u"INSERT INTO Palkat (HenkiloId, Maksupv, Kuukausi, Maksetaan) VALUES (1, ?, 1, 5)"_s,
                   {Value(QDate(2023, 1, 15).addMonths(m))});
    db.execute(u"INSERT INTO Palkat (HenkiloId, Maksupv, Kuukausi, Maksetaan) VALUES (2, ?, 2, 5)"_s,
               {Value(QDate(2025, 5, 30))});
    frmPalkkaerittelyEM w;
    open(w);
    ASSERT_EQ(w.Combo1->count(), 21);
    EXPECT_EQ(w.Combo1->itemText(0), u"30.5.2025"_s);
    EXPECT_EQ(w.Combo2->count(), 2);
    EXPECT_EQ(w.vaSpread1->rowCount(), 4);  // batch 1
    const struct {
        QString batch;
        int rows;
    } batches[] = {{u"2"_s, 1}, {u"0"_s, 5}, {QString(), 5}, {u"1"_s, 4}};
    for (const auto& b : batches) {
        w.Combo2->setEditText(b.batch);
        w.NaytaPalkat();
        EXPECT_EQ(w.vaSpread1->rowCount(), b.rows) << b.batch.toStdString();
    }
    // A pay date that is not one is named and the list stays.
    const struct {
        QString text, message;
    } dates[] = {{u"  "_s, u"Valitse maksupäivä, mistä maksuaineisto muodostetaan."_s},
                 {u"31.2.2025"_s, u"Maksupäivä virheellinen: 31.2.2025"_s}};
    for (const auto& d : dates) {
        prompts().clear();
        w.Combo1->setEditText(d.text);
        w.NaytaPalkat();
        EXPECT_EQ(prompted(), QStringList{d.message});
        EXPECT_EQ(w.vaSpread1->rowCount(), 4);
    }
}

TEST_F(PaySlipMail, MailsEachTickedPaySlipAndMarksOnlyTheDelivered) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    useOwnServer(server);
    frmPalkkaerittelyEM w;
    open(w);
    EXPECT_EQ(w.txtFrom->text(), u"laskutus@yritys.fi"_s);  // the company's sender
    w.txtSubject->setText(u"Palkkaerittely *NIMI* toukokuu"_s);
    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    w.cmdSendPdfFiles_Click();

    EXPECT_EQ(prompted(),
              QStringList({u"Palkansaaja Berg Bertta - sähköpostiosoite puuttuu tai on virheellinen."_s,
                           confirmation(4, 2), u"Valittu 2 kpl. Lähetettiin 2 kpl."_s}));
    ASSERT_EQ(server.messageCount(), 2);
    const struct {
        QString to, subject;
    } expected[] = {{u"aino.aalto@esimerkki.fi"_s, u"Palkkaerittely Aalto Aino toukokuu"_s},
                    {u"carl@esimerkki.fi"_s, u"Palkkaerittely Cedergren Carl toukokuu"_s}};
    for (int n = 1; n <= 2; ++n) {
        const ReceivedMail mail = server.message(n);
        EXPECT_TRUE(mail.tls);
        EXPECT_EQ(mail.rcptTos, QStringList{expected[n - 1].to});
        EXPECT_EQ(mail.header(u"subject"_s), QStringList{expected[n - 1].subject});
        ASSERT_EQ(mail.filenames().size(), 1);
        EXPECT_EQ(mail.filenames()[0], n == 1 ? u"Palkkaerittely2505302880123_1.pdf"_s
                                              : u"Palkkaerittely2505302880123_3.pdf"_s);
        const QByteArray pdf = mail.part(u"application/pdf"_s);
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_TRUE(pdfText(pdf, folder).contains(n == 1 ? u"Aalto Aino"_s : u"Cedergren Carl"_s));
        EXPECT_EQ(QString::fromUtf8(mail.part(u"text/plain"_s)).trimmed(),
                  u"Palkkaerittely liitteenä"_s);
    }
    EXPECT_EQ(marks(), QStringList({u"1"_s, u"-"_s, u"1"_s, u"-"_s}));
    const QString sent[] = {u"1"_s, u"0"_s, u"1"_s, u"0"_s};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(w.vaSpread1->text(Col::Sent, row), sent[row - 1]);
        EXPECT_EQ(w.vaSpread1->text(Col::Send, row), u"0"_s);
    }
    EXPECT_FALSE(attachmentsLeft());
    EXPECT_TRUE(w.cmdSendPdfFiles->isEnabled());

    // Listed again, the sent pays come ticked as sent and not to be sent.
    w.NaytaPalkat();
    EXPECT_EQ(w.vaSpread1->text(Col::Sent, 1), u"1"_s);
    EXPECT_EQ(w.vaSpread1->text(Col::Send, 1), u"0"_s);
}

TEST_F(PaySlipMail, ARefusedMessageStopsTheRunAndKeepsTheMarksBeforeIt) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s, 2);
    ASSERT_TRUE(server.running());
    useOwnServer(server);
    db.execute(u"UPDATE Palkansaajat SET Sahkoposti = 'bertta@esimerkki.fi' WHERE HenkiloId = 2"_s);
    frmPalkkaerittelyEM w;
    open(w);
    prompts().clear();
    prompts().answer(answer::Yes);
    w.cmdSendPdfFiles_Click();
    EXPECT_EQ(prompted().first(), confirmation(4, 3));
    EXPECT_EQ(prompted().last(), u"Lähetys\r\n\r\nPalvelimen vastaus: Virhe."_s);
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_TRUE(server.events().contains(u"DATA-REFUSED"_s));
    EXPECT_EQ(marks(), QStringList({u"1"_s, u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(w.vaSpread1->text(Col::Send, 2), u"1"_s);
    EXPECT_EQ(w.vaSpread1->text(Col::Send, 3), u"1"_s);
    EXPECT_FALSE(attachmentsLeft());
    EXPECT_TRUE(w.cmdSendPdfFiles->isEnabled());
    EXPECT_FALSE(w.vaSpread1->isLocked(Col::Send, 3));
}

TEST_F(PaySlipMail, APaySlipThatCannotBeMadeIsNeverMailed) {
    const QString question =
        u"Lähetettävän pdf-tiedoston luonnissa tapahtui virhe.\r\n\r\nJatketaanko?"_s;
    const struct {
        int answer;
        int questions;
        QString last;
    } cases[] = {{answer::No, 1, question},
                 {answer::Yes, 2, u"Lähetettäviä ei löytynyt tai ei ollut valittuna."_s}};
    for (const auto& c : cases) {
        frmPalkkaerittelyEM w;
        open(w);
        w.setTag(u"PUUTTUU.RPT"_s);
        w.txtFrom->setText(u"palkat@yritys.fi"_s);
        prompts().clear();
        prompts().answer(answer::Ok);  // Berg's address
        prompts().answer(answer::Yes);
        for (int i = 0; i < c.questions; ++i) {
            prompts().answer(answer::Ok);  // the runner's own two messages
            prompts().answer(answer::Ok);
            prompts().answer(c.answer);
        }
        w.cmdSendPdfFiles_Click();
        EXPECT_EQ(prompted().count(question), c.questions);
        for (const auto& s : prompts().shown())
            if (s.prompt == question)
                EXPECT_EQ(s.style, style::YesNo | style::Information | style::DefaultButton2);
        EXPECT_EQ(prompted().last(), c.last);
        EXPECT_EQ(marks(), QStringList({u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
        EXPECT_FALSE(attachmentsLeft());
        EXPECT_TRUE(w.cmdSendPdfFiles->isEnabled());
    }
}

TEST_F(PaySlipMail, ACancelAsksWhetherToGoOn) {
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, u"tunnus"_s, u"salasana"_s);
    ASSERT_TRUE(server.running());
    useOwnServer(server);
    db.execute(u"UPDATE Palkansaajat SET Sahkoposti = 'bertta@esimerkki.fi' WHERE HenkiloId = 2"_s);
    const QString asked = u"Toiminta keskeytetty! Lähetettiin 1 kpl.\r\n\r\nJatketaanko lähetystä?"_s;
    const struct {
        int answer;
        int messages;
        QStringList marks;
    } cases[] = {{answer::No, 1, {u"1"_s, u"-"_s, u"-"_s, u"-"_s}},
                 {answer::Yes, 3, {u"1"_s, u"1"_s, u"1"_s, u"-"_s}}};
    int before = 0;
    for (const auto& c : cases) {
        db.execute(u"UPDATE Palkat SET ErittelySPostiin = NULL"_s);
        frmPalkkaerittelyEM w;
        open(w);
        int row = 0;
        // The cancel is pressed while the first row is being sent.
        w.betweenRows = [&] {
            if (++row == 1) w.cmdCancel_Click();
        };
        prompts().clear();
        prompts().answer(answer::Yes);
        prompts().answer(c.answer);
        w.cmdSendPdfFiles_Click();
        EXPECT_EQ(prompted().count(asked), 1);
        EXPECT_EQ(server.messageCount() - before, c.messages);
        before = server.messageCount();
        EXPECT_EQ(marks(), c.marks);
        if (c.answer == answer::Yes)
            EXPECT_EQ(prompted().last(), u"Valittu 3 kpl. Lähetettiin 3 kpl."_s);
        else
            EXPECT_EQ(prompted().last(), asked);
        EXPECT_FALSE(w.Keskeytetty && c.answer == answer::Yes);
        EXPECT_TRUE(w.cmdSendPdfFiles->isEnabled());
    }
}

TEST_F(PaySlipMail, TheTextsSurviveClosingAndANeverOpenedWindowKeepsThem) {
    const QString message = u"Hei,\n\nliitteenä toukokuun palkkaerittely.\n\nTerveisin\nPalkka Oy"_s;
    {
        auto* w = new frmPalkkaerittelyEM;
        open(*w);
        w->txtFrom->setText(u"  Palkat <palkat@yritys.fi> "_s);
        w->txtSubject->setText(u"Erittely *nimi*"_s);
        w->txtEMailMsg->setPlainText(u"\n  "_s + message + u"\n\n"_s);
        w->close();  // deletes itself
    }
    const QString file = folder + u"email_settings_palkat001.txt"_s;
    EXPECT_EQ(platform::decodeWindows1252(readFileBytes(file)),
              (u"From=Palkat <palkat@yritys.fi>\r\nSubject=Erittely *nimi*\r\nEmailMessage="_s +
               QString(message).replace(u"\n"_s, u"\r\n"_s) + u"\r\n\r\n"_s));
    frmPalkkaerittelyEM again;
    open(again);
    EXPECT_EQ(again.txtFrom->text(), u"Palkat <palkat@yritys.fi>"_s);
    EXPECT_EQ(again.txtSubject->text(), u"Erittely *nimi*"_s);
    EXPECT_EQ(again.txtEMailMsg->toPlainText(), message);

    // Mail set to the desktop mail program: the window refuses to open and
    // leaves the kept texts alone.
    const QByteArray kept = readFileBytes(file);
    writeFileBytes(programFile(), "Server=1\r\n");
    prompts().clear();
    auto* refused = new frmPalkkaerittelyEM;
    open(*refused);
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
    EXPECT_EQ(prompted(), QStringList{u"Määrittele SMTP -palvelin.\r\n\r\nMäärittely tehdään kohdassa "
                                      "Asetukset / Sähköpostiasetukset"_s});
    EXPECT_EQ(refused->Combo1->count(), 0);
    refused->close();
    EXPECT_EQ(readFileBytes(file), kept);

    // So does the user's own choice of the mail program.
    writeFileBytes(programFile(), "Server=0\r\n");
    dispatch::writeSendMailOption(u"1"_s);
    auto* own = new frmPalkkaerittelyEM;
    open(*own);
    EXPECT_TRUE(dispatch::LatausKeskeytetty);
    own->close();
    EXPECT_EQ(readFileBytes(file), kept);
}

// Regression: the pay slip's right-hand column was narrower than an IBAN in
// its groups and a period of two dates, so the PDF cut the account's last
// digit at the column's edge (the text ran past the page's printable area
// under the cut). Every word of the slip now lies inside the printable area.
TEST_F(PaySlipMail, ThePaySlipShowsTheWholeAccountAndPeriods) {
    db.execute(
        u"UPDATE Palkat SET TiliNro = 'FI49 5000 9420 0287 30', Ajalta_pv1 = #12/1/2026#, "
        "Ajalta_pv2 = #12/31/2026#, Kausi_pv1 = #12/1/2026#, Kausi_pv2 = #12/31/2026# "
        "WHERE PalkkaId = 1"_s);
    const QString pdf = platform::mail::attachmentFolder() + u"erittely.pdf"_s;
    ASSERT_TRUE(makeFirstSlip(pdf));
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    QFile::remove(pdf);
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    // A4 less the right margin of 12 mm, in points.
    const double printableRight = (210.0 - 12.0) * 72 / 25.4;
    static const QRegularExpression word(
        uR"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re"_s);
    QStringList words, outside;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto hit = m.next();
        words << hit.captured(3);
        if (hit.captured(2).toDouble() > printableRight + 0.5)
            outside << hit.captured(3) + u" ends at "_s +
                           QString::number(hit.captured(2).toDouble() * 25.4 / 72, 'f', 1) +
                           u" mm"_s;
    }
    EXPECT_EQ(outside, QStringList());
    const QString text = words.join(u' ');
    // Beside its caption and after the net pay.
    EXPECT_EQ(text.count(u"FI49 5000 9420 0287 30"_s), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Ansaintakausi 1.12.2026 - 31.12.2026"_s)) << text.toStdString();
}

// Regression: the slip of a pay without a tax card printed "Ennakonpidätys
// 0,0 % / 0,0 %" beside the 60 % the calculation had withheld. Without a
// card the slip prints the percentage used: 60 % of wages, 13 % of a work
// compensation; a card, even one of 0 %, prints its own percentages.
TEST_F(PaySlipMail, ThePaySlipPrintsTheWithholdingPercentageUsed) {
    const struct {
        const char* what;
        const char* card;  // Veromuoto, Perusprosentti, Lisaprosentti
        const char* incomeType;
        QString printed;
    } cases[] = {
        {"a card", "'KUMULATIIVINEN', 20, 40", "201", u"Ennakonpidätys 20,0 % / 40,0 %"_s},
        {"a card of 0 %", "'KUMULATIIVINEN', 0, 0", "201", u"Ennakonpidätys 0,0 % / 0,0 %"_s},
        {"no card", "NULL, NULL, NULL", "201", u"Ennakonpidätys 60,0 % / 60,0 %"_s},
        {"no card, empty", "'', 0, 0", "201", u"Ennakonpidätys 60,0 % / 60,0 %"_s},
        {"no card, a work compensation", "NULL, 0, 0", "336", u"Ennakonpidätys 13,0 % / 13,0 %"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList card = QString::fromLatin1(c.card).split(u", "_s);
        db.execute(
            u"UPDATE Palkat SET Veromuoto = %1, Perusprosentti = %2, Lisaprosentti = %3 "
            "WHERE PalkkaId = 1"_s.arg(card[0], card[1], card[2]));
        db.execute(u"UPDATE Erittely SET Tulolaji = ? WHERE PalkkaId = 1"_s,
                   {Value(QString::fromLatin1(c.incomeType))});
        const QString pdf = platform::mail::attachmentFolder() + u"erittely.pdf"_s;
        ASSERT_TRUE(makeFirstSlip(pdf));
        const QString text = pdfText(readFileBytes(pdf), folder);
        QFile::remove(pdf);
        EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
    }
}

TEST_F(PaySlipMail, TheSecondVariantItemisesByPayType) {
    for (int variant : {0, 1}) {
        const QString pdf = platform::mail::attachmentFolder() + u"erittely.pdf"_s;
        ASSERT_TRUE(makeFirstSlip(pdf, variant));
        const QString text = pdfText(readFileBytes(pdf), folder);
        QFile::remove(pdf);
        EXPECT_TRUE(text.contains(u"Aalto Aino"_s));
        EXPECT_EQ(text.contains(u"Kuukausipalkka yhteensä"_s), variant == 1) << variant;
    }
    // No current row: nothing is made.
    frmPalkkaerittelyEM w;
    open(w);
    w.vaSpread1->setRowCount(0);
    EXPECT_FALSE(w.luoPdf(2, attachments + u"x.pdf"_s, u"{Palkat.PalkkaId} = 1"_s));
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// Each menu caption opens the window on its own variant and the report file
// of the command's "ReportFile" line, in capitals.
TEST_F(PaySlipMail, TheMenuCommandsOpenTheirVariant) {
    dispatch::resetOpeners();
    dispatch::installDispatcher();
    payroll::outputs::registerPaySlipMailWindow();
    for (int variant : {1, 0}) {
        shell::CommandArguments args;
        args.otsikko = payroll::outputs::paySlipVariants()[variant];
        args.commandText = u"Function=PALKKAERITTELYT_EMAIL\r\nReportFile=Palkkaerittely.rpt"_s;
        dispatch::SuoritaToiminto(args);
        frmPalkkaerittelyEM* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<frmPalkkaerittelyEM*>(top); found && found->isVisible())
                w = found;
        ASSERT_NE(w, nullptr) << variant;
        EXPECT_EQ(w->tag(), u"PALKKAERITTELY.RPT"_s);
        EXPECT_EQ(w->Combo3->currentIndex(), variant);
        EXPECT_EQ(w->vaSpread1->rowCount(), 4);
    }
    // Refused when mail goes through the desktop mail program.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmPalkkaerittelyEM*>(top)) top->close();
    QCoreApplication::processEvents();
    writeFileBytes(programFile(), "Server=1\r\n");
    shell::CommandArguments args;
    args.otsikko = payroll::outputs::paySlipVariants()[0];
    args.commandText = u"Function=PALKKAERITTELYT_EMAIL\r\nReportFile=Palkkaerittely.rpt"_s;
    dispatch::SuoritaToiminto(args);
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmPalkkaerittelyEM*>(top) && top->isVisible());
}

}  // namespace
}  // namespace kx::test
