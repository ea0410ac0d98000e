// A value its field's check refuses, typed as a person types into every
// register window that takes such a value, in both editions. In a new record
// or an empty field the refused text used to stay in the box: Escape did not
// take it back, and the window's close button wrote it without a question
// (a new customer stored with business ID 1572860-1, a biller with an IBAN
// whose Finnish account part fails). Now an empty field is treated as a
// filled one (the refused text goes, the focus stays), and the field's check
// runs again when the record is left or the window closed: the refused value
// is never stored, and closing asks whether to drop it.

#include "register_window_fixture.h"

#include "common/typing.h"

#include <QToolBar>

namespace kx::test {
namespace {

namespace answer = platform::ui::answer;
namespace db = platform::db;

struct Case {
    const char* kind;
    const char* caption;  // the menu item that opens the window
    const char* table;
    const char* column;
    const char* typed;
    const char* message;    // how the check's message begins
    const char* more = "";  // what else it says
    bool newRecord = true;  // typed into a new record, else into the stored one
};

const Case kCases[] = {
    {"LASKU", "Asiakkaat", "Asiakk", "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin."},
    {"LASKU", "Asiakkaat", "Asiakk", "Suoraveloitustili", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    {"VESIL", "Asiakkaat", "Asiakk", "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin."},
    // The company's own reference accounts took any account.
    {"LASKU", "Viitetapahtumat", "Viitetapahtumat", "Pankkitili", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    {"OSTOT", "Laskuttajat", "OASIAKK", "YTUNNUS", "1572860-1",
     "Y-tunnuksen tarkistemerkki väärin."},
    // The check digits are right; the Finnish account inside is not.
    {"OSTOT", "Laskuttajat", "OASIAKK", "PANKKITILI", "FI9112345600000786",
     "Pankkitili FI91 1234 5600 0007 86 virheellinen", "Tilinumero-osa ei ole kelvollinen"},
    // A wrong check digit in a biller's or the company's IBAN was told as
    // "Pankkitili 12345600000786 virheellinen", without the country and the
    // check digits the user typed.
    {"OSTOT", "Laskuttajat", "OASIAKK", "PANKKITILI", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen", "IBANin tarkistenumerot eivät täsmää."},
    {"OSTOT", "Yhtiön tiedot", "Yhtio", "P_tili_1", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen", "", false},
    {"OSTOT", "Maksutilit", "MAKSUTILIT", "Liiketunnus", "1572860-1",
     "Y-tunnuksen tarkistemerkki väärin."},
    {"OSTOT", "Maksutilit", "MAKSUTILIT", "Pankkitili", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    {"JASEN", "Jäsenet", "Asiakk", "Suoraveloitustili", "FI2112345600000786",
     "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    // An account with a letter used to be put back in silence here.
    {"PALKA", "Palkansaajat", "Palkansaajat", "Pankkitili", "12345A-785",
     "Pankkitili 12345A-785 virheellinen"},
    // An IBAN was named by its account part alone ("Pankkitili
    // 12345600000786 virheellinen"), which the user had not typed; it is
    // named in groups of four, as every window shows it.
    {"PALKA", "Palkansaajat", "Palkansaajat", "Pankkitili", "FI9112345600000786",
     "Pankkitili FI91 1234 5600 0007 86 virheellinen", "Tilinumero-osa ei ole kelvollinen"},
    {"PALKA", "Palkansaajat", "Palkansaajat", "Sotu", "131052-308A", "Henkilötunnus virheellinen"},
    {"PALKA", "Yhtiö", "Yhtio", "Pankkitili", "12345A-785", "Pankkitili 12345A-785 virheellinen",
     "", false},
    {"LASKU", "Laskuttajatiedot", "Yhtio", "P_tili_1", "12345A-785",
     "Pankkitili 12345A-785 virheellinen", "", false},
    {"LASKU", "Laskuttajatiedot", "Yhtio", "YTunnus", "1572860-1",
     "Y-tunnuksen tarkistemerkki väärin.", "", false},
    {"OSTOT", "Yhtiön tiedot", "Yhtio", "P_tili_1", "12345A-785",
     "Pankkitili 12345A-785 virheellinen", "", false},
    // A domestic account passed where the account is printed in an
    // invoice's IBAN box, or written into a payment file as an IBAN: the
    // rent company's "123456-785" stood in the IBAN box of its invoices.
    {"VUOKR", "Laskuttajatiedot", "Yhtio", "P_tili_1", "123456-785",
     "Pankkitili 123456-785 virheellinen", "IBAN-muodossa", false},
    {"LASKU", "Laskuttajatiedot", "Yhtio", "P_tili_1", "123456-785",
     "Pankkitili 123456-785 virheellinen", "IBAN-muodossa", false},
    {"PALKA", "Yhtiö", "Yhtio", "Pankkitili", "123456-785", "Pankkitili 123456-785 virheellinen",
     "IBAN-muodossa", false},
    {"OSTOT", "Maksutilit", "MAKSUTILIT", "Pankkitili", "123456-785",
     "Pankkitili 123456-785 virheellinen", "IBAN-muodossa"},
    {"KIRJA", "Yhtiön nimi- ja tilikausitiedot", "Määrittelyt", "YTunnus", "0737546-3",
     "Y-tunnuksen tarkistemerkki väärin.", "", false},
    // A rent or sales invoice's reference with a wrong check digit (10058
    // is right) was stored without a word.
    {"VUOKR", "Laskut", "Laskut", "Pankkiviite", "10057", "Pankkiviite virheellinen", "", false},
    {"LASKU", "Laskut", "Laskut", "Pankkiviite", "10057", "Pankkiviite virheellinen", "", false},
    {"SOPIM", "Asiakkaat", "Asiakk", "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin."},
    {"KIRJA", "Tositetiliotteiden tilinumerot", "Titotilit", "Pankkitilinumero",
     "FI2112345600000786", "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    // The English edition checks the customer's IBAN and tells it in English,
    // naming it whole in the groups of four the forms show: it used to name
    // "12345600000786", the account part without its blanks and country,
    // which the user had not written. The Finnish edition named it so too.
    {"INVOI", "Customers", "customers", "IBAN1", "FI21 1234 5600 0007 86",
     "Bank account FI21 1234 5600 0007 86 is invalid",
     "The check digits of the IBAN do not match."},
    {"INVOI", "Customers", "customers", "IBAN1", "FI9112345600000786",
     "Bank account FI91 1234 5600 0007 86 is invalid",
     "The account part is no valid Finnish account"},
    {"INVOI", "Company", "company", "bank_account_1", "FI2112345600000786",
     "Bank account FI21 1234 5600 0007 86 is invalid", "The check digits of the IBAN do not match.",
     false},
    // A BIC was never checked: a biller's "NDEAFIH" or "ND3AFIHH" went into
    // the SEPA file, whose schema then refused the whole file. Every BIC
    // field now takes only what the file's schema takes.
    {"OSTOT", "Laskuttajat", "OASIAKK", "BIC", "NDEAFIH", "BIC-tunnus NDEAFIH on virheellinen.",
     "8 tai 11 merkkiä"},
    {"OSTOT", "Laskuttajat", "OASIAKK", "BIC", "ND3AFIHH", "BIC-tunnus ND3AFIHH on virheellinen."},
    {"OSTOT", "Maksutilit", "MAKSUTILIT", "BIC", "NDEAFI1H",
     "BIC-tunnus NDEAFI1H on virheellinen."},
    {"OSTOT", "Yhtiön tiedot", "Yhtio", "BIC1", "ndeafihh", "BIC-tunnus ndeafihh on virheellinen.",
     "isoin kirjaimin", false},
    {"LASKU", "Laskuttajatiedot", "Yhtio", "BIC1", "NDEAFIHHX",
     "BIC-tunnus NDEAFIHHX on virheellinen.", "", false},
    {"PALKA", "Yhtiö", "Yhtio", "BIC", "OKOYFI", "BIC-tunnus OKOYFI on virheellinen.", "", false},
    {"INVOI", "Company", "company", "bic", "AABAF22", "BIC AABAF22 is invalid.",
     "8 or 11 characters", false},
    // The English customer's BIC, the bank's of the IBAN beside it, took any
    // text.
    {"INVOI", "Customers", "customers", "BIC1", "nwbkgb2l", "BIC nwbkgb2l is invalid.",
     "8 or 11 characters"},
};

class RefusedValue : public RegisterWindowTest {
  protected:
    // The prompts shown since the last look, one text each.
    QStringList told() {
        QStringList out;
        for (const auto& s : prompts().shown()) out << s.prompt;
        prompts().clear();
        return out;
    }
    // The case's window opened, sized to show its fields, and in front.
    reg::RegisterWindow* openInFront(const Case& c) {
        reg::RegisterWindow* w = open(QString::fromUtf8(c.caption));
        if (!w) return nullptr;
        w->resize(1200, 700);
        return activate(*w) ? w : nullptr;
    }
    qint64 holding(const QString& path, const Case& c) {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset(
            QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?")
                .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.column)),
            db::RecordsetType::Snapshot, {platform::Value(QString::fromUtf8(c.typed))});
        return rs.value(0).toInt();
    }
    qint64 rows(const QString& path, const Case& c) {
        db::Database d = db::Database::open(path);
        db::Recordset rs = d.openRecordset(
            QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QString::fromUtf8(c.table)),
            db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
};

// The check's message, as the case gives it.
void expectRefusal(const QStringList& told, const Case& c) {
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.first().startsWith(QString::fromUtf8(c.message)))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QString::fromUtf8(c.more))) << told.first().toStdString();
}

TEST_F(RefusedValue, ARefusedValueIsNeverStoredAndClosingAsksWhetherToDropIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.caption + " " + c.column + " " + c.typed);
        const QString path = useDemo(QString::fromLatin1(c.kind));
        ASSERT_FALSE(path.isEmpty());
        const qint64 before = rows(path, c);
        QPointer<reg::RegisterWindow> w = openInFront(c);
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        if (c.newRecord)
            ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
        else if (w->button("lukitse")->isChecked())
            ASSERT_NO_FATAL_FAILURE(clickButton(w, "lukitse"));
        QLineEdit* box = field(w, QString::fromUtf8(c.column));
        ASSERT_TRUE(box);
        const QString stored = box->text();
        kx::test::click(box);
        box->selectAll();
        told();
        typeText(QString::fromUtf8(c.typed) + u'\t');
        ASSERT_NO_FATAL_FAILURE(expectRefusal(told(), c));
        // The focus stays, and the field has its stored value again (an
        // empty field, its text from before the typing).
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), stored);
        if (!c.newRecord) {
            w->close();
            QApplication::processEvents();
            EXPECT_FALSE(w && w->isVisible());
            EXPECT_TRUE(told().isEmpty());
            EXPECT_EQ(holding(path, c), 0);
            if (w) delete w.data();
            continue;
        }
        // Typed again and the window closed at once, the field not left:
        // the close checks it and asks; No keeps the window and the text.
        typeText(QString::fromUtf8(c.typed));
        prompts().answer(answer::Ok);
        prompts().answer(answer::No);
        w->close();
        QApplication::processEvents();
        QStringList shown = told();
        ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRefusal(shown, c));
        EXPECT_EQ(shown[1].trimmed(), core::englishEdition()
                                          ? "Close without saving data?"
                                          : "Suljetaanko tallentamatta tietoja.");
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(holding(path, c), 0);
        // Escape gives back what the field had when the user came into it.
        press(Qt::Key_Escape);
        EXPECT_EQ(box->text(), stored);
        // Typed once more and closed, Yes drops it, and the new record with it.
        typeText(QString::fromUtf8(c.typed));
        prompts().answer(answer::Ok);
        prompts().answer(answer::Yes);
        w->close();
        QApplication::processEvents();
        EXPECT_FALSE(w && w->isVisible());
        EXPECT_EQ(holding(path, c), 0);
        EXPECT_EQ(rows(path, c), before);
        if (w) delete w.data();
        prompts().dropAnswers();
    }
}

