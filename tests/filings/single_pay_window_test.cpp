// The earnings-report window typed into offscreen over a payroll company of
// two pays, the relay played by the loopback stand-in that validates every
// message against the register's schema: the sender's box checked before a
// report is built, the shown report kept as a file, the net pay without the
// benefits in kind, and one pay sent new, replaced and checked on its own.

#include "filings/filing_company.h"
#include "common/screenshot.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "filings/payroll_template.h"
#include "filings/transport/register_settings.h"
#include "filings/windows/PIlmoitusKatre.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "runtime/katre_account.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using kx::filings::PIlmoitusKatre;
namespace ui = kx::platform::ui;

// Aino's pay carries a phone benefit of 20 €: taxable 3 020, paid out
// 3 000 − 600 − 214,50 − 26,70 = 2 158,80. Bertta's pay has money only.
const char* const kCompany[] = {
    "INSERT INTO Yhtio (Nimi, LYTunnus, Yhteyshenkilo, Puhelin, Vuosi, TELVakuutus, TELRaja) "
    "VALUES ('Palkka Oy', '1234567-1', 'Anna Palkka', '040 1234', 2024, '54-123', 60.57)",
    "INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa) "
    "VALUES (1, '1', 'Kuukausipalkka', 'RAHAPALKKA', 'KUUKAUSIPALKKA')",
    "INSERT INTO Palkkalajit (PalkkalajiId, PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa) "
    "VALUES (2, '2', 'Puhelinetu', 'PUHELINETU', 'KIINTEÄ')",
    "INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Ammattikoodi) VALUES "
    "(1, 'Aalto Aino', '010190-123M', '41100')",
    "INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, Ammattikoodi) VALUES "
    "(2, 'Berg Bertta', '020290-2229', '41100')",
    "INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Kuukausi, ElmPerinta, Suorituslaji, "
    "Veromuoto, SotuMaksuPros, Brutto, Luontaisetu, Verollinen, VahEnnenEnnPid, Ennakonpidatys, "
    "Elakevakuutus, TyottVakuutus, AYJasenmaksu, MuuPidatys, Maksetaan, Ajalta_pv1, Ajalta_Pv2, "
    "Kausi_pv1, Kausi_pv2) VALUES (10, 1, 'Aalto Aino', #3/28/2024#, 1, 'TYEL', '01', "
    "'KIINTEÄ TULORAJA', 1.16, 3000, 20, 3020, 0, 600, 214.5, 26.7, 0, 0, 2158.8, #3/1/2024#, "
    "#3/31/2024#, #3/1/2024#, #3/31/2024#)",
    "INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Kuukausi, ElmPerinta, Suorituslaji, "
    "Veromuoto, SotuMaksuPros, Brutto, Luontaisetu, Verollinen, VahEnnenEnnPid, Ennakonpidatys, "
    "Elakevakuutus, TyottVakuutus, AYJasenmaksu, MuuPidatys, Maksetaan, Ajalta_pv1, Ajalta_Pv2, "
    "Kausi_pv1, Kausi_pv2) VALUES (11, 2, 'Berg Bertta', #3/28/2024#, 1, 'TYEL', '01', "
    "'KIINTEÄ TULORAJA', 1.16, 2000, 0, 2000, 0, 400, 143, 17.8, 0, 0, 1439.2, #3/1/2024#, "
    "#3/31/2024#, #3/1/2024#, #3/31/2024#)",
    "INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Tulolaji, Kpl, Mk) VALUES "
    "(1, 10, 1, '201', 1, 3000)",
    "INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Tulolaji, Kpl, Mk) VALUES "
    "(2, 10, 2, '330', 1, 20)",
    "INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Tulolaji, Kpl, Mk) VALUES "
    "(1, 11, 1, '201', 1, 2000)",
};

// The amount of the income type's transaction in a report's lines.
QString amountOf(const QString& xml, const QString& code) {
    const QString tag = u"<TransactionCode>"_s + code + u"</TransactionCode>"_s;
    const qsizetype at = xml.indexOf(tag);
    if (at < 0) return {};
    const qsizetype start = xml.indexOf(u"<Amount>"_s, at) + 8;
    return xml.mid(start, xml.indexOf(u"</Amount>"_s, start) - start);
}

