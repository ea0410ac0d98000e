#include "bookkeeping/precompute/month_comparison.h"

#include "bookkeeping/precompute/period_balances.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

const QStringList& monthColumns() {
    static const QStringList columns{u"ED_TAMMI"_s, u"ED_HELMI"_s, u"ED_MAALIS"_s,
                                     u"ED_HUHTI"_s, u"ED_TOUKO"_s, u"ED_KESA"_s,
                                     u"ED_HEINA"_s, u"ED_ELO"_s,   u"ED_SYYS"_s,
                                     u"ED_LOKA"_s,  u"ED_MARRAS"_s, u"ED_JOULU"_s};
    return columns;
}

QString shortDate(const QDate& d) {
    return d.isValid() ? d.toString(core::GetShortDateFormat()) : QString();
}

}  // namespace

MonthComparison VertailuKuukaudet(Database& db, const QDate& start, const QDate& end) {
    MonthComparison out;
    for (const QString& c : monthColumns())
        db.execute(u"UPDATE Tilit SET %1=0 WHERE %1 IS NULL"_s.arg(c));

    QDate first, last;
    {
        Recordset rs = db.openRecordset(
            u"SELECT [Tilivuoden alkupv], [Tilivuoden päättpv] FROM [Määrittelyt]"_s,
            RecordsetType::Snapshot);
        if (!rs.eof()) {
            first = rs.value(0).toDate();
            last = rs.value(1).toDate();
        }
    }
    const QString range = shortDate(start) + u" - "_s + shortDate(end);
    if (!first.isValid() || !last.isValid() || first >= last) {
        out.message = u"Tarkista tilikauden alku- ja päättymispäivät: "_s + shortDate(first) +
                      u" - "_s + shortDate(last);
    } else if (start < first || end > last) {
        out.message =
            u"Valittu aikaväli ei kuulu tilikauteen. Tarkista raportin rajaus: "_s + range;
    } else if (start > end || end.year() - start.year() > 1) {
        // A start after the end would walk no month and leave nothing to sum.
        out.message = u"Tarkista päiväysrajaus: "_s + range;
    } else {
        QStringList walk;
        for (QDate m(start.year(), start.month(), 1); m <= end; m = m.addMonths(1)) {
            if (walk.size() == 12) {
                out.message = u"Voit tulostaa tämän vertailuraportin enintään 12 kuukaudelta."
                              "\r\n\r\nTarkista päiväysrajaus: "_s +
                              range;
                break;
            }
            walk << monthColumns().at(m.month() - 1);
        }
        if (out.message.isEmpty()) {
            out.expression = walk.join(u'+');
            db.execute(u"UPDATE Tilit SET Ed_kausi_kkyht = "_s + out.expression);
            out.stored = true;
            return out;
        }
    }
    platform::ui::MsgBox(out.message, platform::ui::style::Information);
    return out;
}

void registerMonthComparisonOpener() {
    dispatch::Opener opener;
    opener.open = [](const dispatch::OpenRequest& request) {
        dispatch::OpenResult r;
        // The English edition has no comparison columns: nothing to do.
        if (core::englishEdition()) return r;
        QDate start, end;
        if (!readReportRange(request.values, start, end)) {
            r.flag = 1;
            return r;
        }
        Database db = Database::open(core::TietokantaPolku);
        r.flag = VertailuKuukaudet(db, start, end).stored ? 0 : 1;
        return r;
    };
    dispatch::registerOpener(u"VertailuKuukaudet"_s, opener);
}

}  // namespace kx::bookkeeping
