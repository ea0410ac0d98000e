#include "admin/webtransfer/discovery.h"

#include "core/error_handler.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

namespace db = platform::db;

namespace {

QString prefixOf(const QString& kind) {
    if (kind == u"LASKU") return u"LASKUT"_s;
    if (kind == u"SOPIM") return u"SOPIMUSLASKUT"_s;
    if (kind == u"PALKA") return u"PALKAT"_s;
    if (kind == u"KIRJA") return u"KP"_s;
    return {};
}

bool isCopy(const QString& lower) {
    return lower.contains(u"copy"_s) || lower.contains(u"kopio"_s);
}

QStringList listed(const QString& folder, const QString& prefix) {
    QDir dir(folder);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& name : dir.entryList())
        if (name.startsWith(prefix, Qt::CaseInsensitive) &&
            name.endsWith(u".mdb"_s, Qt::CaseInsensitive))
            names << name;
    return names;
}

QString dateText(const platform::Value& v) {
    const QDate d = v.isNull() ? QDate() : v.toDate();
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
}

GridRow& rowFor(Grid& grid, const QString& file) {
    const int row = TkantaOnTaulukossa_rivi(grid, file);
    if (row > 0) return grid[std::size_t(row - 1)];
    grid.emplace_back();
    return grid.back();
}

// One database into its row; nothing when its company table has no row.
void readDatabase(Grid& grid, const QString& path, const QString& file, const QString& kind,
                  bool templateRow) {
    db::Database database = db::Database::open(path, {.readOnly = true});
    const bool bookkeeping = kind == u"KIRJA" || templateRow;
    db::Recordset company = database.openRecordset(
        bookkeeping ? u"määrittelyt"_s : u"yhtio"_s, db::RecordsetType::Snapshot);
    if (company.eof()) {
        database.close();
        return;
    }
    QString name;
    QString activity;
    if (bookkeeping) {
        name = company.value(u"Yhtiön nimi"_s).toText();
        if (!templateRow) {
            activity = dateText(company.value(u"Tilivuoden alkupv"_s)) + u" - "_s +
                       dateText(company.value(u"Tilivuoden päättpv"_s));
            db::Recordset journal =
                database.openRecordset(u"Päiväkirja"_s, db::RecordsetType::Snapshot);
            if (!journal.eof()) journal.moveLast();
            activity += u" ("_s + QString::number(journal.recordCount()) + u')';
        }
    } else {
        name = company.value(u"Nimi"_s).toText();
        db::Recordset figures = database.openRecordset(
            kind == u"PALKA" ? u"SELECT COUNT(palkkaid), MAX(maksupv) FROM palkat"_s
                             : u"SELECT COUNT(id), MAX(paivays) FROM laskut"_s,
            db::RecordsetType::Snapshot);
        activity = dateText(figures.value(1)) + u" ("_s + figures.value(0).toText() + u')';
    }
    database.close();
    GridRow& row = rowFor(grid, file);
    row[5] = name;
    row[6] = file;
    if (!templateRow) row[7] = activity;
}

// Every listed name through the test and into the grid. False when the user
// ended the search in the error handler.
bool search(Grid& grid, const QString& folder, const QString& kind, const QString& prefix,
            bool templates, const DiscoveryHooks& hooks) {
    for (const QString& file : listed(folder, prefix)) {
        const bool accepted =
            templates ? acceptedTemplateName(file) : acceptedDatabaseName(kind, file);
        if (accepted &&
            core::runStep([&] { readDatabase(grid, QDir(folder).filePath(file), file, kind,
                                             templates); }) == core::StepResult::Abandoned)
            return false;
        if (hooks.progress) hooks.progress();
    }
    return true;
}

}  // namespace

bool acceptedDatabaseName(const QString& kind, const QString& file) {
    const QString lower = file.toLower();
    if (!lower.endsWith(u".mdb"_s) || isCopy(lower)) return false;
    if (kind == u"KIRJA") return file.size() == 12 && lower.startsWith(u"kp"_s);
    return file.size() < 50 && lower.startsWith(prefixOf(kind).toLower());
}

bool acceptedTemplateName(const QString& file) {
    return file.size() == 12 && isTemplateFile(file) && file.endsWith(u".mdb"_s, Qt::CaseInsensitive);
}

bool HaeMalliTietokannat(Grid& grid, const QString& folder, const QString& kind,
                         const DiscoveryHooks& hooks) {
    if (kind != u"KIRJA") return true;
    if (hooks.waitWindow) hooks.waitWindow(true);
    const bool done = search(grid, folder, kind, u"Malli"_s, true, hooks);
    LajitteleTietokannat(grid);
    if (hooks.waitWindow) hooks.waitWindow(false);
    return done;
}

bool HaeTietokannat(Grid& grid, const QString& folder, const QString& kind,
                    Selection option, const QString& startYear, const DiscoveryHooks& hooks) {
    if (hooks.waitWindow) hooks.waitWindow(true);
    const QString prefix = prefixOf(kind);
    if (!prefix.isEmpty() && !search(grid, folder, kind, prefix, false, hooks)) {
        if (hooks.waitWindow) hooks.waitWindow(false);
        return false;
    }
    HaeMalliTietokannat(grid, folder, kind, hooks);
    ruksaaLahetettavat(grid, option, startYear);
    LajitteleTietokannat(grid);
    if (hooks.waitWindow) hooks.waitWindow(false);
    return true;
}

}  // namespace kx::admin::webtransfer