class SinglePayWindow : public FilingCompany {
  protected:
    void SetUp() override { makeCompany(kCompany); }
    void open(PIlmoitusKatre& window, const QString& sender) {
        runtime::writeKatreAccount(runtime::katreAccountFile(),
                                   {sender, u"salasana"_s, true, false});
        window.today = [] { return QDate(2024, 4, 10); };
        window.viewer = [](const QString&, const QString&) {};
        window.environment().certificateFound = [](const QString&) { return true; };
        window.Form_Load();
        window.show();
        window.activateWindow();
    }
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Clicks the pay's row of the pays grid, opens the grid's pop-up there
    // with the menu key and picks the item by its caption with the keys.
    static void pickForPay(PIlmoitusKatre& window, int row, const QString& caption) {
        QTableWidget* pays = window.vaSpread5[2];
        const QPoint at = pays->visualRect(pays->model()->index(row, 5)).center();
        QTest::mouseClick(pays->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(pays->currentRow(), row);
        // The event the menu key gives the grid under the window system.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, pays->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pays->viewport(), &menuKey);
        QMenu* menu = window.mnuPalkka;
        ASSERT_TRUE(menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        int steps = 0;
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            ++steps;
            if (a->text() == caption) break;
        }
        for (int i = 0; i < steps; ++i) QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction()->text(), caption);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    std::vector<QString> storedDeliveries() const {
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        std::vector<QString> rows;
        for (platform::db::Recordset rs = database.openRecordset(
                 u"SELECT TRviite, TRtila FROM Palkat ORDER BY PalkkaId"_s,
                 platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            rows.push_back(rs.text(0) + u' ' + rs.text(1));
        return rows;
    }

};

// A report built with the sender's box empty lacked the delivery's creator and
// sender and was shown as if ready, failing the register's schema in silence.
TEST_F(SinglePayWindow, AnEmptyOrWrongSenderIsRefusedNamingTheBoxAndAShownReportIsKept) {
    PIlmoitusKatre window;
    open(window, QString());
    const QString reports = folder.path() + u"Tulorekisteri/"_s;
    const struct {
        const char* typed;
        QString refusal;
    } cases[] = {
        {"", u"Lähettäjän y-tunnus puuttuu. Kirjoita lähettäjän y-tunnus kohtaan Lähettäjä › "
             "Y-tunnus."_s},
        {"7654321-3", u"Lähettäjän y-tunnus 7654321-3 on virheellinen. Kirjoita lähettäjän "
                      "y-tunnus kohtaan Lähettäjä › Y-tunnus."_s},
    };
    for (const auto& c : cases) {
        typeInto(window.Text0[1], QString::fromUtf8(c.typed));
        const size_t asked = prompts.shown().size();
        QTest::mouseClick(window.cmdMuodostaXML, Qt::LeftButton);
        ASSERT_GT(prompts.shown().size(), asked) << c.typed;
        EXPECT_EQ(prompts.last().prompt, c.refusal);
        EXPECT_EQ(window.vaSpread5[0]->rowCount(), 0);
        EXPECT_TRUE(window.LahetettavaXml.isEmpty());
        EXPECT_FALSE(QDir(reports).exists()) << c.typed;
    }

    typeInto(window.Text0[1], u"7654321-2"_s);
    QTest::mouseClick(window.cmdMuodostaXML, Qt::LeftButton);
    ASSERT_GT(window.vaSpread5[0]->rowCount(), 5);
    const QStringList files = QDir(reports).entryList({u"*.xml"_s}, QDir::Files);
    ASSERT_EQ(files, QStringList{u"20240328_1_1.xml"_s});
    QFile file(reports + files.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString kept = QString::fromUtf8(file.readAll());
    EXPECT_EQ(RelayStandIn::validateSigned(kept.mid(kept.indexOf(u"?>"_s) + 2)), QString());
    EXPECT_TRUE(kept.contains(u"<DeliveryDataSender>\r\n<Type>1</Type>\r\n<Code>7654321-2</Code>"_s));
    EXPECT_TRUE(window.txtTransferLog->toPlainText().contains(u"20240328_1_1.xml"_s));
    EXPECT_TRUE(relay.calls().size() <= 1);  // the month's separate reports only
}

// The net pay (409) took the taxable pay, so a phone benefit of 20 € was
// reported as money paid out; by either reporting method it is what was paid.
TEST_F(SinglePayWindow, TheNetPayIsTheMoneyPaidOutByEitherMethod) {
    const struct {
        int method;  // the option of the window
        QString aino, bertta;
    } cases[] = {{0, u"2158.80"_s, u"1439.20"_s}, {1, u"2158.80"_s, u"1439.20"_s}};
    for (const auto& c : cases) {
        PIlmoitusKatre window;
        open(window, u"7654321-2"_s);
        QTest::mouseClick(window.optionTulolajit[c.method], Qt::LeftButton);
        ASSERT_TRUE(window.optionTulolajit[c.method]->isChecked());
        prompts.answer(ui::answer::Ok);  // method 1: the lines carry income types
        QTest::mouseClick(window.cmdMuodostaXML, Qt::LeftButton);
        const QString xml = window.LahetettavaXml;
        ASSERT_FALSE(xml.isEmpty()) << c.method << prompts.last().prompt.toStdString();
        const qsizetype second = xml.indexOf(u"<Report>"_s, xml.indexOf(u"<Report>"_s) + 1);
        EXPECT_EQ(amountOf(xml.left(second), u"409"_s), c.aino) << c.method;
        EXPECT_EQ(amountOf(xml.mid(second), u"409"_s), c.bertta) << c.method;
        EXPECT_EQ(RelayStandIn::validateSigned(xml), QString());
    }
}

// "Näytä ilmoitus" and "Lähetä ilmoitus" asked "Ammattikoodi puuttuu: <name>.
// Jatketaanko?" once for each pay in a row, the work-compensation payee too,
// who needs no occupation code. One question now names them all, and its No
// builds and sends nothing.
TEST_F(SinglePayWindow, MissingOccupationCodesAreAskedInOneQuestionNamingAll) {
    {
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        database.execute(u"UPDATE Palkansaajat SET Ammattikoodi = NULL"_s);
        database.execute(
            u"INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu) VALUES "
            "(3, 'Cecil Carl', '010190-125P')"_s);
        database.execute(
            u"INSERT INTO Palkat (PalkkaId, HenkiloId, Nimi, Maksupv, Kuukausi, ElmPerinta, "
            "Suorituslaji, Veromuoto, TulolajiKoodi, SotuMaksuPros, Brutto, Luontaisetu, "
            "Verollinen, VahEnnenEnnPid, Ennakonpidatys, Elakevakuutus, TyottVakuutus, "
            "AYJasenmaksu, MuuPidatys, Maksetaan, Ajalta_pv1, Ajalta_Pv2, Kausi_pv1, Kausi_pv2) "
            "VALUES (12, 3, 'Cecil Carl', #3/28/2024#, 1, 'TYEL', 'H', 'TYÖKORVAUS EI SOTUA', "
            "'336', 0, 500, 0, 500, 0, 100, 0, 0, 0, 0, 400, #3/1/2024#, #3/31/2024#, "
            "#3/1/2024#, #3/31/2024#)"_s);
        database.execute(
            u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Tulolaji, Kpl, "
            "Mk) VALUES (1, 12, 1, '336', 1, 500)"_s);
    }
    PIlmoitusKatre window;
    open(window, u"7654321-2"_s);
    QTest::mouseClick(window.optionTulolajit[0], Qt::LeftButton);  // by income types
    const QString question =
        u"Ammattikoodi puuttuu: Aalto Aino, Berg Bertta.\r\n\r\nJatketaanko?"_s;
    const auto occupationQuestions = [this] {
        QStringList asked;
        for (const auto& shown : prompts.shown())
            if (shown.prompt.startsWith(u"Ammattikoodi puuttuu"_s)) asked << shown.prompt;
        return asked;
    };
    const size_t sent = relay.calls().size();
    const struct {
        const char* name;
        QPushButton* button;
        int answer;
        bool built;
    } cases[] = {
        {"shown, and gone on", window.cmdMuodostaXML, ui::answer::Yes, true},
        {"shown, and stopped", window.cmdMuodostaXML, ui::answer::No, false},
        {"sent, and stopped", window.cmdLahetaPalkkailmoitus, ui::answer::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        window.LahetettavaXml.clear();
        prompts.answer(c.answer);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(occupationQuestions(), QStringList{question});
        EXPECT_EQ(window.LahetettavaXml.isEmpty(), !c.built) << prompts.last().prompt.toStdString();
    }
    EXPECT_EQ(relay.calls().size(), sent);
}

// A pay changed after its batch was reported went out as a second new
// report of the whole batch: the same delivery id and report ids, ActionCode
// 1, the register's valid reports repeated. "Lähetä ilmoitus" now sends the
// changed pay's report alone as the replacement of the report the register
// has (ActionCode 2, that report's id) under the batch's next delivery id;
// an unchanged batch is not sent again.
TEST_F(SinglePayWindow, AChangedPayOfAValidBatchIsSentAsTheReplacementOfItsReportOnly) {
    PIlmoitusKatre window;
    open(window, u"7654321-2"_s);
    const size_t opened = relay.calls().size();
    relay.answer(relayStatusAnswer("3"));
    QTest::mouseClick(window.cmdLahetaPalkkailmoitus, Qt::LeftButton);
    std::vector<RelayCall> calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 1) << prompts.last().prompt.toStdString();
    EXPECT_EQ(calls.back().field(u"deliveryid"_s), "20240328_1_1");
    EXPECT_EQ(calls.back().xml.count(u"<ActionCode>1</ActionCode>"_s), 2);
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u"20240328_1_1 3"_s, u"20240328_1_1 3"_s}));

    // Nothing changed: nothing goes.
    prompts.clear();
    QTest::mouseClick(window.cmdLahetaPalkkailmoitus, Qt::LeftButton);
    EXPECT_EQ(relay.calls().size(), opened + 1);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkaerän ilmoitus 20240328_1_1 on voimassa tulorekisterissä, eikä yksikään sen "
              "palkoista ole muuttunut sen jälkeen. Ilmoitusta ei lähetetä uudelleen."_s);

