// Reading a camt.054 notification and booking its payments against as many
// open invoices, at 10,000 and 100,000 payments on a file database: µs per
// payment at both sizes, their ratio (linear is 10; the aim is at most 11),
// and 2,200 payments read and matched against the 0.2 s goal. Each size runs
// three times, in turn with the other, after one large run that is not
// counted, and its median run counts. The small
// mode runs 100, 100 and 300 payments once each.

#include "bench_mode.h"
#include "bench_starter.h"
#include "core/viite.h"
#include "invoicing/bankfiles/camt054.h"
#include "invoicing/bankfiles/reference_booking.h"
#include "platform/db/database.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kx::platform;
using namespace kx::invoicing::bankfiles;

namespace {

QByteArray notification(const QStringList& refs) {
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\"><BkToCstmrDbtCdtNtfctn>"
        "<GrpHdr><MsgId>B</MsgId><CreDtTm>2026-01-02T10:00:00</CreDtTm></GrpHdr><Ntfctn><Id>N</Id>"
        "<Acct><Id><IBAN>FI2112345600000785</IBAN></Id></Acct>\n";
    for (qsizetype i = 0; i < refs.size(); i += 100) {
        out +=
            "<Ntry><Amt "
            "Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</"
            "Sts><BookgDt><Dt>2026-01-02"
            "</Dt></BookgDt><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</"
            "SubFmlyCd></Fmly>"
            "</Domn></BkTxCd><NtryDtls>\n";
        for (qsizetype j = i; j < std::min(refs.size(), i + 100); ++j)
            out += "<TxDtls><Refs><AcctSvcrRef>A" + QByteArray::number(j) +
                   "</AcctSvcrRef></Refs><AmtDtls><TxAmt><Amt "
                   "Ccy=\"EUR\">12.50</Amt></TxAmt></AmtDtls><RltdPties>"
                   "<Dbtr><Nm>Maksaja " +
                   QByteArray::number(j) +
                   "</Nm></Dbtr></RltdPties><RmtInf><Strd><CdtrRefInf><Ref>" +
                   refs.at(j).toLatin1() +
                   "</Ref></CdtrRefInf></Strd></RmtInf><RltdDts><AccptncDtTm>2026-01-01T09:00:00</"
                   "AccptncDtTm>"
                   "</RltdDts></TxDtls>\n";
        out += "</NtryDtls></Ntry>\n";
    }
    return out + "</Ntfctn></BkToCstmrDbtCdtNtfctn></Document>\n";
}

struct Times {
    double read = 0;   // ms
    double total = 0;  // ms, read and booked
};

Times run(int payments) {
    QTemporaryDir dir;
    db::Database db = db::Database::create(dir.filePath(QStringLiteral("bench.mdb")));
    kx::bench::runStarter(db, QStringLiteral("LASKU"));
    // The notification's account is the company's own: no question first.
    db.execute(
        QStringLiteral("INSERT INTO Viitetapahtumat (Pankkitili, Kirjanpitotili) VALUES "
                       "('FI2112345600000785', '1910')"));
    QStringList refs;
    {
        db::Transaction tx;
        for (int n = 1; n <= payments; ++n) {
            QString number = QString::number(100000 + n);
            const QString printed = kx::core::LaskeViitteenTarkiste(number);
            refs << number;
            db.execute(
                QStringLiteral("INSERT INTO Laskut (Laskunro, Pankkiviite, Yht_mk, Maksamatta) "
                               "VALUES (?, ?, 12.5, 12.5)"),
                {100000 + n, printed});
        }
        tx.commit();
    }
    const QByteArray file = notification(refs);
    ui::ScriptedPrompts prompts;  // the voucher number and Yes take their defaults
    const auto start = std::chrono::steady_clock::now();
    LukuTulos read = lueCamt054Tiedosto(file, QStringLiteral("bench.xml"));
    const auto afterRead = std::chrono::steady_clock::now();
    const ViitekirjausTulos booked = KirjaaViitemaksut(db, read.rivit, QStringLiteral("1910"),
                                                       QLocale(QLocale::Finnish, QLocale::Finland));
    const auto end = std::chrono::steady_clock::now();
    if (!booked.tallennettu || booked.kirjattuLkm != payments)
        kx::bench::fail("%d payments: %d booked", payments, booked.kirjattuLkm);
    db.close();
    return {std::chrono::duration<double, std::milli>(afterRead - start).count(),
            std::chrono::duration<double, std::milli>(end - start).count()};
}

}  // namespace

int main(int argc, char** argv) {
    using kx::bench::grouped;
    QCoreApplication app(argc, argv);
    const int goalCount = kx::bench::sized(2200, 100);
    const int smallCount = kx::bench::sized(10000, 100);
    const int largeCount = kx::bench::sized(100000, 300);
    const std::string s = grouped(smallCount), l = grouped(largeCount);
    const Times goal = run(goalCount);
    // Each size three times, taken in turn, and the median of each: one run
    // of a size on its own takes whatever spell the machine is in. A large
    // run first, not counted, has the process take from the system the
    // memory the large runs need, which it would otherwise pay for in the
    // first large run alone, page by page.
    if (!kx::bench::smallMode()) run(largeCount);
    std::vector<Times> smalls, larges;
    for (int k = 0; k < kx::bench::sized(3, 1); ++k) {
        smalls.push_back(run(smallCount));
        larges.push_back(run(largeCount));
    }
    const auto median = [](std::vector<Times> v) {
        std::sort(v.begin(), v.end(),
                  [](const Times& a, const Times& b) { return a.total < b.total; });
        return v[v.size() / 2];
    };
    const Times small = median(smalls);
    const Times large = median(larges);
    std::printf(
        "camt.054 read + KirjaaViitemaksut, %s payments: %9.1f ms, %7.1f µs per payment (read %.1f "
        "ms)\n",
        s.c_str(), small.total, small.total * 1000 / smallCount, small.read);
    std::printf(
        "camt.054 read + KirjaaViitemaksut, %s payments: %9.1f ms, %7.1f µs per payment (read %.1f "
        "ms)\n",
        l.c_str(), large.total, large.total * 1000 / largeCount, large.read);
    std::printf("%s / %s ratio: %.2f (linear %g, at most %g)\n", l.c_str(), s.c_str(),
                large.total / small.total, double(largeCount) / smallCount,
                1.1 * largeCount / smallCount);
    std::printf("%s payments read and matched: %.1f ms (read %.1f ms; goal %g ms)\n",
                grouped(goalCount).c_str(), goal.total, goal.read, 200.0 * goalCount / 2200);
    return 0;
}
