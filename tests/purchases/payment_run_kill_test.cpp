// The payment runs killed part-way: the bookings and the payment file go
// together. A run used to commit its bookings and only then put the file in
// place, so a kill between the two left payments booked with no file to
// send to the bank. Now the file is complete under its temporary name before
// the commit, and the next run (or the next start) settles what a kill left.

#include "common/kill_child.h"
#include "core/booked_file.h"
#include "purchase_fixture.h"
#include "purchases/payments.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <type_traits>

using kx::platform::Money;
using kx::platform::ui::answer::Ok;
using kx::platform::ui::answer::Yes;
using namespace kx::purchases;
namespace db = kx::platform::db;

namespace {

Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 0, 0));

class PaymentRunKill : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open({});
        run("INSERT INTO Yhtio (Nimi, Katuosoite, Postinro, Postitmp) VALUES ('Demo Oy', "
            "'Esimerkkikatu 1', '00100', 'HELSINKI')");
        for (int n = 1; n <= 3; ++n) {
            db.execute(
                "INSERT INTO OASIAKK (HAKUNRO, ASIAKASNUM, NIMI, KATUOSOITE, POSTINRO, "
                "POSTITMP, PANKKITILI, BIC) VALUES (?, ?, ?, 'Tie 1', '33100', 'TAMPERE', "
                "'FI5640061000001234', 'ITELFIHH')",
                {n, QStringLiteral("47%1").arg(n), QStringLiteral("Toimittaja %1").arg(n)});
            db.execute(
                "INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, ERAPV, "
                "LASKU_MK, MAKSUT_MK, MAKSAMATTA, VIITENRO) VALUES (?, ?, ?, ?, ?, ?, 0, "
                "?, '12344')",
                {n, QStringLiteral("L%1").arg(n), QDate(2026, 12, 1), n, QDate(2026, 12, 20),
                 eur("100.00"), eur("100.00")});
        }
        // The child opens the company itself: no connection crosses the fork.
        db = db::Database();
        pristine = kx::test::readFileBytes(path);
    }
    void TearDown() override {
        kx::core::setBookedFileHook({});
        PurchaseCompany::TearDown();
    }

    SepaRunInput sepa() {
        SepaRunInput in;
        in.fileName = folder.file("sepa.xml");
        in.paymentDate = "15.12.2026";
        in.payerAccount = "FI21 1234 5600 0007 85";
        in.payerBic = "NDEAFIHH";
        in.payerBusinessId = "0737546-2";
        in.bookkeepingAccount = "1910";
        in.discountAccount = "8750";
        in.voucher = "7";
        in.now = kNow;
        for (qint64 n = 1; n <= 3; ++n) {
            in.rows.push_back({n, true, eur("100.00"), Money()});
            in.selectedTotal += eur("100.00");
        }
        return in;
    }
    DomesticRunInput domestic() {
        DomesticRunInput in;
        in.fileName = "maksu.lm2";
        in.paymentDate = "16.12.2026";
        in.payerAccount = "FI21 1234 5600 0007 85";
        in.payerBusinessId = "007375462";
        in.bookkeepingAccount = "1910";
        in.discountAccount = "8750";
        in.voucher = "12";
        in.now = kNow;
        for (qint64 n = 1; n <= 3; ++n) in.rows.push_back({n, true, eur("100.00"), Money()});
        return in;
    }

    // The run in a child that opens the company, answers its questions, and
    // is killed at the stage given, or by the parent after delay.
    template <class Input>
    kx::test::ChildEnd killedRun(const Input& in, std::optional<kx::core::BookedFileStage> at,
                                 std::chrono::microseconds delay = std::chrono::microseconds(-1)) {
        return kx::test::runKilledChild(
            [&] {
                if (at)
                    kx::core::setBookedFileHook([at](kx::core::BookedFileStage s) {
                        if (s == *at) kx::test::killThisProcess();
                    });
                db::Database own = db::Database::open(path);
                // The SEPA run asks first whether to go on; both end with the summary.
                if constexpr (std::is_same_v<Input, SepaRunInput>) {
                    prompts.answer(Yes);
                    prompts.answer(Ok);
                    LuoSEPAMaksuaineisto(own, in);
                } else {
                    prompts.answer(Ok);
                    LuoMaksuaineisto(own, in);
                }
            },
            delay);
    }

    // Files of the folder beside the database, hidden ones too.
    QStringList files() const {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QFileInfo(path).fileName());
        names.removeAll(QFileInfo(path).fileName() + "-journal");
        return names;
    }
    QStringList paymentFiles() const {
        QStringList out;
        for (const QString& n : files())
            if (!n.startsWith(u'.')) out << n;
        return out;
    }
    qint64 bookings() {
        db::Database own = db::Database::open(path);
        db::Recordset rs =
            own.openRecordset("SELECT COUNT(*) FROM OMAKSUT", db::RecordsetType::Snapshot);
        return rs.value(0).toInt();
    }
    kx::core::SettledFiles settle() {
        db::Database own = db::Database::open(path);
        return kx::core::settleBookedFiles(own, {folder.path()});
    }
    // Back to the company before any run, for the next kill.
    void reset() {
        for (const QString& n : files()) QFile::remove(folder.file(n));
        QFile::remove(path + "-journal");
        kx::test::writeFileBytes(path, pristine);
    }

    // What must hold once a kill is settled: all three payments booked and
    // their one file in place, or nothing booked and no file; no temporary
    // file left; every invoice's open amount matches its payments.
    void expectWholeOrNothing(const char* where) {
        settle();
        const qint64 booked = bookings();
        const QStringList placed = paymentFiles();
        EXPECT_TRUE((booked == 3 && placed.size() == 1) || (booked == 0 && placed.isEmpty()))
            << where << ": " << booked << " bookings, files " << files().join(' ').toStdString();
        EXPECT_EQ(files(), placed) << where;
        db::Database own = db::Database::open(path);
        db::Recordset rs = own.openRecordset(
            "SELECT COUNT(*) FROM OSTOLASK WHERE MAKSAMATTA + MAKSUT_MK <> LASKU_MK",
            db::RecordsetType::Snapshot);
        EXPECT_EQ(rs.value(0).toInt(), 0) << where;
    }

    QByteArray pristine;
};

}  // namespace

