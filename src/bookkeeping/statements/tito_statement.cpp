#include "bookkeeping/statements/tito_statement.h"

#include "bookkeeping/journal/journal_batch.h"
#include "bookkeeping/statements/booked_rows.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

using platform::Money;
using platform::db::Recordset;
using platform::db::RecordsetType;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

namespace {

const QString kTitle = u"Tositetiliotteen kirjaus"_s;

int say(const QString& text, int buttons = style::Information) {
    return platform::ui::MsgBox(text, buttons, kTitle);
}

// The fields read of the two records, by the banks' published record
// description: first position counted from 1, width, and how it is read.
enum class Parse { Trimmed, Raw, Date, Amount };
enum Field { Tili, AlkuPv, LoppuPv, Alkusaldo, Numero, Arkistointitunnus, Kirjauspv, Selitys,
             Maara, Nimi, Taso, Saldo };
struct FieldDef {
    Field field;
    int start, length;
    Parse parse;
};
constexpr FieldDef kT00[] = {
    {Tili, 10, 14, Parse::Trimmed},
    {AlkuPv, 27, 6, Parse::Date},
    {LoppuPv, 33, 6, Parse::Date},
    {Alkusaldo, 72, 19, Parse::Amount},
};
constexpr FieldDef kT10[] = {
    {Numero, 7, 6, Parse::Trimmed},   {Arkistointitunnus, 13, 18, Parse::Trimmed},
    {Kirjauspv, 31, 6, Parse::Date},
    {Selitys, 53, 35, Parse::Trimmed}, {Maara, 88, 19, Parse::Amount},
    {Nimi, 109, 35, Parse::Trimmed},  {Taso, 188, 1, Parse::Raw},
};
// The balance record: the booking day and the booked balance at its end.
constexpr FieldDef kT40[] = {
    {Kirjauspv, 7, 6, Parse::Date},
    {Saldo, 13, 19, Parse::Amount},
};

struct Record {
    QString text[Saldo + 1];
    Money amount[Saldo + 1];
};

// Whether an amount field is one the reader takes: blank (no amount), or
// "+" or "-" and 18 digits. Anything else is no number at all, and is not
// read as the digits it happens to hold.
bool amountFieldReadable(QStringView field) {
    const QStringView t = field.trimmed();
    if (t.isEmpty()) return true;
    if (t.size() != 19 || (t.front() != u'+' && t.front() != u'-')) return false;
    for (const QChar c : t.mid(1))
        if (c < u'0' || c > u'9') return false;
    return true;
}

// "+" or "-" and 18 digits with two implied decimals; a blank field is 0,
// as is one beyond the currency's range (with its message). The file's
// fields are checked with amountFieldReadable before anything is read.
Money amountOf(const QString& field) {
    const QString t = field.trimmed();
    if (t.isEmpty()) return Money();
    qint64 cents = 0;
    for (const QChar c : t.mid(1)) {
        if (cents > (Money::max().raw() / 100 - 9) / 10) {
            say(u"Summa "_s + t + u" on liian suuri."_s);
            return Money();
        }
        cents = cents * 10 + c.digitValue();
    }
    const Money m = Money::fromCents(cents);
    return t.startsWith(u'-') ? -m : m;
}

// YYMMDD as "DD.MM.20YY".
QString dateOf(const QString& yymmdd) {
    return yymmdd.mid(4, 2) + u'.' + yymmdd.mid(2, 2) + u".20"_s + yymmdd.left(2);
}

template <size_t N>
Record cut(const QString& line, const FieldDef (&defs)[N]) {
    Record r;
    for (const FieldDef& d : defs) {
        const QString raw = line.mid(d.start - 1, d.length);
        switch (d.parse) {
            case Parse::Trimmed: r.text[d.field] = raw.trimmed(); break;
            case Parse::Raw: r.text[d.field] = raw; break;
            case Parse::Date: r.text[d.field] = dateOf(raw); break;
            case Parse::Amount:
                r.text[d.field] = raw.trimmed();
                r.amount[d.field] = amountOf(raw);
                break;
        }
    }
    return r;
}

// The amount fields of the records read that are no number, each with its
// line of the file: "rivi 3: -000000000000X05000".
template <size_t N>
void unreadableAmounts(QStringView line, int number, const FieldDef (&defs)[N], QStringList& out) {
    for (const FieldDef& d : defs) {
        if (d.parse != Parse::Amount) continue;
        const QStringView field = line.mid(d.start - 1, d.length);
        if (!amountFieldReadable(field))
            out << u"rivi "_s + QString::number(number) + u": "_s + field.trimmed().toString();
    }
}

// Every amount of the file that is not a number, so that all of them can
// be corrected at once; empty when every one reads.
QStringList unreadableAmounts(const QString& text) {
    QStringList out;
    int number = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++number;
        if (line.startsWith(u"T00"))
            unreadableAmounts(line, number, kT00, out);
        else if (line.startsWith(u"T10"))
            unreadableAmounts(line, number, kT10, out);
        else if (line.startsWith(u"T40"))
            unreadableAmounts(line, number, kT40, out);
    }
    return out;
}

