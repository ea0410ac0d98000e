// The company record "Laskuttajatiedot" and the purchase ledger's paying
// accounts in the register window on the shipped demo companies: every
// column the window shows is stored and read back, and a business ID or an
// IBAN that fails its check is refused with the check's own message. With
// KX_SCREENSHOT_DIR set, the company record and the meter form are saved there
// as pictures for a look at their layout.

#include "register_window_fixture.h"

#include "register/fields/field_events.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/field_wiring.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <map>

using namespace kx;
using kx::test::RegisterWindowTest;
namespace db = kx::platform::db;

using namespace Qt::Literals::StringLiterals;

namespace {

class CompanyRecord : public RegisterWindowTest {
  protected:
    // The kind's demo company, current, with the kind's own menus.
    void useDemo(const QString& kind) {
        const QString ext = db::databaseExtension();
        path = folder + kind + "001" + ext;
        ASSERT_TRUE(QFile::copy(test::dataPath("demo/" + kind + "_demo" + ext), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        core::OhjelmaKoodi = kind;
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        shell::ValikkoTeksti = core::decodeTextBytes(test::readFileBytes(
            QStringLiteral(KX_SOURCE_DATA_DIR "/menus/") + kind + "/Menu1.txt"));
    }
    reg::RegisterWindow* openShown(const QString& caption) {
        reg::RegisterWindow* w = open(caption);
        if (w) {
            w->resize(1400, 700);
            w->show();
            QApplication::processEvents();
        }
        return w;
    }
    // Leaves the field as the focus does after the user typed into it; true
    // when the field kept the focus (the text was refused).
    bool leave(reg::RegisterWindow* w, const char* column, const QString& typed) {
        QLineEdit* box = field(w, column);
        w->state.KentanAlkuteksti = box->text();
        type(box, typed);
        return reg::Text1_Validate(*reg::fieldHostOf(*w), box->property("index").toInt());
    }
    QString stored(const QString& table, const QString& column) {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset("SELECT * FROM " + table, db::RecordsetType::Snapshot);
        return rs.eof() ? QString() : rs.value(column).toText();
    }
    void saveScreenshot(QWidget* w, const QString& name) {
        const QByteArray dir = qgetenv("KX_SCREENSHOT_DIR");
        if (!dir.isEmpty()) EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(dir) + "/" + name));
    }
    QString path;
};

// A value of the column's kind that fits its box.
QString sampleFor(const QString& column, const QString& tag, int maxLength) {
    static const std::map<QString, QString> special{
        {"YTUNNUS", "1572860-0"},     {"IBAN1", "FI4950009420028730"},
        {"ALV_LASKENTA", "2"},        {"TOIMITUSOSOITTEET", "1"},
        {"VIITELASKUNROPITUUS", "6"}, {"P_TILI_1", "FI0740010310007217"},
        {"VIIVASTYSKORKO", "9"},      {"BIC1", "OKOYFIHH"},
        {"VIITEALKUOSA", "12"},       {"VIITELOPPUOSA", "3"}};
    if (auto it = special.find(column.toUpper()); it != special.end()) return it->second;
    if (tag.startsWith(u"N0")) return QStringLiteral("7");
    QString text = u'T' + column;
    return maxLength > 0 ? text.left(maxLength) : text;
}

}  // namespace

