// The payroll kind's own registers, opened from its menu on a new company as
// the first start makes it: the employer's company record, the employees and
// the pay-run start data, typed into with real keys and read back from the
// database; the checks of the identifiers and accounts, the occupation
// picker behind Control-Enter and the hints of the code fields.

#include "register/register_window_fixture.h"

#include "common/screenshot.h"
#include "common/typing.h"
#include "core/company_record.h"
#include "payroll/window/code_pickers.h"
#include "payroll/window/frm_ammattiluokitus.h"
#include "roads/company_content.h"

#include <QCheckBox>
#include <QDate>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <span>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace kx;
using kx::test::RegisterWindowTest;
namespace db = kx::platform::db;

namespace {

struct Typed {
    const char* column;
    const char* text;
    const char* stored;  // as the database gives it back as text
};

class PayrollForms : public RegisterWindowTest {
  protected:
    void SetUp() override {
        RegisterWindowTest::SetUp();
        // A new payroll company: the reference structure with its code
        // lists, and the company record and start data the first start
        // writes.
        path = folder + u"Palkat001"_s + db::databaseExtension();
        ASSERT_TRUE(QFile::copy(
            test::dataPath(u"templates/PALKA/Update"_s + db::databaseExtension()), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            db::Database d = db::Database::open(path);
            ASSERT_TRUE(core::writeNewCompanyRecord(d, u"PALKA"_s, u"Yhtiö 001"_s));
        }
        core::OhjelmaKoodi = u"PALKA"_s;
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        shell::ValikkoTeksti = core::decodeTextBytes(
            test::readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/menus/PALKA/Menu1.txt")));
        payroll::registerPayrollColumnBehaviours();
    }
    reg::RegisterWindow* openShown(const QString& caption) {
        reg::RegisterWindow* w = open(caption);
        if (w) {
            w->resize(1500, 760);
            EXPECT_TRUE(test::activate(*w));
        }
        return w;
    }
    // Puts the caret into the field as a click does and types the text over
    // what it holds; Tab leaves it, which runs its checks.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box)
            << box->property("dataField").toString().toStdString();
        test::press(Qt::Key_A, Qt::ControlModifier);
        test::press(Qt::Key_Delete);
        test::typeText(text + u'\t');
    }
    // Types each text into the field of its column, one after another.
    static void typeAll(reg::RegisterWindow* w, std::span<const Typed> typed) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.column);
            QWidget* box = boxOf(w, QString::fromLatin1(t.column));
            ASSERT_TRUE(box);
            ASSERT_NO_FATAL_FAILURE(typeInto(box, QString::fromUtf8(t.text)));
        }
    }
    static QWidget* boxOf(reg::RegisterWindow* w, const QString& column) {
        for (const char* name : {"Text1", "Combo1"})
            for (QWidget* c : w->findChildren<QWidget*>(QString::fromLatin1(name)))
                if (c->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0)
                    return c;
        return nullptr;
    }
    static void clickTool(reg::RegisterWindow* w, const char* key) {
        test::click(w->Toolbar1->widgetForAction(w->button(QString::fromLatin1(key))));
    }
    // The window writes the record on screen when it is closed, as its
    // toolbar has no save button.
    static void closeAsUser(reg::RegisterWindow* w) {
        QPointer<reg::RegisterWindow> window(w);
        EXPECT_TRUE(w->close());
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString stored(const QString& sql) {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
    QString path;
};

}  // namespace

