#include "dispatch/database_repair.h"

#include "core/context.h"
#include "platform/db/compact.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

// A damaged file can report very many problems; the first ones tell enough.
constexpr int kProblemsShown = 5;

QString inEdition(const QString& finnish, const QString& english) {
    return core::englishEdition() ? english : finnish;
}

RepairOutcome failed(const QString& what) { return RepairOutcome{false, what}; }

}  // namespace

RepairOutcome repairDatabaseFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return failed(inEdition(u"Tietokantatiedostoa "_s + path + u" ei löydy."_s,
                                u"The database file "_s + path + u" was not found."_s));
    QStringList problems;
    try {
        // Exclusively: nobody else may write the file while it is checked.
        platform::db::Database db = platform::db::Database::open(path, {.exclusive = true});
        problems = platform::db::integrityCheck(db);
        db.close();
    } catch (const platform::Error& e) {
        return failed(inEdition(u"Tietokantaa ei voitu avata tarkistusta varten: "_s,
                                u"The database could not be opened for its check: "_s) +
                      e.text());
    }
    if (!problems.isEmpty()) {
        const qsizetype more = problems.size() - kProblemsShown;
        QString list = problems.mid(0, kProblemsShown).join(u'\n');
        if (more > 0)
            list += u'\n' + inEdition(u"... ja "_s + QString::number(more) + u" muuta."_s,
                                      u"... and "_s + QString::number(more) + u" more."_s);
        return failed(inEdition(u"Tietokannan eheystarkistus löysi virheitä:"_s,
                                u"The integrity check found errors in the database:"_s) +
                      u'\n' + list);
    }
    try {
        platform::db::compactDatabase(path);
    } catch (const platform::Error& e) {
        return failed(inEdition(u"Tietokannan tiivistys epäonnistui: "_s,
                                u"Compacting the database failed: "_s) +
                      e.text());
    }
    return RepairOutcome{true, {}};
}

}  // namespace kx::dispatch
