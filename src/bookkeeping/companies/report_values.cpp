#include "bookkeeping/companies/report_values.h"

#include "bookkeeping/chart/chart_names.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

platform::Value single(Database& db, const QString& sql) {
    Recordset rs = db.openRecordset(sql, RecordsetType::Snapshot);
    return rs.eof() ? platform::Value() : rs.value(0);
}

}  // namespace

QString MaxTilinumero(Database& db, bool english) {
    const platform::Value v = single(
        db, english ? u"SELECT Max([account]) FROM [accounts]"_s : u"SELECT Max(Tilinumero) FROM Tilit"_s);
    return v.isNull() ? QString() : v.toText().trimmed();
}

QString TilivuodenAlkuPvm(Database& db, bool english) {
    const CompanyRecordNames& r = companyRecordNames(english);
    const platform::Value v =
        single(db, u"SELECT %1 FROM %2"_s.arg(sqlName(r.start), sqlName(r.table)));
    return v.isNull() ? QString() : v.toDate().toString(core::GetShortDateFormat());
}

QString ViimeinenTositePvm(Database& db, bool english) {
    const platform::Value v = single(
        db, english ? u"SELECT MAX(transactiondate) As Pvm FROM journal WHERE receipt > 0"_s
                    : u"SELECT MAX(Päiväys) As Pvm FROM Päiväkirja WHERE Tosite > 0"_s);
    if (v.isNull()) return {};
    const QDate d = v.toDate();
    if (!d.isValid()) return {};
    return u"DATE(%1,%2,%3)"_s.arg(d.year()).arg(d.month()).arg(d.daysInMonth());
}

QString YlinTiliryhmaNimi(Database& db, bool english) {
    if (english) return {};
    const platform::Value v =
        single(db, u"SELECT [Tiliryhmän nimi] As Nimi FROM [Tiliryhmä1] WHERE Tiliryhmä=(SELECT "
                   "MAX(Tiliryhmä) FROM Tiliryhmä1)"_s);
    return v.isNull() ? QString() : v.toText();
}

PeriodChange TilikaudenVaihto(const QString& currentPath, bool english, const QString& iniPath,
                              const QString& periodText,
                              const std::function<int(const QList<PeriodEntry>&, int)>& choose) {
    PeriodChange out;
    out.path = currentPath;
    const QString title = english ? u"Accounting period"_s : u"Tilikauden vaihto"_s;
    QList<PeriodEntry> list;
    try {
        Database::open(currentPath).close();
        list = tilikaudet(currentPath, english);
    } catch (const platform::Error&) {
        if (english)
            core::TranslMsgBox(u"Database '%1' is already in use. Close window or other program "
                               "which has opened the database and try again."_s.arg(currentPath),
                               style::Exclamation);
        else
            platform::ui::MsgBox(u"Tietokanta '%1' on käytössä. Sulje käynnissä olevat muut "
                                 "ohjelmat ja käynnistä tämä toiminto uudelleen."_s.arg(currentPath),
                                 style::Exclamation, u"Tilivuoden valinta"_s);
        return out;
    }
    if (list.isEmpty()) {
        platform::ui::MsgBox(u"Yhtiön tietokanta '%1'. Tietokantaa käytetään mallina "
                             "muodostettaessa uusia yhtiöitä. Tilivuotta ei voi vaihtaa."_s.arg(
                                 currentPath),
                             style::Exclamation, u"Tilikauden vaihto"_s);
        return out;
    }
    if (list.size() == 1) {
        if (english)
            core::TranslMsgBox(
                u"Cannot change accounting period of this company, because no other accounting "
                "periods found.\n\nYou can open a new accounting period from menu 'Journal entry "
                "and accounts' - 'Open accounts for the next year'."_s,
                style::Exclamation, title);
        else
            platform::ui::MsgBox(u"Yhtiön tilikausi '%1'. Yhtiölle ei ole avattu muita "
                                 "tilikausia. Tilikautta ei voi vaihtaa.\n\nVoit avata yhtiölle "
                                 "uuden tilikauden kohdasta 'Seuraavan vuoden avaus'."_s.arg(
                                     periodText),
                                 style::Exclamation, title);
        out.changed = true;
        return out;
    }
    const QString year = QFileInfo(currentPath).fileName().mid(4, 4);
    int current = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].text.right(4).toInt() == year.toInt()) {
            current = i;
            break;
        }
    const int chosen = choose(list, current);
    if (chosen < 0 || chosen >= list.size()) return out;
    const QString file = list[chosen].file;
    if (file.mid(4, 4) == year) return out;
    out.path = core::resolveFileCase(QDir(QFileInfo(currentPath).absolutePath()).filePath(file));
    LastSelectedYear(iniPath, file.mid(2, 2), file.mid(4, 4));
    out.changed = true;
    return out;
}

}  // namespace kx::bookkeeping