// Whether the totals and the closing balance stay within the currency's
// range with the counter-entry amount a added: each amount may fit its field
// while their sum does not.
bool totalsHold(const Statement& st, Money a) {
    try {
        Statement next = st;
        (a > Money() ? next.moneyOut : next.moneyIn) += (a > Money() ? a : -a);
        (void)next.closing();
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

// The closing balance of one statement of the file against the bank's
// own balance record: a statement that lost a record (or took one twice)
// reads without error otherwise. The rows are still offered.
struct BalanceCheck {
    Money opening, moneyIn, moneyOut;
    QString balanceText;  // the latest balance record's balance, as written
    Money balance;
    QString balanceDate;
    bool seen = false;

    void tell() const {
        if (!seen) return;
        Money expected;
        try {
            expected = opening + (moneyIn - moneyOut);
        } catch (const platform::Error&) {
            return;  // a sum beyond the range was refused already
        }
        if (expected == balance) return;
        const QLocale locale = core::userLocale();
        say(u"Tiliotteen loppusaldo "_s + balance.format(locale, 2) + u" ("_s + balanceDate +
            u") ei täsmää alkusaldoon ja tapahtumiin: "_s + opening.format(locale, 2) + u" + "_s +
            moneyIn.format(locale, 2) + u" - "_s + moneyOut.format(locale, 2) + u" = "_s +
            expected.format(locale, 2) +
            u".\n\nTiliotteelta voi puuttua tapahtumia. Tarkista tiliote pankin tiedoista."_s);
    }
};

bool isDate(const QString& text) {
    return QDate::fromString(text, u"dd.MM.yyyy"_s).isValid();
}

int monthNumber(const QDate& d) { return d.year() * 12 + d.month() - 1; }

}  // namespace

QString chartName(platform::db::Database& db, const QString& account, bool* found) {
    Recordset rs = db.openRecordset(u"SELECT [Tilin nimi] FROM Tilit WHERE Tilinumero = ?"_s,
                                    RecordsetType::Snapshot, {account});
    if (found) *found = !rs.eof();
    return rs.eof() ? QString() : rs.text(0);
}

bool holdsStatementRecords(const QByteArray& bytes) {
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith("T00") || line.startsWith("T10")) return true;
    return false;
}

LastPosting lastPosting(platform::db::Database& db) {
    LastPosting out;
    Recordset rs = db.openRecordset(
        u"SELECT Max(Tosite) AS MaxTosite, Max(Päiväys) AS MaxPvm FROM Päiväkirja"_s,
        RecordsetType::Snapshot);
    if (!rs.eof()) {
        out.voucher = static_cast<int>(rs.value(0).toInt());
        out.date = rs.value(1).toDate();
    }
    return out;
}

QString monthWarningOf(const QDate& row, const QDate& lastPosted, const QString& what) {
    if (!row.isValid() || !lastPosted.isValid()) return {};
    if (monthNumber(row) < monthNumber(lastPosted))
        return what + u" luettu päiväys on vanhempi kuin edellinen kirjauskuukausi."_s;
    if (monthNumber(row) > monthNumber(lastPosted) + 1)
        return what + u" luettu päiväys on uudempi kuin seuraava kirjauskuukausi."_s;
    return {};
}

QString Statement::voucherRange() const {
    return QString::number(firstVoucher) + u'-' + QString::number(lastVoucher);
}

