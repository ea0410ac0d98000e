#include "bookkeeping/companies/company_admin.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/companies/company_files.h"
#include "core/company_record.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "platform/db/catalogue.h"
#include "platform/db/compact.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;
using kx::platform::db::Database;

namespace kx::bookkeeping {

namespace {

const QSet<QString>& groupTables() {
    static const QSet<QString> names{
        u"pääryhmät"_s,  u"tiliryhmä1"_s, u"tiliryhmä2"_s, u"tiliryhmä3"_s, u"tiliryhmä4"_s,
        u"tiliryhmä5"_s, u"tiliryhmä6"_s, u"maingroup"_s,  u"group1"_s,     u"group2"_s,
        u"group3"_s,     u"group4"_s,     u"group5"_s,     u"group6"_s};
    return names;
}

QStringList balanceFields(bool finnishChart) {
    if (finnishChart)
        return {u"avaussaldo"_s, u"debet"_s,     u"kredit"_s,    u"saldo"_s,     u"kausi"_s,
                u"ed_kausi"_s,   u"tammi"_s,     u"helmi"_s,     u"maalis"_s,    u"huhti"_s,
                u"touko"_s,      u"kesa"_s,      u"heina"_s,     u"elo"_s,       u"syys"_s,
                u"loka"_s,       u"marras"_s,    u"joulu"_s,     u"ed_tammi"_s,  u"ed_helmi"_s,
                u"ed_maalis"_s,  u"ed_huhti"_s,  u"ed_touko"_s,  u"ed_kesa"_s,   u"ed_heina"_s,
                u"ed_elo"_s,     u"ed_syys"_s,   u"ed_loka"_s,   u"ed_marras"_s, u"ed_joulu"_s};
    QStringList out{u"openingbalance"_s, u"debit"_s, u"credit"_s, u"balance"_s, u"period"_s,
                    u"previousperiod"_s};
    for (const char* m : {"january", "february", "march", "april", "may", "june", "july",
                          "august", "september", "october", "november", "december"}) {
        out << QString::fromLatin1(m);
        out << u"prev_"_s + QString::fromLatin1(m);
    }
    return out;
}

void treatTables(Database& db, const std::function<bool()>& stop,
                 const std::function<void(const QString&)>& status, bool& stopped) {
    for (const QString& table : platform::db::tableNames(db)) {
        const QString lower = table.toLower();
        if (lower.startsWith(u"msys"_s) || lower.startsWith(u"sqlite_"_s)) continue;
        if (status) status(table);
        if (lower == u"tilit"_s || lower == u"accounts"_s) {
            const platform::db::TableDef def = platform::db::tableDef(db, table);
            QStringList sets;
            for (const QString& f : balanceFields(lower == u"tilit"_s))
                if (const platform::db::FieldDef* fd = def.field(f))
                    sets << sqlName(fd->name) + u" = 0"_s;
            if (!sets.isEmpty())
                db.execute(u"UPDATE %1 SET %2"_s.arg(sqlName(table), sets.join(u", "_s)));
        } else if (!groupTables().contains(lower)) {
            db.execute(u"DELETE FROM %1"_s.arg(sqlName(table)));
        }
        if (stop && stop()) {
            stopped = true;
            return;
        }
    }
}

QString structureVersion(Database& db, bool english) {
    platform::db::Recordset rs = db.openRecordset(
        english ? u"SELECT [Version] FROM [Company]"_s : u"SELECT [Versio] FROM [Määrittelyt]"_s,
        platform::db::RecordsetType::Snapshot);
    return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
}

}  // namespace

NewDatabase luoTietokanta(const QString& folder, const QString& source, const QString& target,
                          const QString& name, const QString& year, bool english,
                          const std::function<bool()>& stop,
                          const std::function<void(const QString&)>& status) {
    NewDatabase out;
    const QDir dir(folder);
    const QString targetPath = dir.filePath(target);
    for (const QString& e : dir.entryList(QDir::Files))
        if (e.compare(target, Qt::CaseInsensitive) == 0) {
            if (QFileInfo(dir.filePath(e)).size() > 0) {
                out.failure = english ? u"File %1 exists. Cannot create file for the new company."_s.arg(target)
                                      : u"Löytyi tiedosto: %1. Uutta yhtiötä ei voi avata."_s.arg(target);
                return out;
            }
            QFile::remove(dir.filePath(e));
        }
    const QString temporary = dir.filePath(u"~"_s + target);
    QFile::remove(temporary);
    try {
        const QString starter = core::resolveFileCase(dir.filePath(source));
        if (!QFile::copy(starter, temporary))
            throw platform::Error(platform::errc::InvalidProcedureCall,
                                  u"Tiedostoa %1 ei voi kopioida."_s.arg(source));
        core::giveAccessOf(temporary, starter);
        {
            Database db = Database::open(temporary);
            // The copy has the source's structure, so it keeps the source's
            // version: an older source is still brought up to date later.
            const QString version = structureVersion(db, english);
            platform::db::Transaction transaction;
            bool stopped = false;
            treatTables(db, stop, status, stopped);
            if (stopped) {
                transaction.rollback();
                db.close();
                QFile::remove(temporary);
                out.cancelled = true;
                return out;
            }
            core::writeBookkeepingCompanyRecord(db, english, name, year.toInt(), version);
            transaction.commit();
            db.close();
        }
        // Compacted, so that no freed page keeps the source's rows.
        platform::db::compactDatabase(temporary);
        if (!QFile::rename(temporary, targetPath))
            throw platform::Error(platform::errc::InvalidProcedureCall,
                                  u"Tiedostoa %1 ei voi nimetä."_s.arg(target));
    } catch (const platform::Error& e) {
        QFile::remove(temporary);
        out.failure = e.text();
        return out;
    }
    out.done = true;
    out.path = targetPath;
    return out;
}

QString poistaTietokanta(const QString& folder, const QString& file, const QString& currentPath) {
    const QString path = core::resolveFileCase(QDir(folder).filePath(file));
    if (QFileInfo(path).fileName().compare(QFileInfo(currentPath).fileName(),
                                           Qt::CaseInsensitive) == 0 &&
        QFileInfo(path).absolutePath() == QFileInfo(currentPath).absolutePath())
        return u"Tietokanta %1 on valittuna. Tietokantaa ei voi poistaa."_s.arg(file);
    if (core::TarkistaTietokantatiedosto(path) != core::dbcheck::Ok)
        return u"Tietokanta %1 on käytössä. Tietokantaa ei voi poistaa."_s.arg(file);
    const QString backup = path.left(path.size() - 3) + u"bak"_s;
    if (QFileInfo::exists(backup)) QFile::remove(backup);
    if (!QFile::rename(path, backup)) return u"Tiedostoa %1 ei voi poistaa."_s.arg(file);
    return {};
}

}  // namespace kx::bookkeeping