TEST_F(PayrollForms, TheCompanyRecordKeepsWhatThePayrollOutputsRead) {
    reg::RegisterWindow* w = openShown(u"Yhtiö"_s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), u"Yhtiötiedot"_s);
    EXPECT_EQ(field(w, u"Nimi"_s)->text(), u"Yhtiö 001"_s);
    EXPECT_EQ(field(w, u"Vuosi"_s)->text(), QString::number(QDate::currentDate().year()));
    test::keepPicture(*w, "PYHTIO.png", QSize(1500, 760));
    const QString year = QString::number(QDate::currentDate().year());
    const Typed typed[] = {
        {"Nimi", "Palkka & Poika Oy", "Palkka & Poika Oy"},
        {"Katuosoite", "Konepajankuja 1", "Konepajankuja 1"},
        {"Postinro", "00510", "00510"},
        {"Postitmp", "HELSINKI", "HELSINKI"},
        {"YTunnus", "1572860-0", "1572860-0"},
        {"YHTEYSHENKILO", "Maija Mallikas", "Maija Mallikas"},
        {"PUHELIN", "040 123 4567", "040 123 4567"},
        {"Sahkoposti", "palkat@poika.fi", "palkat@poika.fi"},
        {"LYTunnus", "1572860-0", "1572860-0"},
        {"YhtionLahiosoite", "Konepajankuja 1", "Konepajankuja 1"},
        {"YhtionPostitmp", "00510 HELSINKI", "00510 HELSINKI"},
        {"Pankkitili", "FI49 5000 9420 0287 30", "FI49 5000 9420 0287 30"},
        {"BIC", "OKOYFIHH", "OKOYFIHH"},
        {"TELVakuutus", "56-1234567", "56-1234567"},
        {"LELTunnus", "56-7654321", "56-7654321"},
        {"SotuMaksuPros", "1,87", "1.87"},
        {"TELRaja", "60,57", "60.57"},
        {"TelPros", "7,3", "7.3"},
    };
    ASSERT_NO_FATAL_FAILURE(typeAll(w, typed));
    // The temporary employer's mark is a check box.
    QCheckBox* temporary = nullptr;
    for (QCheckBox* c : w->findChildren<QCheckBox*>(u"Check1"_s))
        if (text(w, "Check1Text", c->property("index").toInt())->property("dataField").toString() ==
            u"TilapTA")
            temporary = c;
    ASSERT_TRUE(temporary);
    test::click(temporary);
    closeAsUser(w);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    for (const Typed& t : typed)
        EXPECT_EQ(stored(u"SELECT "_s + QString::fromLatin1(t.column) + u" FROM Yhtio"_s),
                  QString::fromUtf8(t.stored))
            << t.column;
    EXPECT_EQ(stored(u"SELECT TilapTA FROM Yhtio"_s), u"Y"_s);
    EXPECT_EQ(stored(u"SELECT Vuosi FROM Yhtio"_s), year);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Yhtio"_s), u"1"_s);
}

TEST_F(PayrollForms, TheCompanyRecordRefusesAPayerIdAnAccountOrAYearThatFailsItsCheck) {
    reg::RegisterWindow* w = openShown(u"Yhtiö"_s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    const struct {
        const char* column;
        const char* typed;
        const char* message;  // how the check's message begins
    } cases[] = {
        {"LYTunnus", "1234567-8", "Y-tunnuksen tarkistemerkki väärin."},
        {"Pankkitili", "FI2112345600000786", "Pankkitili"},
        {"Vuosi", "1999", "Palkanmaksuvuosi 1999 on virheellinen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        const QString before = stored(u"SELECT "_s + column + u" FROM Yhtio"_s);
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(boxOf(w, column), QString::fromUtf8(c.typed)));
        ASSERT_FALSE(prompts().shown().empty());
        EXPECT_TRUE(prompts().last().prompt.startsWith(QString::fromUtf8(c.message)))
            << prompts().last().prompt.toStdString();
        // The stored value is back in the field, and the save keeps it.
        EXPECT_EQ(field(w, column)->text(), before);
        test::press(Qt::Key_Tab);  // the field keeps the focus until it holds a valid value
    }
    closeAsUser(w);
    for (const auto& c : cases)
        EXPECT_EQ(stored(u"SELECT "_s + QString::fromLatin1(c.column) + u" FROM Yhtio"_s),
                  c.column == std::string_view("Vuosi")
                      ? QString::number(QDate::currentDate().year())
                      : QString())
            << c.column;
    w = openShown(u"Yhtiö"_s);
    ASSERT_TRUE(w);
    // A private employer pays under a personal identity code.
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(boxOf(w, u"LYTunnus"_s), u"010190-123M"_s));
    closeAsUser(w);
    EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
    EXPECT_EQ(stored(u"SELECT LYTunnus FROM Yhtio"_s), u"010190-123M"_s);
}

