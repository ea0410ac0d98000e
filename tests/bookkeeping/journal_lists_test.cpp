// The voucher window's VAT accounts by account code, their warnings by
// edition, the row-code lists, the margin-scheme accounts, the account pick
// list with its VAT suffixes and the result account, and the recurring
// transactions of the English edition.

#include "bookkeeping/journal/recurring.h"
#include "bookkeeping/journal/vat_accounts.h"
#include "chart_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class JournalLists : public kx::test::ChartCompany {
  public:
    void account(const QString& number, const QString& code, const QVariant& rate,
                 const QString& name = u"Tili"_s, const QString& usage = u"0"_s,
                 int debit = 0) {
        const QString table = english ? u"accounts"_s : u"Tilit"_s;
        const QString cols = english ? u"account, accountname, accountcode, vatrate, usagecode, "
                                       "openingbalance, debit, credit, balance"_s
                                     : u"Tilinumero, [Tilin nimi], Tilikoodi, AlvPros, "
                                       "Käyttökoodi, Avaussaldo, Debet, Kredit, Saldo"_s;
        db.execute(u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?)"_s.arg(table, cols),
                   {number, name, code,
                    rate.isNull() ? kx::platform::Value() : kx::platform::Value(rate.toDouble()),
                    usage, debit, debit});
    }
    void start(bool inEnglish) {
        english = inEnglish;
        open(inEnglish ? u"BOOKK"_s : u"KIRJA"_s);
    }
    QStringList warnings() const {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt.trimmed();  // the translation's blank
        return out;
    }
    bool english = false;
};

struct VatCase {
    const char* name;
    bool english;
    // accounts "number:code:rate" ("-" a Null rate)
    const char* accounts;
    const char* myynti;
    const char* myynti2;
    const char* osto;
    const char* osto3;
    const char* marginaali;
    const char* warning;  // nullptr: no warning
};

TEST_F(JournalLists, VatAccountsByCodeWithFallbacksAndWarnings) {
    const VatCase cases[] = {
        {"two 301", false, "2939:301:24,2941:301:24", "2941", "2941", "2941", "2941", "2941",
         nullptr},
        {"201 below 301", false, "2939:301:24,2900:201:24", "2939", "2939", "2939", "2939",
         "2939", nullptr},
        {"deductible own", false, "2939:301:24,1763:307:0,1764:3073:0", "2939", "2939", "1763",
         "1764", "2939", nullptr},
        {"output rate 0 warns", false, "2939:301:0", "2939", "2939", "2939", "2939", "2939",
         "Tarkista tilin veroprosentti, tili  2939  Tili, tyvikoodi  301"},
        {"output rate Null warns", false, "2939:301:-", "2939", "2939", "2939", "2939", "2939",
         "Tarkista tilin veroprosentti, tili  2939  Tili, tyvikoodi  301"},
        {"margin 331 to 333 found", false, "2939:301:24,2950:331:24,2952:333:24", "2939",
         "2939", "2939", "2939", "2950", nullptr},
        {"margin rate 0 warns", false, "2939:301:24,2950:331:0", "2939", "2939", "2939", "2939",
         "2950", "Tarkista tilin veroprosentti, tili  2950  Tili, tyvikoodi  331"},
        {"304 and 205 fill nothing", false, "2960:304:0,2970:205:0", "", "", "", "", "",
         nullptr},
        {"English highest rate wins", true, "2200:VO1:24,2100:VO1:10", "2200", "2200", "2200",
         "2200", "", nullptr},
        {"English 100 warns", true, "2200:VO1:100", "2200", "2200", "2200", "2200", "",
         "Check VAT percent on account 2200  Tili, VAT code  VO1"},
    };
    for (const VatCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.english);
        prompts.clear();
        for (const QString& a : QString::fromLatin1(c.accounts).split(u',')) {
            const QStringList p = a.split(u':');
            account(p[0], p[1], p[2] == u"-"_s ? QVariant() : QVariant(p[2].toDouble()));
        }
        const bk::VatAccounts v = bk::findVatAccounts(db, c.english);
        EXPECT_EQ(v.MyyntiAlvTili, QString::fromLatin1(c.myynti));
        EXPECT_EQ(v.MyyntiAlvTili2, QString::fromLatin1(c.myynti2));
        EXPECT_EQ(v.OstoAlvTili, QString::fromLatin1(c.osto));
        EXPECT_EQ(v.OstoAlvTili3, QString::fromLatin1(c.osto3));
        EXPECT_EQ(v.MarginaaliAlvTili, QString::fromLatin1(c.marginaali));
        EXPECT_TRUE(v.EuMyyntiAlvTili.isEmpty());
        EXPECT_EQ(warnings(), c.warning ? QStringList{QString::fromLatin1(c.warning)} : QStringList());
        db = kx::platform::db::Database();
    }
}