TEST_F(CompanyRecord, EveryColumnItShowsIsStoredAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(useDemo("LASKU"));
    reg::RegisterWindow* w = openShown("Laskuttajatiedot");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), "Laskuttajatiedot");
    EXPECT_EQ(field(w, "Nimi")->text(), "Demo Oy");
    saveScreenshot(w, "Laskuttajatiedot.png");

    std::map<QString, QString> typed;  // column -> what the user typed
    for (QLineEdit* box : w->findChildren<QLineEdit*>("Text1")) {
        const QString column = box->property("dataField").toString();
        if (column.isEmpty() || box->isReadOnly()) continue;
        const QString text = sampleFor(column, runtime::tagOf(box), box->maxLength());
        w->state.KentanAlkuteksti = box->text();
        type(box, text);
        EXPECT_FALSE(reg::Text1_Validate(*reg::fieldHostOf(*w), box->property("index").toInt()))
            << column.toStdString();
        typed[column] = text;
    }
    for (QComboBox* box : w->findChildren<QComboBox*>("Combo1")) {
        type(box, "30 pv netto");
        typed[box->property("dataField").toString()] = "30 pv netto";
    }
    for (QWidget* box : w->findChildren<QWidget*>("TextMemo1")) {
        type(box, "Kiitos tilauksesta");
        typed[box->property("dataField").toString()] = "Kiitos tilauksesta";
    }
    int checks = 0;
    for (QCheckBox* box : w->findChildren<QCheckBox*>("Check1")) {
        box->setChecked(!box->isChecked());
        QLineEdit* value = text(w, "Check1Text", box->property("index").toInt());
        ASSERT_TRUE(value);
        typed[value->property("dataField").toString()] = value->text();
        ++checks;
    }
    EXPECT_EQ(checks, 2);  // the RF reference and the posting proposal
    EXPECT_GE(typed.size(), 28u);
    w->Toolbar1_ButtonClick("tallenna");
    for (const auto& [column, text] : typed)
        EXPECT_EQ(stored("Yhtio", column), text) << column.toStdString() << "\n"
                                                 << messages().join("\n").toStdString();
    delete w;

    // Opened again, the window shows what was stored.
    w = openShown("Laskuttajatiedot");
    ASSERT_TRUE(w);
    for (const auto& [column, text] : typed) {
        QString shown;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->property("dataField").toString() == column && c->objectName() != "Text2")
                shown = platform::DataControl::controlText(c);
        // An amount field shows its two decimals, an IBAN stored as typed,
        // without blanks, its groups of four.
        QString expected = column == "Viivastyskorko" ? text + ",00" : text;
        if (column == "P_tili_1" && text == "FI0740010310007217")
            expected = "FI07 4001 0310 0072 17";
        EXPECT_EQ(shown, expected) << column.toStdString();
    }
    // One company row: the window adds none and deletes none.
    EXPECT_FALSE(w->button("uusi")->isEnabled());
    EXPECT_FALSE(w->button("poista")->isEnabled());
}

// The company form is shared by every Finnish invoicing kind. Its "RF-viite"
// box, ticked in the district-heating kind, was ignored: its invoices kept
// national references and barcodes of version 4. Only sales invoicing
// issues RF references, so only sales invoicing offers the box.
TEST_F(CompanyRecord, TheRfReferenceBoxIsOfferedOnlyWhereItHolds) {
    const struct {
        const char* kind;
        bool offered;
    } kinds[] = {{"LASKU", true},  {"SOPIM", false}, {"JASEN", false},
                 {"VESIL", false}, {"VUOKR", false}, {"KAUKO", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        if (!path.isEmpty()) QFile::remove(path);
        ASSERT_NO_FATAL_FAILURE(useDemo(k.kind));
        reg::RegisterWindow* w = openShown("Laskuttajatiedot");
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        bool shown = false;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->property("dataField").toString().compare("RFviite", Qt::CaseInsensitive) == 0)
                shown = true;
        EXPECT_EQ(shown, k.offered);
        // The other settings of the page stay on it.
        ASSERT_NE(field(w, "ViiteAlkuosa"), nullptr);
        delete w;
    }
}

// A typed invoice whose penalty interest is empty takes the company record's
// when its customer is left; an interest typed on the invoice stays.
TEST_F(CompanyRecord, ATypedInvoiceTakesTheCompanysPenaltyInterest) {
    ASSERT_NO_FATAL_FAILURE(useDemo("LASKU"));
    {
        db::Database d = db::Database::open(path);
        d.execute("UPDATE Yhtio SET Viivastyskorko = 9");
    }
    reg::RegisterWindow* w = openShown("Laskut");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    QLineEdit* interest = field(w, "Viiv_korko");
    QLineEdit* customer = field(w, "As_nro");
    ASSERT_TRUE(interest && customer);
    for (const auto& [typed, shown] : {std::pair{"", "9"}, std::pair{"10", "10"}}) {
        SCOPED_TRACE(typed);
        type(interest, typed);
        type(customer, "101");
        reg::Text1_LostFocus(*w, customer->property("index").toInt());
        EXPECT_EQ(interest->text(), shown);
    }
    delete w;
}