// A refused business ID left as the check put it back (empty) in a new
// customer whose name was typed: the close button stored the customer
// without its business ID and without a word. The close tells the refusal
// again and asks; No keeps the window, Yes stores nothing of the customer.
TEST_F(RefusedValue, ANewRecordLeftAtARefusedValueIsNotClosedInSilence) {
    const Case c{"LASKU",   "Asiakkaat", "Asiakk",
                 "YTunnus", "1572860-1", "Y-tunnuksen tarkistemerkki väärin."};
    const QString path = useDemo(QString::fromLatin1(c.kind));
    ASSERT_FALSE(path.isEmpty());
    const qint64 before = rows(path, c);
    QPointer<reg::RegisterWindow> w = openInFront(c);
    ASSERT_TRUE(w) << messages().join("\n").toStdString();
    ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
    QLineEdit* name = field(w, QStringLiteral("Nimi"));
    ASSERT_TRUE(name);
    kx::test::click(name);
    typeText(QStringLiteral("Kallis Oy\t"));
    QLineEdit* box = field(w, QString::fromUtf8(c.column));
    ASSERT_TRUE(box);
    kx::test::click(box);
    box->selectAll();
    told();
    typeText(QString::fromUtf8(c.typed) + u'\t');
    ASSERT_NO_FATAL_FAILURE(expectRefusal(told(), c));
    for (const auto reply : {answer::No, answer::Yes}) {
        prompts().answer(answer::Ok);
        prompts().answer(reply);
        w->close();
        QApplication::processEvents();
        const QStringList shown = told();
        ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRefusal(shown, c));
        EXPECT_EQ(shown[1].trimmed(), "Suljetaanko tallentamatta tietoja.");
        EXPECT_EQ(bool(w && w->isVisible()), reply == answer::No);
        EXPECT_EQ(rows(path, c), before);
    }
    if (w) delete w.data();
    prompts().dropAnswers();
}