TEST_F(JournalLists, RowCodeListsAndMarginAccounts) {
    const QStringList fi = bk::rowCodeList(false);
    const QStringList en = bk::rowCodeList(true);
    ASSERT_EQ(fi.size(), 31);
    ASSERT_EQ(en.size(), 19);
    EXPECT_EQ(fi.at(13), u"331 - Suoritettava marg.vero"_s);
    EXPECT_EQ(fi.at(30), u"6101 - Sv-maksun vähennykset"_s);
    EXPECT_EQ(en.at(18), u"V99 - VAT payment"_s);
    start(false);
    account(u"3005"_s, u"MYYNTIM"_s, 24);
    EXPECT_FALSE(bk::HaeMargVerotilit(db).on);
    account(u"4005"_s, u"OSTOTM"_s, 24);
    const bk::MarginAccounts m = bk::HaeMargVerotilit(db);
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.sales[0], u"3005"_s);
    EXPECT_EQ(m.purchases[0], u"4005"_s);
}

TEST_F(JournalLists, PickListSuffixesAndTheResultAccount) {
    struct Suffix {
        const char* name;
        double rate;
        const char* suffix;
    };
    const Suffix suffixes[] = {
        {"Myynti", 24, " 24%"},         {"Myynti", 25.5, " 25,5%"}, {"Myynti", 0.5, " ,5%"},
        {"Myynti 24 %", 24, ""},        {"Myynti", 0, ""},          {"Myynti 25,5 %", 25.5, ""},
    };
    start(false);
    for (const Suffix& s : suffixes)
        EXPECT_EQ(bk::vatSuffix(QString::fromUtf8(s.name), s.rate), QString::fromUtf8(s.suffix))
            << s.name << ' ' << s.rate;

    const bk::JournalNames& n = bk::journalNames(false);
    account(u"2370"_s, {}, 0, u"Tilikauden voitto"_s, u"T"_s);
    // 18 accounts in use and the result account: 19, the whole chart is listed.
    for (int i = 0; i < 18; ++i) account(QString::number(1000 + i), {}, 0, u"Käytössä"_s, u"0"_s, 5);
    account(u"9000"_s, {}, 24, u"Myynti"_s);
    bk::AccountPickList list = bk::TilitHakulistaan(db, n, false);
    EXPECT_EQ(list.items.size(), 19);
    EXPECT_EQ(list.tulosTili, u"2370"_s);
    EXPECT_TRUE(list.items.contains(u"9000 - Myynti 24%"_s));
    EXPECT_FALSE(list.items.join(u'\n').contains(u"2370"_s));
    // The 20th in use: only those, less the result account.
    account(u"1100"_s, {}, 0, u"Käytössä"_s, u"0"_s, 5);
    list = bk::TilitHakulistaan(db, n, false);
    EXPECT_EQ(list.items.size(), 19);
    EXPECT_FALSE(list.items.contains(u"9000 - Myynti 24%"_s));
    EXPECT_EQ(bk::TilitHakulistaan(db, n, true).items.size(), 20);
    run(u"DELETE FROM Tilit"_s);
    list = bk::TilitHakulistaan(db, n, true);
    EXPECT_TRUE(list.items.isEmpty());
    EXPECT_FALSE(list.resultFound);
}