TEST_F(PayrollForms, AnEmployeeTypedInIsStoredWithTaxCardBankAndOccupation) {
    reg::RegisterWindow* w = openShown(u"Palkansaajat"_s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), u"Palkansaajat"_s);
    test::keepPicture(*w, "PALKANSAAJAT.png", QSize(1500, 760));
    clickTool(w, "uusi");
    const Typed typed[] = {
        {"HenkiloNro", "1", "1"},
        {"Nimi", "Aalto Aino", "Aalto Aino"},
        {"Sotu", "010190-123M", "010190-123M"},
        {"Lahiosoite", "Esimerkkikatu 1", "Esimerkkikatu 1"},
        {"Posti", "00100 HELSINKI", "00100 HELSINKI"},
        {"Sahkoposti", "aino@example.fi", "aino@example.fi"},
        {"Pankkiryhma", "NORDEA", "NORDEA"},
        {"Pankkitili", "FI4950009420028730", "FI4950009420028730"},
        {"Veromuoto", "KUMULATIIVINEN", "KUMULATIIVINEN"},
        {"Perusprosentti", "20,5", "20.5"},
        {"Lisaprosentti", "40", "40"},
        {"Tuloraja", "36000", "36000"},
        {"VerolaskAlkKk", "1", "1"},
        {"Elmperinta", "TYEL", "TYEL"},
        {"Kuukausipalkka", "3200", "3200"},
        {"TyosuhteenAlku", "1.2.2026", "2026-02-01"},
    };
    ASSERT_NO_FATAL_FAILURE(typeAll(w, typed));
    // Control-Enter in the occupation field opens the classification; the
    // user searches by name and takes the line with Ok.
    QWidget* occupation = boxOf(w, u"Ammattikoodi"_s);
    ASSERT_TRUE(occupation);
    occupation->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto* picker =
            qobject_cast<payroll::frmAmmattiluokitus*>(QApplication::activeModalWidget());
        if (!picker) return;
        picker->Text1->setFocus();
        test::typeText(u"Upseerit"_s);
        test::click(picker->Command1);
        picked = true;
    });
    test::press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(picked);
    EXPECT_EQ(qobject_cast<QLineEdit*>(occupation)->text(), u"01100"_s);
    closeAsUser(w);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    const QString id = stored(u"SELECT MAX(HenkiloId) FROM Palkansaajat"_s);
    ASSERT_FALSE(id.isEmpty());
    for (const Typed& t : typed) {
        QString value = stored(u"SELECT "_s + QString::fromLatin1(t.column) +
                               u" FROM Palkansaajat WHERE HenkiloId = "_s + id);
        if (QString::fromLatin1(t.column).startsWith(u"Tyosuhteen"_s)) value = value.left(10);
        EXPECT_EQ(value, QString::fromUtf8(t.stored)) << t.column;
    }
    EXPECT_EQ(stored(u"SELECT Ammattikoodi FROM Palkansaajat WHERE HenkiloId = "_s + id),
              u"01100"_s);
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Palkansaajat"_s), u"1"_s);
}

