// Deletion of invoices by months or numbers, and of customers nothing names.

#include "admin/structure/invoice_deletion.h"
#include "admin_fixture.h"
#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;
using kx::admin::DeletionScope;

namespace {

QString starter(const QString& kind) { return kx::test::dataPath(u"templates/"_s + kind + u".mdb"_s); }

// A company of the kind with invoices 101-106 dated in 2003, rows and
// payments for each.
QString invoicingCompany(const kx::test::TempFolder& folder, const QString& kind) {
    const QString file = folder.file(kind + u".mdb"_s);
    QFile::copy(starter(kind), file);
    // QFile::copy carries the source's permissions over, so a read-only template would leave a
    // copy that the inserts below cannot write to.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Database d = db::Database::open(file);
    struct Invoice {
        int number;
        QDate date;
        QString unpaid;  // "NULL" or a number
    };
    // The dates sit on month edges (31 January, 1 and 28 February, 1 March) and 106 has the
    // highest number but the oldest date, so a mix-up of numbers and dates shows. Unpaid is zero
    // for 101, 103 and 106, Null for 102, negative for 104 and positive for 105.
    const Invoice invoices[] = {
        {101, {2003, 1, 5}, u"0"_s},      {102, {2003, 1, 31}, u"NULL"_s},
        {103, {2003, 2, 1}, u"0"_s},      {104, {2003, 2, 28}, u"-5.00"_s},
        {105, {2003, 3, 1}, u"12.50"_s},  {106, {2002, 12, 31}, u"0"_s},
    };
    // Rent companies keep their invoice rows in Laskurivit under Laskunumero, the other kinds here
    // in Ajorivit under Lasku_nro. Payments are in Maksut for both.
    const bool rent = kind == u"VUOKR";
    for (const Invoice& i : invoices) {
        // The unpaid amount is joined into the SQL text instead of bound, so that "NULL" becomes a
        // real Null and not a four-letter text.
        d.execute(u"INSERT INTO Laskut (Laskunro, Paivays, Maksamatta) VALUES (?, ?, "_s + i.unpaid +
                      u")"_s,
                  {i.number, i.date});
        if (rent)
            d.execute(u"INSERT INTO Laskurivit (Laskunumero, Rivi) VALUES (?, 1)"_s, {i.number});
        else
            d.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi) VALUES (?, 1)"_s, {i.number});
        d.execute(u"INSERT INTO Maksut (Lasku_nro, Maksut_mk) VALUES (?, 10)"_s, {i.number});
    }
    d.close();
    return file;
}

// Reads the first column of the query through a connection of its own, so the answer comes from
// what the file holds and not from the connection that did the deleting. The order is that of the
// SQL, hence the ORDER BY in the callers.
QList<int> numbersIn(const QString& file, const QString& sql) {
    db::Database d = db::Database::open(file);
    db::Recordset rs = d.openRecordset(sql, db::RecordsetType::Snapshot);
    QList<int> out;
    for (; !rs.eof(); rs.moveNext()) out << int(rs.value(0).toInt());
    return out;
}

}  // namespace