QString mappedLedgerAccount(platform::db::Database& db, const QString& machineAccount) {
    for (Recordset rs = db.openRecordset(u"SELECT Tilinumero, Pankkitilinumero FROM Titotilit"_s,
                                         RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        const QString stored = rs.text(1).trimmed();
        if (stored.isEmpty()) continue;
        const QString machine = core::TarkistaPankkitili(stored);
        // A Finnish IBAN holds the 14-digit machine form after "FIkk".
        const bool finnishIban = machine.size() == 18 && machine.startsWith(u"FI"_s);
        if (machine == machineAccount || (finnishIban && machine.mid(4) == machineAccount))
            return rs.text(0);
    }
    return {};
}

Statement LueTiliote(platform::db::Database& db, const QByteArray& bytes) {
    Statement st;
    const LastPosting last = lastPosting(db);
    st.firstVoucher = last.voucher + 1;
    int voucher = st.firstVoucher - 1;
    QString previousLevel, previousNumber;
    bool previousWritten = false;
    bool mapped = false;
    BalanceCheck balance;

    const QString text = platform::decodeWindows1252(bytes);
    // An amount that is no number stops the read before anything is asked
    // or read, so nothing of the statement is booked until it is corrected.
    if (const QStringList bad = unreadableAmounts(text); !bad.isEmpty()) {
        say(u"Tiliotteen summa ei ole luku:\n\n"_s + bad.join(u'\n') +
            u"\n\nSumma on etumerkki ja 18 numeroa. Tiliotetta ei luettu: korjaa tiedosto ja "
            "lue tiliote uudelleen."_s);
        return st;
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.startsWith(u"T00")) {
            balance.tell();  // the statement before it ended here
            balance.seen = false;
            const Record r = cut(line.toString(), kT00);
            if (!isDate(r.text[AlkuPv]) || !isDate(r.text[LoppuPv]))
                say(u"Tiliotteen päiväys/aikaväli on virheellinen."_s);
            const QString account = r.text[Tili];
            if (mapped && account != st.bankAccount) {
                say(u"Aineistossa on toisen pankkitilin "_s + account +
                    u" tiliote. Lue kunkin pankkitilin tiliote erikseen."_s);
                return st;
            }
            const QString ledger = mappedLedgerAccount(db, account);
            if (ledger.isEmpty()) {
                say(u"Pankkitiliä "_s + account + u" vastaavaa kirjanpitotiliä ei löytynyt.\n\n"
                    "Tallenna tilinumero kohdassa 'Muokkaa'/'Pankkitilinumerot'"_s);
                return st;
            }
            if (say(u"Luetaan tiliote ajalta: "_s + r.text[AlkuPv] + u" - "_s + r.text[LoppuPv] +
                        u"\n\nPankkitili: "_s + account,
                    style::OkCancel | style::Information) != answer::Ok)
                return st;
            bool found = false;
            const QString name = chartName(db, ledger, &found);
            if (!found || name.isEmpty()) {
                say(u"Pankkitiliä "_s + account +
                    u" vastaavaa kirjanpitotiliä ei löytynyt kirjanpidon tilikartasta.\n\n"
                    "Korjaa kirjanpitotilin numero kohdassa 'Muokkaa'/'Pankkitilinumerot' ja/tai "
                    "avaa tarvittaessa vastaava tili kirjanpidon tilikarttaan."_s);
                return st;
            }
            // A second statement's opening with the rows read so far may
            // pass the currency's range though each stays within it.
            Statement next = st;
            next.opening = r.amount[Alkusaldo];
            if (!totalsHold(next, Money())) {
                say(u"Summa "_s + r.text[Alkusaldo] + u" on liian suuri."_s);
                return st;
            }
            balance = BalanceCheck{r.amount[Alkusaldo]};
            if (!mapped) st.periodStart = QDate::fromString(r.text[AlkuPv], u"dd.MM.yyyy"_s);
            mapped = true;
            st.bankAccount = account;
            st.ledgerAccount = ledger;
            st.ledgerName = name;
            st.opening = r.amount[Alkusaldo];
            continue;
        }
        if (line.startsWith(u"T40") && mapped) {
            const Record r = cut(line.toString(), kT40);
            // A balance record without a balance compares nothing.
            if (!r.text[Saldo].contains(QRegularExpression(u"[0-9]"_s))) continue;
            balance.seen = true;
            balance.balanceText = r.text[Saldo];
            balance.balance = r.amount[Saldo];
            balance.balanceDate = r.text[Kirjauspv];
            continue;
        }
        if (!line.startsWith(u"T10")) continue;
        if (!mapped) {
            say(u"Luetusta aineistosta ei löytynyt perustietuetta."_s);
            return st;
        }
        const Record r = cut(line.toString(), kT10);
        const QString level = r.text[Taso];
        // Itemisation records take the place of their transaction's own row.
        if (level == u"1"_s && (previousLevel == u"0"_s || previousLevel == u" "_s) &&
            r.text[Numero] == previousNumber && previousWritten) {
            const Money a = st.rows.takeLast().amount;
            (a > Money() ? st.moneyOut : st.moneyIn) -= (a > Money() ? a : -a);
            (a > Money() ? balance.moneyOut : balance.moneyIn) -= (a > Money() ? a : -a);
        }
        previousLevel = level;
        previousNumber = r.text[Numero];
        previousWritten = false;

        const Money a = -r.amount[Maara];
        if (a.isZero()) continue;
        if (!totalsHold(st, a)) {
            // As an amount beyond the range: said, counted as 0, no row.
            say(u"Summa "_s + r.text[Maara] + u" on liian suuri."_s);
            continue;
        }
        (a > Money() ? st.moneyOut : st.moneyIn) += (a > Money() ? a : -a);
        (a > Money() ? balance.moneyOut : balance.moneyIn) += (a > Money() ? a : -a);
        StatementRow row;
        row.archiveRef = r.text[Arkistointitunnus];
        row.date = r.text[Kirjauspv];
        row.voucher = QString::number(++voucher);
        row.type = u"7"_s;
        row.description = core::MuunnaSkandit(
            (r.text[Selitys] + u' ' + r.text[Nimi]).trimmed().left(50), 0);
        row.amount = a;
        const QDate booked = QDate::fromString(row.date, u"dd.MM.yyyy"_s);
        if (st.monthWarning.isEmpty())
            st.monthWarning = monthWarningOf(booked, last.date, u"Tositetiliotteelta"_s);
        st.rows << row;
        previousWritten = true;
    }
    balance.tell();
    st.lastVoucher = voucher;
    st.complete = true;
    if (!st.monthWarning.isEmpty())
        say(st.monthWarning + u"\n\nVarmista ennen tallennusta voidaanko tiliote kirjata."_s);
    return st;
}