    // Bertta's withholding corrected after the report.
    {
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        database.execute(
            u"UPDATE Palkat SET Ennakonpidatys = 420, Maksetaan = 1419.2 WHERE "
            "PalkkaId = 11"_s);
    }
    prompts.clear();
    relay.answer(relayStatusAnswer("3"));
    QTest::mouseClick(window.cmdLahetaPalkkailmoitus, Qt::LeftButton);
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 2) << prompts.last().prompt.toStdString();
    bool asked = false;
    for (const auto& shown : prompts.shown())
        asked = asked || shown.prompt ==
                             u"Palkkaerän ilmoitus 20240328_1_1 on voimassa tulorekisterissä, ja "
                             "sen jälkeen on muuttunut 1 palkka: Berg Bertta. Niiden ilmoitukset "
                             "korvataan korvaavalla ilmoituksella 20240328_1_2; muut palkat "
                             "jäävät tulorekisteriin ennalleen.\r\n\r\nJatketaanko?"_s;
    EXPECT_TRUE(asked);
    const RelayCall& replacement = calls.back();
    EXPECT_EQ(replacement.schemaProblems, QString()) << replacement.xml.toStdString();
    EXPECT_EQ(replacement.field(u"soapaction"_s), "SendWageReports");
    EXPECT_EQ(replacement.field(u"deliveryid"_s), "20240328_1_2");
    EXPECT_TRUE(replacement.xml.contains(u"<DeliveryId>20240328_1_2</DeliveryId>"_s));
    EXPECT_EQ(replacement.xml.count(u"<Report>"_s), 1);
    EXPECT_TRUE(
        replacement.xml.contains(u"<ActionCode>2</ActionCode><ReportId>20240328_1_1_11"
                                 "</ReportId>"_s))
        << replacement.xml.toStdString();
    EXPECT_FALSE(replacement.xml.contains(u"010190-123M"_s));  // Aino's report stays
    EXPECT_TRUE(replacement.xml.contains(u"420.00"_s)) << replacement.xml.toStdString();
    // Only the replaced pay takes the new delivery's stamps.
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u"20240328_1_1 3"_s, u"20240328_1_2 3"_s}));
    const QString reports = folder.path() + u"Tulorekisteri/"_s;
    EXPECT_TRUE(QFile::exists(reports + u"20240328_1_2.xml"_s));
    EXPECT_FALSE(QFile::exists(reports + u"20240328_1_1_2.xml"_s));
    EXPECT_TRUE(QFile::exists(reports + u"Lahetetyt/20240328_1_2.xml"_s));

    // Changed again, the pay is replaced again under the batch's next id,
    // still naming the report by the id the register first had it under.
    {
        platform::db::Database database = platform::db::Database::open(core::TietokantaPolku);
        database.execute(
            u"UPDATE Palkat SET Ennakonpidatys = 430, Maksetaan = 1409.2 WHERE "
            "PalkkaId = 11"_s);
    }
    relay.answer(relayStatusAnswer("3"));
    QTest::mouseClick(window.cmdLahetaPalkkailmoitus, Qt::LeftButton);
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 3) << prompts.last().prompt.toStdString();
    EXPECT_EQ(calls.back().schemaProblems, QString());
    EXPECT_EQ(calls.back().field(u"deliveryid"_s), "20240328_1_3");
    EXPECT_EQ(calls.back().xml.count(u"<Report>"_s), 1);
    EXPECT_TRUE(
        calls.back().xml.contains(u"<ActionCode>2</ActionCode><ReportId>20240328_1_1_11"
                                  "</ReportId>"_s))
        << calls.back().xml.toStdString();
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u"20240328_1_1 3"_s, u"20240328_1_3 3"_s}));
}