bk::VoucherRow templateRow(const QString& account, const QString& description,
                           const QString& debit, const QString& credit) {
    bk::VoucherRow r;
    r[bk::VcAccount] = account;
    r[bk::VcDescription] = description;
    r[bk::VcDebit] = debit;
    r[bk::VcCredit] = credit;
    return r;
}

TEST_F(JournalLists, RecurringTransactionsSaveAndOpen) {
    start(true);
    const QList<bk::VoucherRow> one = {templateRow(u"1910"_s, u"Rent"_s, u"150"_s, {})};
    EXPECT_EQ(bk::saveTemplate(db, one), 0);
    EXPECT_EQ(prompts.last().prompt, u"Add at least two rows to save a recurring transaction."_s);
    EXPECT_EQ(prompts.last().title, u"Recurring transaction"_s);

    const QList<bk::VoucherRow> rent = {
        templateRow(u"6100"_s, u"Rent 'May' \"office\""_s, u"150"_s, {}),
        templateRow(u"1910"_s, u"Bank"_s, u"0"_s, u"150"_s)};
    run(u"INSERT INTO recurringnames (transactionno, name) VALUES (1, 'Rent');\n"
        "INSERT INTO recurringnames (transactionno, name) VALUES (3, 'Other')"_s);
    prompts.type(u"RENT"_s);
    EXPECT_EQ(bk::saveTemplate(db, rent), 0);
    EXPECT_EQ(prompts.last().prompt, u"Cannot save transaction, because name 'RENT' is in use."_s);
    prompts.type(std::nullopt);
    EXPECT_EQ(bk::saveTemplate(db, rent), 0);
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM recurringtransactions"_s), QStringList{u"0"_s});

    prompts.type(u"Office 'rent'"_s);
    EXPECT_EQ(bk::saveTemplate(db, rent), 4);
    EXPECT_EQ(prompts.last().prompt.trimmed(),
              u"Entry was saved as a recurring transaction: 'Office 'rent''"_s);
    EXPECT_EQ(rows(u"SELECT name FROM recurringnames WHERE transactionno = 4"_s),
              QStringList{u"Office 'rent'"_s});
    EXPECT_EQ(rows(u"SELECT [row], account, description, debit, credit FROM "
                   "recurringtransactions ORDER BY [row]"_s),
              (QStringList{u"1|6100|Rent 'May' \"office\"|150|0"_s, u"2|1910|Bank|0|150"_s}));

    const QList<bk::VoucherRow> opened = bk::readTemplate(db, 4);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0][bk::VcDescription], u"Rent 'May' \"office\""_s);
    EXPECT_EQ(opened[1][bk::VcDebit], QString());
    EXPECT_EQ(opened[1][bk::VcCredit], u"150.00"_s);
}

TEST_F(JournalLists, FirstRecurringTransactionIsNumberOne) {
    start(true);
    prompts.type(std::optional<QString>());  // the proposal is the first row's description
    const QList<bk::VoucherRow> rows2 = {templateRow(u"6100"_s, u"Rent"_s, u"-5"_s, {}),
                                         templateRow(u"1910"_s, u"Bank"_s, {}, u"150"_s)};
    EXPECT_EQ(bk::saveTemplate(db, rows2), 0);
    prompts.type(u"Rent"_s);
    EXPECT_EQ(bk::saveTemplate(db, rows2), 1);
    EXPECT_EQ(rows(u"SELECT debit FROM recurringtransactions WHERE [row] = 1"_s),
              QStringList{u"0"_s});
}

}  // namespace