TEST(InvoiceDeletionTest, RangesAndPaymentStatesSelectExactlyTheirInvoices) {
    struct Case {
        const char* name;
        const char* kind;
        // Decides how first and last are read: as months written yyyymm when true, as invoice
        // numbers when false.
        bool byMonths;
        QString first, last;
        DeletionScope scope;
        QList<int> deleted;
    };
    // Paid means an unpaid amount of exactly 0: numbers 101 to 105 give 101 and 103, while Null,
    // -5.00 and 12.50 stay. Months 200212 to 200301 take 106 (31 December), 101 and 102 (31
    // January) but not 103, dated 1 February.
    const Case cases[] = {
        {"paid in one month", "LASKU", true, u"200301"_s, u"200301"_s, DeletionScope::Paid, {101}},
        {"all in one month", "LASKU", true, u"200301"_s, u"200301"_s, DeletionScope::All, {101, 102}},
        {"paid over two months", "SOPIM", true, u"200301"_s, u"200302"_s, DeletionScope::Paid,
         {101, 103}},
        {"all over the year end", "LASKU", true, u"200212"_s, u"200301"_s, DeletionScope::All,
         {101, 102, 106}},
        {"paid by numbers", "LASKU", false, u"101"_s, u"105"_s, DeletionScope::Paid, {101, 103}},
        {"one invoice by numbers", "LASKU", false, u"104"_s, u"104"_s, DeletionScope::All, {104}},
        {"rent rows by numbers", "VUOKR", false, u"102"_s, u"103"_s, DeletionScope::All,
         {102, 103}},
        {"nothing in range", "LASKU", false, u"500"_s, u"600"_s, DeletionScope::All, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case gives it all six invoices again, so no case sees what an
        // earlier one deleted.
        kx::test::TempFolder folder;
        const QString kind = QString::fromLatin1(c.kind);
        const QString file = invoicingCompany(folder, kind);
        db::Database d = db::Database::open(file);
        QList<qint64> seen;
        const auto progress = [&](qint64 n) { seen << n; };
        // monthRange gives an empty result for months in the wrong order, so a new month case must
        // hold a valid, ordered pair before it is dereferenced here.
        const kx::admin::DeletionResult result =
            c.byMonths ? kx::admin::deleteInvoicesByDate(d, kind, *kx::admin::monthRange(c.first, c.last),
                                                         c.scope, progress)
                       : kx::admin::deleteInvoicesByNumber(d, kind, c.first.toLongLong(),
                                                           c.last.toLongLong(), c.scope, progress);
        d.close();
        ASSERT_TRUE(result.completed) << result.failure.toStdString();
        EXPECT_EQ(result.count, c.deleted.size());
        // The survivors are worked out by removing the expected numbers from all six, so "paid by
        // numbers" leaves 102, 104, 105 and 106. The same list must then come from the invoices,
        // their rows and their payments, which catches both orphans and rows deleted too widely.
        QList<int> remaining = {101, 102, 103, 104, 105, 106};
        for (int n : c.deleted) remaining.removeAll(n);
        const QString rows = kind == u"VUOKR" ? u"SELECT Laskunumero FROM Laskurivit"_s
                                              : u"SELECT Lasku_nro FROM Ajorivit"_s;
        EXPECT_EQ(numbersIn(file, u"SELECT Laskunro FROM Laskut ORDER BY 1"_s), remaining);
        EXPECT_EQ(numbersIn(file, rows + u" ORDER BY 1"_s), remaining);
        EXPECT_EQ(numbersIn(file, u"SELECT Lasku_nro FROM Maksut ORDER BY 1"_s), remaining);
    }
}

TEST(InvoiceDeletionTest, AFailureAtTheThirdInvoiceLeavesTwoDeletedAndTheThirdWhole) {
    kx::test::TempFolder folder;
    const QString file = invoicingCompany(folder, u"LASKU"_s);
    // The trigger goes by its WHEN clause, not its name: it aborts the deletion of invoice 103
    // from Laskut, with 101 and 102 already handled before it.
    kx::test::sqliteFile(file,
                              "CREATE TRIGGER stop_104 BEFORE DELETE ON Laskut WHEN old.Laskunro = 103 "
                              "BEGIN SELECT RAISE(ABORT, 'lukittu'); END;");
    db::Database d = db::Database::open(file);
    const auto result = kx::admin::deleteInvoicesByNumber(d, u"LASKU"_s, 101, 106, DeletionScope::All);
    d.close();
    EXPECT_FALSE(result.completed);
    // 101 and 102 count as deleted. The run stops at the failure, so 104 to 106 are not tried.
    EXPECT_EQ(result.count, 2);
    EXPECT_TRUE(result.failure.startsWith(u"Virhetilanne "_s));
    EXPECT_EQ(numbersIn(file, u"SELECT Laskunro FROM Laskut ORDER BY 1"_s),
              (QList<int>{103, 104, 105, 106}));
    // Rows and payments of 103 must still be there as well, so anything removed for an invoice
    // before its failure has to be undone with it, while the two finished invoices stay deleted.
    EXPECT_EQ(numbersIn(file, u"SELECT Lasku_nro FROM Maksut ORDER BY 1"_s),
              (QList<int>{103, 104, 105, 106}));
    EXPECT_EQ(numbersIn(file, u"SELECT Lasku_nro FROM Ajorivit ORDER BY 1"_s),
              (QList<int>{103, 104, 105, 106}));
}

TEST(InvoiceDeletionTest, MonthFieldsAndNumberTexts) {
    EXPECT_EQ(kx::admin::monthFieldError(u""_s), u"Päiväys puuttuu."_s);
    // The bad texts are a year alone, month 13, letters in place of the month, and month 00.
    for (const QString& bad : {u"2003"_s, u"200313"_s, u"2003ab"_s, u"200300"_s})
        EXPECT_EQ(kx::admin::monthFieldError(bad), u"Päiväys "_s + bad + u" on virheellinen."_s);
    EXPECT_FALSE(kx::admin::monthFieldError(u"200307"_s));
    EXPECT_FALSE(kx::admin::monthRange(u"200312"_s, u"200301"_s));
    // The range is half open: from is the first day of the first month and before the first day
    // after the last one. December 2003 therefore ends before 1 January 2004, which checks the
    // step over the year.
    const auto range = kx::admin::monthRange(u"200312"_s, u"200312"_s);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->from, QDate(2003, 12, 1));
    EXPECT_EQ(range->before, QDate(2004, 1, 1));
    // The digits at the start count and the rest is dropped, so "12ab" gives 12. A text with no
    // leading digits gives 0 and not an error.
    EXPECT_EQ(kx::admin::leadingNumber(u"100"_s), 100);
    EXPECT_EQ(kx::admin::leadingNumber(u"12ab"_s), 12);
    EXPECT_EQ(kx::admin::leadingNumber(u"abc"_s), 0);
    EXPECT_EQ(kx::admin::leadingNumber(u""_s), 0);
}