RowCheck TarkistaRivit(platform::db::Database& db, QList<StatementRow>& rows,
                       const QString& counterAccount, QString* counterName, bool requireCounter,
                       int firstMonth, int lastMonth, const QString& caption) {
    RowCheck out;
    auto refuse = [&](int row, const QString& text, bool accountCell) {
        platform::ui::MsgBox(text, style::Information, caption);
        out.failedRow = row;
        out.accountCell = accountCell;
        return out;
    };
    auto postedBefore = [&](const StatementRow& r) {
        const QDate d = core::parseDateText(r.date.trimmed());
        if (!d.isValid()) return false;
        Recordset rs = db.openRecordset(
            u"SELECT Tosite FROM Päiväkirja WHERE Tili = ? AND Päiväys >= ? AND Päiväys < ? "
            "AND Tositelaji = ?"_s,
            RecordsetType::Snapshot, {r.account.trimmed(), d, d.addDays(1), r.type.trimmed()});
        return !rs.eof();
    };
    // A bank statement's rows are recognised one by one, by their archive
    // reference, before they are posted; the receipt rows have none.
    if (!requireCounter && rows.size() > 1 && postedBefore(rows[0]) && postedBefore(rows[1])) {
        const QString third =
            requireCounter
                ? u"Jos tiliote on jo kirjattu aikaisemmin ja jatkat kirjausta, niin tiliotteen "
                  "kaikki tapahtumat tallentuvat uudelleen eri tositteiksi.\n\nKirjataanko tiliote?"_s
                : u"Jos tapahtumat on jo kirjattu, niin tapahtumat tallentuvat uudelleen eri "
                  "tositteiksi.\n\nKirjataanko?"_s;
        if (platform::ui::MsgBox(
                u"Tarkistuksessa löytyi vientejä, jotka on kirjattu samalle tilille ja samalla "
                "päivämäärällä.\n\nTilinumero "_s +
                    rows[1].account.trimmed() + u"  Päiväys "_s + rows[1].date.trimmed() +
                    u"\n\n"_s + third,
                style::YesNo | style::Information | style::DefaultButton2,
                requireCounter ? u"Tiliotteen tarkistus"_s : QString()) != answer::Yes)
            return out;
    }
    if (rows.isEmpty()) return out;
    if (requireCounter) {
        bool found = false;
        const QString name =
            counterAccount.isEmpty() ? QString() : chartName(db, counterAccount, &found);
        if (!found)
            return refuse(0,
                          u"Merkitse vastatili kohtaan 'Pankkitili tai muu vastatili "
                          "kirjanpidossa'. Tarkista, että tili löytyy tilikartasta ja tallenna "
                          "tilinumero lisäksi tarvittaessa kohdassa 'Muokkaa'/'Pankkitilinumerot'"_s,
                          false);
        if (counterName) *counterName = name;
    }
    QDate previous;
    for (int i = 0; i < rows.size(); ++i) {
        StatementRow& r = rows[i];
        for (QString* cell : {&r.date, &r.voucher, &r.type, &r.account, &r.accountName,
                              &r.description, &r.costCentre, &r.costType, &r.project, &r.code})
            *cell = cell->trimmed();
        if (r.account.isEmpty()) return refuse(i + 1, u"Tilinumero puuttuu."_s, true);
        bool found = false;
        chartName(db, r.account, &found);
        if (!found)
            return refuse(i + 1,
                          requireCounter ? u"Tiliä ei löydy."_s
                                         : u"Tiliä "_s + r.account + u" ei löydy."_s,
                          true);
        const QDate d = core::parseDateText(r.date);
        if (!d.isValid()) return refuse(i + 1, u"Päivämäärä on virheellinen."_s, false);
        const int month = d.year() * 100 + d.month();
        if (firstMonth > 0 && month < firstMonth)
            return refuse(i + 1, u"Viennin päiväys on aikaisempi kuin tilivuoden alkupäivä."_s,
                          false);
        if (lastMonth > 0 && month > lastMonth)
            return refuse(i + 1, u"Viennin päiväys on myöhempi kuin tilivuoden päättymispäivä."_s,
                          false);
        // By year and month: the same month of another year is another month.
        if (previous.isValid() &&
            (d.month() != previous.month() || d.year() != previous.year()))
            return refuse(i + 1, u"Tositten päiväykset ovat eri kuukausilta."_s, false);
        previous = d;
    }
    out.ok = true;
    return out;
}

