#include "bookkeeping/precompute/period_balances.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/journal/journal_names.h"
#include "bookkeeping/precompute/journal_sums.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <QHash>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

bool running = false;

// The running mark is cleared on every way out of a computation, an error
// included, so a failed run never blocks the next report.
struct RunningMark {
    RunningMark() { running = true; }
    ~RunningMark() { running = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

void say(bool english, const QString& finnish, const QString& englishText, int icon) {
    if (english)
        core::TranslMsgBox(englishText, icon);
    else
        platform::ui::MsgBox(finnish, icon);
}

// Keeps one marker row (voucher -1, dated on the range's start) for every
// open account and none for a closed one.
void markerRows(Database& db, const QDate& start) {
    db.execute(u"DELETE FROM [Päiväkirja] WHERE Tosite = -1 AND Tili IN (SELECT Tilinumero "
               "FROM Tilit WHERE Suljettu = '1')"_s);
    db.execute(u"UPDATE [Päiväkirja] SET Päiväys = ? WHERE Tosite = -1"_s, {start});
    db.execute(u"INSERT INTO [Päiväkirja] (Tili, Tosite, Päiväys) SELECT Tilinumero, -1, ? "
               "FROM Tilit WHERE (Suljettu IS NULL OR Suljettu <> '1') AND Tilinumero NOT IN "
               "(SELECT Tili FROM [Päiväkirja] WHERE Tosite = -1 AND Tili IS NOT NULL)"_s,
               {start});
}

}  // namespace

bool kaudenLaskentaKaynnissa() { return running; }

int removeMarkerRows(Database& db, bool english) {
    if (english) return 0;
    platform::db::Transaction transaction;
    const qint64 removed = db.execute(u"DELETE FROM [Päiväkirja] WHERE Tosite = -1"_s);
    transaction.commit();
    return static_cast<int>(removed);
}

bool readReportRange(const QStringList& values, QDate& start, QDate& end) {
    const QString format = core::GetShortDateFormat();
    start = QDate::fromString(values.value(0), format);
    end = QDate::fromString(values.value(1), format);
    if (start.isValid() && end.isValid()) return true;
    say(core::englishEdition(), u"Tarkista päiväysrajaus: "_s + values.join(u" - "_s),
        u"Check the date range: "_s + values.join(u" - "_s), style::Information);
    return false;
}

void recordReportPeriod(Database& db, bool english, const QDate& start, const QDate& end) {
    const JournalNames& n = journalNames(english);
    const QList<Value> range = english
        ? QList<Value>{start, end}
        : QList<Value>{start.toString(core::GetShortDateFormat()),
                       end.toString(core::GetShortDateFormat())};
    const QString from = english ? u"PeriodDate1"_s : u"Jakson alkupv"_s;
    const QString to = english ? u"PeriodDate2"_s : u"Jakson loppupv"_s;
    const qint64 changed = db.execute(
        u"UPDATE %1 SET %2 = ?, %3 = ?"_s.arg(sqlName(n.company), sqlName(from), sqlName(to)),
        range);
    if (changed == 0)
        db.execute(u"INSERT INTO %1 (%2, %3) VALUES (?, ?)"_s.arg(sqlName(n.company),
                                                                  sqlName(from), sqlName(to)),
                   range);
}


PeriodComputation KaudenLaskenta(Database& db, bool english, const QDate& start, const QDate& end,
                                 const std::function<bool()>& stop) {
    PeriodComputation out;
    if (running) {
        say(english,
            u"Raportin laskenta käynnissä. Odota, että edellinen raportti valmistuu ja yritä sen "
            "jälkeen uudelleen."_s,
            u"Computing account balances is currently active. Wait until the previous report is "
            "finished and try again."_s,
            style::Information);
        out.refused = true;
        return out;
    }
    RunningMark mark;
    const JournalNames& n = journalNames(english);
    const QString first = english ? u"balance1"_s : u"AlkuSaldo"_s;
    const QString last = english ? u"balance2"_s : u"LoppuSaldo"_s;
    platform::db::Transaction transaction;
    if (!english) markerRows(db, start);

    // An entry before the start counts in both sums, one on or before the
    // end only in the end sum.
    const QList<AccountSums> figures = accountSums(
        db, {n.chart, n.account, n.balanceOrPl, n.opening, n.journal, n.jAccount, n.costCentre,
             n.date, n.amount},
        start, end);
    Money resultBefore, resultThrough;
    for (const AccountSums& s : figures) {
        if (!s.balanceSheet) {
            resultBefore = resultBefore + s.before;
            resultThrough = resultThrough + s.through;
        }
    }

    const QString write = u"UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?"_s.arg(
        sqlName(n.chart), sqlName(first), sqlName(last), sqlName(n.account));
    for (const AccountSums& s : figures) {
        if (stop && stop()) {
            say(english, u"Laskenta keskeytetty."_s, u"Action cancelled."_s, style::Information);
            transaction.rollback();
            out.cancelled = true;
            return out;
        }
        const Money base = s.balanceSheet ? s.opening : Money();
        db.execute(write, {base + s.before, base + s.through, s.account});
        ++out.accounts;
    }

    Recordset result = db.openRecordset(
        u"SELECT %1 FROM %2 WHERE %3 = 'T'"_s.arg(sqlName(n.account), sqlName(n.chart),
                                                   sqlName(n.usage)),
        RecordsetType::Snapshot);
    if (result.eof()) {
        out.missingResultAccount = true;
        say(english, u"Tilikauden voitto/tappiotiliä ei löydy!"_s,
            u"Profit & Loss account of the accounting period not found."_s, style::OkOnly);
    } else {
        db.execute(write, {resultBefore, resultThrough, result.value(0).toText()});
    }
    result = Recordset();

    recordReportPeriod(db, english, start, end);
    transaction.commit();
    out.done = true;
    return out;
}

void registerPeriodComputationOpener() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        dispatch::OpenResult r;
        QDate start, end;
        if (!readReportRange(request.values, start, end)) return r;
        const bool english = core::englishEdition();
        auto window = std::make_unique<runtime::WaitForm1>();
        window->setWindowTitle(english ? u"Computing account balances"_s : u"Kauden laskenta"_s);
        window->show();
        QCoreApplication::processEvents();
        runtime::WaitForm1* w = window.get();
        Database db = Database::open(core::TietokantaPolku);
        const PeriodComputation c = KaudenLaskenta(db, english, start, end, [w] {
            QCoreApplication::processEvents();
            return w->abortRequested();
        });
        r.accepted = c.done;
        return r;
    };
    dispatch::registerOpener(u"KaudenLaskenta"_s, opener);
    dispatch::Opener markers;
    markers.open = [](const dispatch::OpenRequest&) {
        Database db = Database::open(core::TietokantaPolku);
        removeMarkerRows(db, core::englishEdition());
        return dispatch::OpenResult{};
    };
    dispatch::registerOpener(u"RemovePeriodMarkers"_s, markers);
}

}  // namespace kx::bookkeeping