TEST(CustomerDeletionTest, KeepsEveryCustomerSomethingNamesAndDeletesTheRestAtOnce) {
    kx::test::TempFolder folder;
    const QString file = folder.file(u"VESIL.mdb"_s);
    QFile::copy(starter(u"VESIL"_s), file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Database d = db::Database::open(file);
    // Customers 1 to 5 are each named in a different table below. Nothing names 6 and 7, so those
    // two are the ones to go.
    for (int n = 1; n <= 7; ++n)
        d.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (?, 'A')"_s, {n});
    d.execute(u"INSERT INTO Laskut (Laskunro, As_nro, Maksamatta) VALUES (1, 1, 0)"_s);
    d.execute(u"INSERT INTO Toimitusosoitteet (Asiakasnumero) VALUES (2)"_s);
    d.execute(u"INSERT INTO Laskutusrivit (Asiakasnum) VALUES (3)"_s);
    d.execute(u"INSERT INTO Mittarit (Asiakasnumero) VALUES (4)"_s);
    d.execute(u"INSERT INTO LASKUT_MALLI (Laskunro, As_nro) VALUES (1, 5)"_s);
    // A Null customer number anywhere must not hide the others.
    d.execute(u"INSERT INTO Laskut (Laskunro, As_nro) VALUES (2, NULL)"_s);
    // In SQL a NOT IN test against a list that holds a Null is never true, so a query built that
    // way would find no customers at all once these rows exist.
    d.execute(u"INSERT INTO Toimitusosoitteet (Asiakasnumero) VALUES (NULL)"_s);

    db::Recordset listed = d.openRecordset(kx::admin::customersWithoutInvoicesQuery(d),
                                           db::RecordsetType::Snapshot);
    QList<int> numbers;
    for (; !listed.eof(); listed.moveNext()) numbers << int(listed.value(u"Asiakasnum"_s).toInt());
    listed.close();
    EXPECT_EQ(numbers, (QList<int>{6, 7}));
    EXPECT_EQ(kx::admin::deleteCustomersWithoutInvoices(d), 2);
    // The second run finds nothing left to delete and returns 0, which also shows that the first
    // run's deletions took effect.
    EXPECT_EQ(kx::admin::deleteCustomersWithoutInvoices(d), 0);
    d.close();
    EXPECT_EQ(numbersIn(file, u"SELECT Asiakasnum FROM Asiakk ORDER BY 1"_s),
              (QList<int>{1, 2, 3, 4, 5}));
}