PostResult KirjaaTiliote(platform::db::Database& db, const JournalNames& n,
                         const QString& tulosTili, const QList<StatementRow>& rows,
                         const QString& ledgerAccount, const QString& ledgerName) {
    PostResult out;
    bool any = false;
    for (const StatementRow& r : rows) any = any || !r.amount.isZero();
    if (!any) {
        say(u"Tiliotteella ei ole kirjattavia tapahtumia. Mitään ei kirjattu."_s);
        return out;
    }
    if (tulosTili.isEmpty()) say(u"Tilikauden voitto/tappiotiliä ei löydy!"_s);
    try {
        ensureBookedRowsTable(db);
        platform::db::WriteTransaction transaction(db);
        int number = std::max(highestVoucher(db, n), 0);
        out.first = number + 1;
        QList<NewJournalRow> journal;
        for (const StatementRow& r : rows) {
            if (r.amount.isZero()) continue;
            ++number;
            const QDate date = core::parseDateText(r.date.trimmed());
            // Both rows carry the bank's text of the transaction (the payer
            // or payee and what was paid), so the bank account's ledger
            // tells one payment from another.
            const QString text = r.description.isEmpty() ? r.accountName : r.description;
            journal.push_back({number, 1, date, r.type, r.account.trimmed(), text, r.costCentre,
                               r.costType, r.project, r.code.trimmed(), r.amount});
            journal.push_back({number, 2, date, r.type, ledgerAccount,
                               r.description.isEmpty() ? ledgerName : r.description, {}, {}, {},
                               {}, -r.amount});
            rememberBookedRow(db, ledgerAccount, r, number);
            ++out.vouchers;
        }
        const int refused = appendJournalRows(db, n, tulosTili, journal);
        if (refused >= 0) {
            say(u"Tiliä "_s + journal.at(refused).account + u" ei löydy. Tiliotetta ei kirjattu."_s);
            return PostResult{};  // the transaction rolls back as it leaves
        }
        transaction.commit();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return PostResult{};
    }
    out.last = out.first + out.vouchers - 1;
    out.ok = true;
    return out;
}

}  // namespace kx::bookkeeping::statements