// A stored record's other field typed (the phone) and its empty account
// field given a refused IBAN: Escape in the emptied field left the refusal
// standing, so every close told it again though the field showed nothing,
// and the close then asked whether to go without saving, losing the phone.
// Escape gives back the stored value (or none) and forgets the refusal; the
// close then stores the phone, as any close does.
struct EscapedCase {
    const char* kind;
    const char* caption;
    const char* table;
    const char* key;    // the record's key column
    const char* other;  // the field typed first and stored
    const char* otherText;
    const char* column;  // the field whose entry is refused
    const char* typed;
    const char* message;
};

const EscapedCase kEscapedCases[] = {
    {"SOPIM", "Asiakkaat", "Asiakk", "Asiakasnum", "Puhelin", "0401112222", "Suoraveloitustili",
     "FI21 1234 5600 0007 86", "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    {"JASEN", "Jäsenet", "Asiakk", "Asiakasnum", "Puhelin", "0401112222", "Suoraveloitustili",
     "FI2112345600000786", "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
    // A stored account comes back.
    {"OSTOT", "Laskuttajat", "OASIAKK", "HAKUNRO", "PUHELIN", "0401112222", "PANKKITILI",
     "FI2112345600000786", "Pankkitili FI21 1234 5600 0007 86 virheellinen"},
};

TEST_F(RefusedValue, EscapeForgetsARefusedValueAndTheCloseStoresTheRest) {
    for (const EscapedCase& c : kEscapedCases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.caption + " " + c.column);
        const QString path = useDemo(QString::fromLatin1(c.kind));
        ASSERT_FALSE(path.isEmpty());
        QPointer<reg::RegisterWindow> w =
            openInFront(Case{c.kind, c.caption, c.table, c.column, c.typed, c.message});
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        if (w->button("lukitse")->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(clickButton(w, "lukitse"));
        }
        QLineEdit* key = field(w, QString::fromUtf8(c.key));
        QLineEdit* other = field(w, QString::fromUtf8(c.other));
        QLineEdit* box = field(w, QString::fromUtf8(c.column));
        ASSERT_TRUE(key && other && box);
        const QString record = key->text();
        const QString stored = box->text();
        kx::test::click(other);
        other->selectAll();
        typeText(QString::fromUtf8(c.otherText) + u'\t');
        kx::test::click(box);
        box->selectAll();
        told();
        typeText(QString::fromUtf8(c.typed) + u'\t');
        const Case refusal{c.kind, c.caption, c.table, c.column, c.typed, c.message};
        ASSERT_NO_FATAL_FAILURE(expectRefusal(told(), refusal));
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The close tells it again and asks; No keeps the window. (A stored
        // value came back, and the close would store the record.)
        if (stored.isEmpty()) {
            prompts().answer(answer::Ok);
            prompts().answer(answer::No);
            w->close();
            QApplication::processEvents();
            ASSERT_NO_FATAL_FAILURE(expectRefusal(told(), refusal));
            ASSERT_TRUE(w && w->isVisible());
            prompts().dropAnswers();
        }
        // Escape in the field the refusal emptied: the stored value, and no
        // refusal told again by the close, which stores the phone.
        kx::test::click(box);
        press(Qt::Key_Escape);
        EXPECT_EQ(box->text(), stored);
        prompts().answer(answer::Ok);
        prompts().answer(answer::No);
        w->close();
        QApplication::processEvents();
        EXPECT_TRUE(told().isEmpty());
        EXPECT_FALSE(w && w->isVisible());
        db::Database d = db::Database::open(path);
        db::Recordset rs =
            d.openRecordset(QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE [%4] = ?")
                                .arg(QString::fromUtf8(c.other), QString::fromUtf8(c.column),
                                     QString::fromUtf8(c.table), QString::fromUtf8(c.key)),
                            db::RecordsetType::Snapshot, {platform::Value(record.toInt())});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toText(), QString::fromUtf8(c.otherText));
        EXPECT_EQ(rs.value(1).isNull() ? QString() : rs.value(1).toText().remove(u' '),
                  QString(stored).remove(u' '));
        if (w) delete w.data();
        prompts().dropAnswers();
    }
}