TEST_F(CompanyRecord, AnInvalidBusinessIdOrIbanIsRefusedWithTheChecksMessage) {
    struct Case {
        const char* kind;
        const char* caption;
        const char* column;
        const char* typed;
        const char* message;  // how the check's message begins
        const char* title;
        const char* table = nullptr;  // a table of many records the form shows
        const char* valid = nullptr;  // a value the check takes, when not the default
    };
    // The same value type gets the same check and message in every form
    // that has a field of it: customers, billers, purchase invoices and the
    // bookkeeping company used to take a wrong business ID,
    // IBAN or reference without a word. (The payroll company's own checks,
    // which take an identity code for a private employer, are the payroll
    // forms' tests'.)
    const Case cases[] = {
        {"LASKU", "Laskuttajatiedot", "YTunnus", "1234567-8", "Y-tunnuksen tarkistemerkki väärin.",
         "Y-tunnuksen tarkistus"},
        {"LASKU", "Laskuttajatiedot", "YTunnus", "15728600", "Y-tunnus 15728600 on virheellinen.",
         "Y-tunnuksen tarkistus"},
        {"LASKU", "Laskuttajatiedot", "P_tili_1", "FI2112345600000786", "Pankkitili", "Tarkistus"},
        {"VESIL", "Laskuttajatiedot", "P_tili_1", "FI21 1234 5600 0007 85X", "Pankkitili",
         "Tarkistus"},
        {"OSTOT", "Yhtiön tiedot", "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin.",
         "Y-tunnuksen tarkistus"},
        {"OSTOT", "Yhtiön tiedot", "P_tili_1", "FI2112345600000786", "Pankkitili", "Tarkistus"},
        {"OSTOT", "Maksutilit", "Liiketunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin.",
         "Y-tunnuksen tarkistus"},
        {"OSTOT", "Maksutilit", "Pankkitili", "FI2112345600000786", "Pankkitili", "Tarkistus"},
        {"LASKU", "Asiakkaat", "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin.",
         "Y-tunnuksen tarkistus", "Asiakk"},
        {"OSTOT", "Laskuttajat", "YTUNNUS", "1572860-1", "Y-tunnuksen tarkistemerkki väärin.",
         "Y-tunnuksen tarkistus", "OASIAKK"},
        {"OSTOT", "Laskuttajat", "PANKKITILI", "FI2112345600000786", "Pankkitili", "Tarkistus",
         "OASIAKK"},
        {"OSTOT", "Ostolaskut", "VIITENRO", "12 33", "Pankkiviite virheellinen",
         "Pankkiviitteen tarkistus", "OSTOLASK", "1232"},
        {"KIRJA", "Yhtiön nimi- ja tilikausitiedot", "YTunnus", "0737546-3",
         "Y-tunnuksen tarkistemerkki väärin.", "Y-tunnuksen tarkistus", "Määrittelyt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.column + " " + c.typed);
        ASSERT_NO_FATAL_FAILURE(useDemo(c.kind));
        reg::RegisterWindow* w = openShown(QString::fromUtf8(c.caption));
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        const QString before = field(w, c.column)->text();  // empty for an account not given
        const QString storedTable = QString(c.caption) == "Maksutilit" ? "MAKSUTILIT" : "Yhtio";
        const QString storedBefore = c.table ? QString() : stored(storedTable, c.column);
        prompts().clear();
        EXPECT_TRUE(leave(w, c.column, QString::fromUtf8(c.typed)));
        ASSERT_FALSE(prompts().shown().empty());
        EXPECT_TRUE(prompts().last().prompt.startsWith(QString::fromUtf8(c.message)))
            << prompts().last().prompt.toStdString();
        EXPECT_EQ(prompts().last().title, QString::fromUtf8(c.title));
        // The stored value comes back, and nothing is written.
        EXPECT_EQ(field(w, c.column)->text(), before);
        w->Toolbar1_ButtonClick("tallenna");
        if (c.table) {
            // No record of the table took the refused value.
            db::Database d = db::Database::open(path);
            db::Recordset rs =
                d.openRecordset(u"SELECT COUNT(*) FROM [%1] WHERE %2 = ? OR %2 = ?"_s.arg(
                                    QString::fromUtf8(c.table), QString::fromLatin1(c.column)),
                                db::RecordsetType::Snapshot,
                                {platform::Value(QString::fromUtf8(c.typed)),
                                 platform::Value(QString::fromUtf8(c.typed).remove(u' '))});
            EXPECT_EQ(rs.value(0).toInt(), 0);
        } else {
            EXPECT_EQ(stored(storedTable, c.column), storedBefore);
        }
        // A valid one passes without a word.
        prompts().clear();
        EXPECT_FALSE(leave(w, c.column,
                           c.valid ? QString::fromLatin1(c.valid)
                           : QString(c.column).contains("tunnus", Qt::CaseInsensitive)
                               ? QStringLiteral("2345671-3")
                               : QStringLiteral("FI0740010310007217")));
        EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
        delete w;
        QFile::remove(path);
    }
}

// The reference's fixed parts took letters ("1A0" stored, and the invoice
// run then failed: "Viitenumeroa ei voi muodostaa luvusta 1A01001..."), a
// member's billing period in months took "1x", and an e-invoice
// intermediator took a BIC typed wrong ("ND3AFIHH"), which went into the
// e-invoice header. Each is refused where it is typed, in every kind whose
// form has it, and an operator's identifier stays an intermediator.
TEST_F(CompanyRecord, DigitsFieldsAndIntermediatorsRefuseWhatTheyCannotBe) {
    struct Case {
        const char* kind;
        const char* caption;
        const char* column;
        const char* typed;
        const char* message;          // how the message begins
        const char* valid;            // a value taken without a word
        const char* table = nullptr;  // a table of many records the form shows
    };
    const Case cases[] = {
        {"JASEN", "Laskuttajatiedot", "ViiteAlkuosa", "1A0",
         "Numerotieto 'Viite alkuun' on virheellinen.", "100"},
        {"LASKU", "Laskuttajatiedot", "ViiteAlkuosa", "12-3",
         "Numerotieto 'Viite alkuun' on virheellinen.", "0123"},
        {"SOPIM", "Laskuttajatiedot", "ViiteLoppuosa", "9x",
         "Numerotieto 'Viite loppuun' on virheellinen.", "9"},
        {"JASEN", "Jäsenet", "LaskutusjaksoKk", "1x",
         "Numerotieto 'Laskutusjakso kk' on virheellinen.", "12", "Asiakk"},
        {"JASEN", "Laskuttajatiedot", "BIC6", "ND3AFIHH", "BIC-tunnus ND3AFIHH on virheellinen.",
         "003723327487"},
        {"LASKU", "Laskuttajatiedot", "BIC6", "DABAFIH", "BIC-tunnus DABAFIH on virheellinen.",
         "E204503"},
        {"LASKU", "Asiakkaat", "BIC1", "ND3AFIHH", "BIC-tunnus ND3AFIHH on virheellinen.",
         "E204503", "Asiakk"},
        {"JASEN", "Jäsenet", "BIC1", "DABAFIH", "BIC-tunnus DABAFIH on virheellinen.", "NDEAFIHH",
         "Asiakk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.column + " " + c.typed);
        ASSERT_NO_FATAL_FAILURE(useDemo(c.kind));
        reg::RegisterWindow* w = openShown(QString::fromUtf8(c.caption));
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        const QString before = field(w, c.column)->text();
        const QString storedBefore = c.table ? QString() : stored("Yhtio", c.column);
        prompts().clear();
        EXPECT_TRUE(leave(w, c.column, QString::fromUtf8(c.typed)));
        ASSERT_FALSE(prompts().shown().empty());
        EXPECT_TRUE(prompts().last().prompt.startsWith(QString::fromUtf8(c.message)))
            << prompts().last().prompt.toStdString();
        EXPECT_EQ(field(w, c.column)->text(), before);
        w->Toolbar1_ButtonClick("tallenna");
        if (c.table) {
            db::Database d = db::Database::open(path);
            db::Recordset rs = d.openRecordset(
                u"SELECT COUNT(*) FROM [%1] WHERE %2 = ?"_s.arg(QString::fromUtf8(c.table),
                                                                QString::fromLatin1(c.column)),
                db::RecordsetType::Snapshot, {platform::Value(QString::fromUtf8(c.typed))});
            EXPECT_EQ(rs.value(0).toInt(), 0);
        } else {
            EXPECT_EQ(stored("Yhtio", c.column), storedBefore);
        }
        prompts().clear();
        EXPECT_FALSE(leave(w, c.column, QString::fromLatin1(c.valid)));
        EXPECT_TRUE(prompts().shown().empty()) << prompts().last().prompt.toStdString();
        delete w;
        QFile::remove(path);
    }
}

TEST_F(CompanyRecord, TheMeterFormShowsAMeterWithItsCustomerAndTotals) {
    ASSERT_NO_FATAL_FAILURE(useDemo("VESIL"));
    reg::RegisterWindow* w = openShown("Mittarit");
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    w->Toolbar1_ButtonClick("ensimmainen");
    QApplication::processEvents();
    EXPECT_EQ(field(w, "Mittarinumero")->text(), "1001");
    EXPECT_EQ(display(w, "Nimi", "R 1")->text(), "Anna Aalto");
    EXPECT_FALSE(field(w, "Yhteensa")->text().isEmpty());
    saveScreenshot(w, "Mittarit.png");
    // The readings and the meter's billing rows open on the same demo.
    for (const char* caption : {"Mittarilukemat", "Mittarien laskutusperusteet"}) {
        reg::RegisterWindow* other = openShown(QString::fromUtf8(caption));
        ASSERT_TRUE(other) << caption << messages().join("\n").toStdString();
        EXPECT_FALSE(display(other, "Mittarinumero", "R 1")->text().isEmpty()) << caption;
    }
}