TEST_F(PaymentRunKill, AKillAtTheRenameLeavesTheBookedFileToBePutInPlace) {
    const kx::test::ChildEnd end = killedRun(sepa(), kx::core::BookedFileStage::Committed);
    ASSERT_TRUE(end.killed);
    // The bookings are committed; the file waits, complete, under its
    // temporary name.
    EXPECT_EQ(bookings(), 3);
    EXPECT_TRUE(paymentFiles().isEmpty()) << files().join(' ').toStdString();
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(files().first().startsWith(".sepa.xml.run-"));
    const QByteArray waiting = kx::test::readFileBytes(folder.file(files().first()));
    EXPECT_EQ(kx::test::painProblems(waiting), QString());

    // The next start (or run) puts it in place.
    const kx::core::SettledFiles s = settle();
    EXPECT_EQ(s.placed, QStringList{folder.file("sepa.xml")});
    EXPECT_EQ(files(), QStringList{"sepa.xml"});
    EXPECT_EQ(kx::test::readFileBytes(folder.file("sepa.xml")), waiting);
    EXPECT_EQ(bookings(), 3);
    // Settling again finds nothing more to do.
    EXPECT_TRUE(settle().placed.isEmpty());
}

TEST_F(PaymentRunKill, AKillBeforeTheCommitLeavesNeitherAndTheNextRunRemovesTheFile) {
    const kx::test::ChildEnd end = killedRun(sepa(), kx::core::BookedFileStage::Written);
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(bookings(), 0);
    ASSERT_EQ(files().size(), 1);  // the unbooked file under its temporary name
    // The next run settles it away before it writes its own.
    prompts.answer(Yes);
    prompts.answer(Ok);
    {
        db::Database own = db::Database::open(path);
        const RunResult r = LuoSEPAMaksuaineisto(own, sepa());
        EXPECT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    }
    EXPECT_EQ(files(), QStringList{"sepa.xml"});
    EXPECT_EQ(bookings(), 3);
}

TEST_F(PaymentRunKill, TheDomesticRunKilledAtTheRenameGetsItsFileToo) {
    ASSERT_TRUE(killedRun(domestic(), kx::core::BookedFileStage::Committed).killed);
    EXPECT_EQ(bookings(), 3);
    EXPECT_TRUE(paymentFiles().isEmpty());
    expectWholeOrNothing("LM02 at the rename");
    EXPECT_EQ(paymentFiles().size(), 1u);
}

TEST_F(PaymentRunKill, KillsAtRandomPointsLeaveBookingsAndFileTogether) {
    // How long a whole run takes here, to spread the kills over it.
    const auto started = std::chrono::steady_clock::now();
    const kx::test::ChildEnd whole = killedRun(sepa(), std::nullopt);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(whole.exitCode, 0);
    expectWholeOrNothing("unkilled");
    EXPECT_EQ(bookings(), 3);
    for (const auto delay : kx::test::killDelays(span, 6)) {
        reset();
        killedRun(sepa(), std::nullopt, delay);
        expectWholeOrNothing(("killed after " + std::to_string(delay.count()) + " us").c_str());
    }
}

// The temporary file of a write cut short in the payment folder stayed there
// for good, the working folder alone being cleaned at the start. The run
// cleans the folder it writes into, as the salary file's window does; a
// file a live write holds would stay.
TEST_F(PaymentRunKill, ATemporaryFileLeftInThePaymentFolderGoesAtTheNextRun) {
    const QString left = folder.file(".sepa.xml.kxsave-abc123.tmp");
    kx::test::writeFileBytes(left, "<Document>");
    prompts.answer(Yes);
    prompts.answer(Ok);
    {
        db::Database own = db::Database::open(path);
        const RunResult r = LuoSEPAMaksuaineisto(own, sepa());
        EXPECT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    }
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(files(), QStringList{"sepa.xml"});
}