// An optional date box given an impossible date ("31.02.2026") and told,
// then emptied by the user (Ctrl+A, BackSpace), which changed nothing the
// box showed: "Lisää uusi" put the refused date back and told it again, and
// only a valid date got past. The emptied box is the user's value: the
// record moves on with its date left empty, stored or new.
struct EmptiedBoxCase {
    const char* kind;
    const char* caption;
    const char* table;
    const char* key;
    const char* column;
    const char* name;  // the new record's name field ("" for a stored record)
};

const EmptiedBoxCase kEmptiedBoxCases[] = {
    {"LASKU", "Asiakkaat", "Asiakk", "Asiakasnum", "Alkupvm", ""},
    {"LASKU", "Asiakkaat", "Asiakk", "Asiakasnum", "Alkupvm", "Nimi"},
    {"PALKA", "Palkansaajat", "Palkansaajat", "HenkiloId", "TyosuhteenPaatt", ""},
};

TEST_F(RefusedValue, AnEmptiedBoxForgetsTheTextItRefused) {
    for (const EmptiedBoxCase& c : kEmptiedBoxCases) {
        const bool newRecord = *c.name != 0;
        SCOPED_TRACE(std::string(c.kind) + " " + c.caption + (newRecord ? " new" : " stored"));
        const QString path = useDemo(QString::fromLatin1(c.kind));
        ASSERT_FALSE(path.isEmpty());
        QPointer<reg::RegisterWindow> w =
            openInFront(Case{c.kind, c.caption, c.table, c.column, "", ""});
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        if (newRecord) {
            ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
            QLineEdit* name = field(w, QString::fromUtf8(c.name));
            ASSERT_TRUE(name);
            kx::test::click(name);
            typeText(QStringLiteral("Kallis Oy\t"));
        } else if (w->button("lukitse")->isChecked()) {
            ASSERT_NO_FATAL_FAILURE(clickButton(w, "lukitse"));
        }
        QLineEdit* key = field(w, QString::fromUtf8(c.key));
        QLineEdit* box = field(w, QString::fromUtf8(c.column));
        ASSERT_TRUE(key && box);
        const QString record = key->text();
        ASSERT_EQ(box->text(), QString());
        kx::test::click(box);
        box->selectAll();
        told();
        typeText(QStringLiteral("31.02.2026\t"));
        EXPECT_EQ(told(), QStringList{QStringLiteral("Päiväys 31.02.2026 virheellinen.")});
        ASSERT_EQ(QApplication::focusWidget(), box);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        ASSERT_NO_FATAL_FAILURE(clickButton(w, "uusi"));
        EXPECT_EQ(told(), QStringList());
        EXPECT_NE(key->text(), record) << "the record did not move on";
        EXPECT_EQ(box->text(), QString());
        {
            db::Database d = db::Database::open(path);
            db::Recordset rs =
                d.openRecordset(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?")
                                    .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.table),
                                         QString::fromUtf8(c.key)),
                                db::RecordsetType::Snapshot, {platform::Value(record.toInt())});
            ASSERT_FALSE(rs.eof()) << "the record is stored";
            EXPECT_TRUE(rs.value(0).isNull()) << rs.value(0).toText().toStdString();
        }
        prompts().answer(answer::Yes);
        w->close();
        QApplication::processEvents();
        prompts().dropAnswers();
        if (w) delete w.data();
    }
}

}  // namespace
}  // namespace kx::test