TEST_F(PayrollForms, AnEmployeesIdentityCodeOrAccountThatFailsItsCheckIsRefused) {
    reg::RegisterWindow* w = openShown(u"Palkansaajat"_s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    clickTool(w, "uusi");
    ASSERT_NO_FATAL_FAILURE(typeInto(boxOf(w, u"Nimi"_s), u"Berg Bertta"_s));
    for (const auto& [column, typedText] : {std::pair{u"Sotu"_s, u"010190-123X"_s},
                                            std::pair{u"Pankkitili"_s, u"FI2112345600000786"_s}}) {
        SCOPED_TRACE(column.toStdString());
        prompts().clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(boxOf(w, column), typedText));
        EXPECT_FALSE(prompts().shown().empty());
        EXPECT_TRUE(field(w, column)->text().isEmpty()) << field(w, column)->text().toStdString();
        test::press(Qt::Key_Tab);
    }
    // Without its code the employee is stored only when the user says so
    // (a work-compensation earner may have none): the close asks.
    prompts().clear();
    prompts().answer(platform::ui::answer::Yes);
    closeAsUser(w);
    EXPECT_EQ(prompts().shown().front().prompt,
              u"Henkilötunnus puuttuu.\n\nTallennetaanko tiedot silti?"_s);
    EXPECT_EQ(stored(u"SELECT Nimi FROM Palkansaajat"_s), u"Berg Bertta"_s);
    EXPECT_EQ(stored(u"SELECT HenkiloNro FROM Palkansaajat"_s), u"1"_s);  // the next number
    EXPECT_EQ(stored(u"SELECT Sotu FROM Palkansaajat"_s), QString());
    EXPECT_EQ(stored(u"SELECT Pankkitili FROM Palkansaajat"_s), QString());
}

TEST_F(PayrollForms, TheStartDataTypedInIsWhatTheNextPayTakes) {
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Maksutiedot"_s), u"1"_s);
    EXPECT_EQ(stored(u"SELECT Kuukausi FROM Maksutiedot"_s), u"1"_s);
    reg::RegisterWindow* w = openShown(u"Palkanmaksun aloitustiedot"_s);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), u"Palkanmaksun aloitustiedot"_s);
    test::keepPicture(*w, "MAKSUTIEDOT.png", QSize(1500, 760));
    const Typed typed[] = {
        {"Maksupv", "27.2.2026", "2026-02-27"},
        {"Kuukausi", "1", "1"},
        {"Veropaivia", "28", "28"},
        {"Tyopaivia", "20", "20"},
        {"Ajalta", "helmikuu 2026", "helmikuu 2026"},
        {"Kausi_pv1", "1.2.2026", "2026-02-01"},
        {"Kausi_pv2", "28.2.2026", "2026-02-28"},
        {"Ajalta_pv1", "1.2.2026", "2026-02-01"},
        {"Ajalta_pv2", "28.2.2026", "2026-02-28"},
    };
    ASSERT_NO_FATAL_FAILURE(typeAll(w, typed));
    // One row: nothing to add or delete.
    EXPECT_FALSE(w->button(u"uusi"_s)->isEnabled());
    EXPECT_FALSE(w->button(u"poista"_s)->isEnabled());
    closeAsUser(w);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    for (const Typed& t : typed)
        EXPECT_EQ(stored(u"SELECT "_s + QString::fromLatin1(t.column) + u" FROM Maksutiedot"_s)
                      .left(QString::fromLatin1(t.stored).size()),
                  QString::fromUtf8(t.stored))
            << t.column;
    EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Maksutiedot"_s), u"1"_s);
}

TEST_F(PayrollForms, TheCodeFieldsAndTheirLabelsNameTheirControlEnterLookUps) {
    const struct {
        const char* caption;
        const char* column;
        const char* other;
        QString hint;
    } cases[] = {
        {"Palkansaajat", "Ammattikoodi", "Nimi", u"Paina Control-Enter = Ammattikoodin haku"_s},
        {"Palkkalajit", "Tulolaji", "Palkkalaji",
         u"Paina Control-Enter = Hae Tulorekisterin tulolaji"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        reg::RegisterWindow* w = openShown(QString::fromLatin1(c.caption));
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        QLineEdit* box = field(w, QString::fromLatin1(c.column));
        QLineEdit* other = field(w, QString::fromLatin1(c.other));
        ASSERT_TRUE(box && other);
        QLabel* label = qobject_cast<QLabel*>(
            runtime::controlElement(w, u"Label1"_s, box->property("index").toInt()));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.column));
        // The pointer comes from another field onto the code field, then
        // onto its label, then back onto the other field.
        QTest::mouseMove(other);
        QApplication::processEvents();
        QTest::mouseMove(box);
        QApplication::processEvents();
        EXPECT_EQ(box->toolTip(), c.hint);
        QTest::mouseMove(label);
        QApplication::processEvents();
        EXPECT_EQ(label->toolTip(), c.hint);
        QTest::mouseMove(other);
        QApplication::processEvents();
        EXPECT_TRUE(other->toolTip().isEmpty());
        closeAsUser(w);
    }
}

