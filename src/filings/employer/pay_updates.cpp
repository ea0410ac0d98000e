#include "filings/employer/pay_updates.h"

#include "core/database.h"
#include "core/date_entry.h"
#include "dispatch/openers.h"
#include "filings/pay_preparation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Value;

namespace {

QDate dateOf(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    return iso.isValid() ? iso : core::parseDateText(trimmed);
}

QString textOf(const Value& v) { return v.isNull() ? QString() : v.toText(); }

struct Earner {
    QString suorituslaji;
    QString sivutoimi;
    QString elmPerinta;
};

}  // namespace

std::optional<PayPeriod> maksukausi(const QString& from, const QString& to, const QString& year) {
    if (!year.trimmed().isEmpty()) {
        bool number = false;
        const int y = year.trimmed().toInt(&number);
        if (!number || y < 2008 || y > 2099) {
            ui::MsgBox(u"Vuosi "_s + year.trimmed() +
                           u" ei kelpaa. Palkkatiedot päivitetään vuosilta 2008 - 2099."_s,
                       ui::style::Exclamation);
            return std::nullopt;
        }
        return PayPeriod{QDate(y, 1, 1), QDate(y, 12, 31)};
    }
    PayPeriod period{dateOf(from), dateOf(to)};
    if (!period.from.isValid()) period.from = QDate(2008, 1, 1);
    if (!period.to.isValid()) period.to = QDate(2099, 12, 31);
    return period;
}

QString suorituslajiKoodi(const QString& stored) {
    QString code = stored.trimmed();
    const qsizetype eq = code.indexOf(u'=');
    if (eq >= 1) code = code.left(eq).trimmed();
    return code;
}

bool PaivitaSuorituslajit(db::Database& database, const QString& from, const QString& to,
                          const QString& year) {
    const auto period = maksukausi(from, to, year);
    return period && PaivitaSuorituslajit(database, *period);
}

bool PaivitaSuorituslajit(db::Database& database, const PayPeriod& period) {
    db::WriteTransaction transaction(database);
    database.execute(u"UPDATE Palkansaajat SET Sivutoimi = 'E' WHERE Sivutoimi IS NULL"_s);
    QHash<std::int64_t, Earner> earners;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT HenkiloId, Suorituslaji, Sivutoimi, ElmPerinta FROM Palkansaajat"_s,
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        earners.insert(rs.value(0).toInt(),
                       {textOf(rs.value(1)), textOf(rs.value(2)), textOf(rs.value(3))});

    struct Change {
        std::int64_t id;
        QString elmPerinta;
        QString suorituslaji;
        bool pension;
        bool type;
    };
    std::vector<Change> changes;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT PalkkaId, HenkiloId, Suorituslaji, ElmPerinta FROM Palkat WHERE Maksupv >= "
             "? AND Maksupv <= ? AND LEFT(Veromuoto, 9) <> ?"_s,
             db::RecordsetType::Snapshot,
             {Value(period.from), Value(period.to), Value(u"LÄHDEVERO"_s)});
         !rs.eof(); rs.moveNext()) {
        const auto earner = earners.constFind(rs.value(1).toInt());
        if (earner == earners.constEnd()) continue;
        Change c{rs.value(0).toInt(), textOf(rs.value(3)), QString(), false, false};
        const bool pensionNull = rs.value(3).isNull();
        if (c.elmPerinta.isEmpty() && (!earner->elmPerinta.isEmpty() || pensionNull)) {
            c.elmPerinta = earner->elmPerinta;
            c.pension = true;
        }
        const QString old = textOf(rs.value(2)).trimmed();
        QString code = suorituslajiKoodi(old);
        if (code.isEmpty()) {
            if (!earner->suorituslaji.isEmpty())
                code = suorituslajiKoodi(earner->suorituslaji);
            else
                code = (earner->sivutoimi == u"K" ? u"1"_s : u"P"_s) +
                       (c.elmPerinta == u"YEL" ? u"Y"_s : QString());
        }
        c.suorituslaji = code;
        c.type = code != old;
        if (c.pension || c.type) changes.push_back(c);
    }
    for (const Change& c : changes) {
        if (c.pension)
            database.execute(u"UPDATE Palkat SET ElmPerinta = ? WHERE PalkkaId = ?"_s,
                             {Value(c.elmPerinta), Value(c.id)});
        if (c.type)
            database.execute(u"UPDATE Palkat SET Suorituslaji = ? WHERE PalkkaId = ?"_s,
                             {Value(c.suorituslaji), Value(c.id)});
    }
    transaction.commit();
    return true;
}

bool PaivitaSvMaksuvahennys(db::Database& database, const QString& from, const QString& to,
                            const QString& year) {
    const auto period = maksukausi(from, to, year);
    return period && PaivitaSvMaksuvahennys(database, *period);
}

bool PaivitaSvMaksuvahennys(db::Database& database, const PayPeriod& period) {
    // The reduction rule is the income register's own; only the period
    // differs.
    filings::PaivitaSvMaksuvahennys(database, period.from.toString(Qt::ISODate),
                                    period.to.toString(Qt::ISODate));
    return true;
}

void registerPayUpdateRoutines() {
    using Routine = bool (*)(db::Database&, const QString&, const QString&, const QString&);
    auto opener = [](Routine routine) {
        return dispatch::Opener{
            [routine](const dispatch::OpenRequest& request) {
                dispatch::OpenResult result;
                const QStringList v = request.values;
                db::Database database;
                if (!core::AvaaTietokanta(database) || !database.isOpen()) {
                    result.flag = -1;
                    return result;
                }
                result.accepted = routine(database, v.value(0), v.value(1), v.value(2));
                if (!result.accepted) result.flag = 1;
                return result;
            },
            {}};
    };
    dispatch::registerOpener(u"PaivitaSuorituslajit"_s,
                             opener(static_cast<Routine>(&PaivitaSuorituslajit)));
    dispatch::registerOpener(u"PaivitaSvMaksuvahennys"_s,
                             opener(static_cast<Routine>(&PaivitaSvMaksuvahennys)));
}

}  // namespace kx::filings::employer