TEST_F(SinglePayWindow, OnePayIsSentNewReplacedAndCheckedOnItsOwn) {
    PIlmoitusKatre window;
    open(window, u"7654321-2"_s);
    ASSERT_EQ(window.vaSpread5[2]->rowCount(), 2);
    const size_t opened = relay.calls().size();

    // Bertta's pay alone, as a new report.
    relay.answer(relayStatusAnswer("2"));
    pickForPay(window, 1, u"Lähetä uusi ilmoitus"_s);
    std::vector<RelayCall> calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 1) << prompts.last().prompt.toStdString();
    EXPECT_EQ(calls.back().root, u"WageReportRequestToIR"_s);
    EXPECT_EQ(calls.back().schemaProblems, QString()) << calls.back().xml.toStdString();
    EXPECT_EQ(calls.back().field(u"soapaction"_s), "SendWageReport");
    EXPECT_EQ(calls.back().field(u"deliveryid"_s), "20240328_1_1");
    EXPECT_EQ(calls.back().xml.count(u"<Report>"_s), 1);
    EXPECT_TRUE(calls.back().xml.contains(u"<ActionCode>1</ActionCode><ReportId>20240328_1_1_11"
                                          "</ReportId>"_s));
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u" "_s, u"20240328_1_1 2"_s}));

    // Its state asked on its own: only that pay takes the answer.
    relay.answer(relayStatusAnswer("3"));
    pickForPay(window, 1, u"Tarkista tila"_s);
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 2);
    EXPECT_EQ(calls.back().root, u"StatusRequestToIR"_s);
    EXPECT_EQ(calls.back().schemaProblems, QString());
    EXPECT_TRUE(calls.back().xml.contains(u"<DeliveryId>20240328_1_1</DeliveryId>"_s));
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u" "_s, u"20240328_1_1 3"_s}));

    // Aino's pay was never sent: there is nothing to replace.
    pickForPay(window, 0, u"Lähetä korvaava ilmoitus"_s);
    EXPECT_EQ(prompts.last().prompt,
              u"Palkkaa (Aalto Aino) ei ole vielä lähetetty tulorekisteriin. Lähetä ensin uusi "
              "ilmoitus."_s);
    EXPECT_EQ(relay.calls().size(), opened + 2);

    // Bertta's valid report replaced under a new delivery id.
    prompts.answer(ui::answer::Ok);
    relay.answer(relayStatusAnswer("2"));
    pickForPay(window, 1, u"Lähetä korvaava ilmoitus"_s);
    calls = relay.calls();
    ASSERT_EQ(calls.size(), opened + 3) << prompts.last().prompt.toStdString();
    EXPECT_EQ(calls.back().root, u"WageReportRequestToIR"_s);
    EXPECT_EQ(calls.back().schemaProblems, QString());
    EXPECT_EQ(calls.back().field(u"deliveryid"_s), "20240328_1_2");
    EXPECT_TRUE(calls.back().xml.contains(u"<ActionCode>2</ActionCode><ReportId>20240328_1_1_11"
                                          "</ReportId>"_s));
    EXPECT_EQ(storedDeliveries(), (std::vector<QString>{u" "_s, u"20240328_1_2 2"_s}));
    EXPECT_TRUE(QFile::exists(folder.path() + u"Tulorekisteri/20240328_1_2.xml"_s));
    keepPicture(window, "katre_single_pay.png", QSize(1280, 780));
}

}  // namespace
}  // namespace kx::test