// A pay showed an employee's account as "FI10 1234 5600 0002 07" and a later
// pay as "FI1012345600000207", after the employee register had been opened:
// the register had not written the account (the pay window's save had kept
// the account's machine form). Opened, looked through and closed untouched,
// the register changes nothing in the database; only its first opening in
// a company whose employees have no tax-calculation start date yet gives
// them the first day of the year. An account stored without blanks shows in
// groups of four, as one stored with them does.
TEST_F(PayrollForms, TheEmployeeRegisterOpenedAndClosedUntouchedWritesNothing) {
    const struct {
        const char* name;
        const char* startDate;  // the first employee's; the other has none
        bool datesWritten;
    } cases[] = {{"start dates kept", "#1/1/2026#", false}, {"no start dates yet", "NULL", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            db::Database d = db::Database::open(path);
            d.execute(u"DELETE FROM Palkansaajat"_s);
            d.execute(
                QStringLiteral(
                    "INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Pankkiryhma, "
                    "Pankkitili, Veromuoto, VerolaskAlkKk, VerolaskAlkPv, TyosuhteenAlku) "
                    "VALUES (1, 1, 'Aalto Aino', '150190-123N', 'NORDEA', "
                    "'FI64 1234 5600 0001 08', 'KUMULATIIVINEN', 1, %1, #1/1/2020#)")
                    .arg(QString::fromLatin1(c.startDate)));
            d.execute(
                u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Pankkiryhma, "
                "Pankkitili, Veromuoto, VerolaskAlkKk, TyosuhteenAlku) VALUES (2, 2, "
                "'Berg Bertta', '100270-234N', 'NORDEA', 'FI1012345600000207', "
                "'KUMULATIIVINEN', 1, #1/1/2020#)"_s);
        }
        const test::Content before = test::contentOf(path);

        reg::RegisterWindow* w = openShown(u"Palkansaajat"_s);
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        clickTool(w, "ensimmainen");
        QWidget* account = boxOf(w, u"Pankkitili"_s);
        ASSERT_TRUE(account);
        EXPECT_EQ(platform::DataControl::controlText(account), u"FI64 1234 5600 0001 08"_s);
        clickTool(w, "seuraava");
        EXPECT_EQ(platform::DataControl::controlText(account), u"FI10 1234 5600 0002 07"_s);
        // Through the account box and out of it, as a user reading it does.
        account->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        test::press(Qt::Key_Tab);
        clickTool(w, "ensimmainen");
        closeAsUser(w);
        EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();

        const QString changes = test::changesBetween(before, test::contentOf(path));
        EXPECT_EQ(stored(u"SELECT Pankkitili FROM Palkansaajat WHERE HenkiloId = 2"_s),
                  u"FI1012345600000207"_s);
        if (c.datesWritten) {
            // Both employees' rows, each with its start date of the year
            // and nothing else, the accounts as they were.
            EXPECT_EQ(changes.count(u"Palkansaajat - "_s), 2) << changes.toStdString();
            EXPECT_EQ(changes.count(u"Palkansaajat + "_s), 2) << changes.toStdString();
            EXPECT_EQ(changes.count(u'\n'), 3) << changes.toStdString();
            const QString firstOfYear =
                QDate(QDate::currentDate().year(), 1, 1).toString(Qt::ISODate);
            EXPECT_EQ(stored(u"SELECT COUNT(*) FROM Palkansaajat WHERE VerolaskAlkPv = #%1# AND "
                             "Pankkitili IN ('FI64 1234 5600 0001 08', 'FI1012345600000207')"_s.arg(
                                 firstOfYear)),
                      u"2"_s);
        } else {
            EXPECT_EQ(changes, QString());
        }
    }
}
