#include "bookkeeping/checks/chart_checks.h"

#include "core/error_handler.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QGuiApplication>
#include <QSet>
#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::checks {

namespace db = platform::db;
using core::StepResult;

namespace {

constexpr int kLevels = 6;

const QString kChartQuery =
    u"SELECT Tilinumero, [Tilin nimi], Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, "
    "Tiliryhmä5, Tiliryhmä6 FROM Tilit ORDER BY Tilinumero"_s;

struct Account {
    QString number;
    QString name;
    std::array<QString, kLevels + 1> group;  // 1..6 used
};

QString levelName(int level) { return u"Tiliryhmä"_s + QString::number(level); }

// A chart with a heading keeps the heading's main-group key "0" in every
// account's level-6 column. Unless the level-6 table holds a group "0", that
// value is the heading and no group: the checks read it as no group, so they
// neither look for its row nor give it a number.
std::vector<Account> readChart(db::Database& database) {
    std::vector<Account> chart;
    db::Recordset rs = database.openRecordset(kChartQuery, db::RecordsetType::Snapshot);
    while (!rs.eof()) {
        Account a;
        a.number = rs.text(0);
        a.name = rs.text(1);
        for (int level = 1; level <= kLevels; ++level) a.group[level] = rs.text(level + 1);
        chart.push_back(std::move(a));
        rs.moveNext();
    }
    rs.close();
    const QString heading = u"0"_s;
    db::Recordset six = database.openRecordset(
        u"SELECT Tiliryhmä FROM ["_s + levelName(kLevels) + u"] WHERE Tiliryhmä = ?"_s,
        db::RecordsetType::Snapshot, {platform::Value(heading)});
    const bool headingIsAGroup = !six.eof();
    six.close();
    if (!headingIsAGroup)
        for (Account& a : chart)
            if (a.group[kLevels] == heading) a.group[kLevels].clear();
    return chart;
}

// The groups that label more than one run of accounts at the level.
QSet<QString> groupsOnSeveralRuns(const std::vector<Account>& chart, int level) {
    QSet<QString> seen, repeated;
    QString previous;
    for (const Account& a : chart) {
        const QString& g = a.group[level];
        if (!g.isEmpty() && g != previous) {
            if (seen.contains(g)) repeated.insert(g);
            seen.insert(g);
        }
        previous = g;
    }
    return repeated;
}

// The group's row: its name, or nullopt-like empty with found false.
QString groupName(db::Database& database, int level, const QString& group, bool* found) {
    db::Recordset rs = database.openRecordset(
        u"SELECT * FROM ["_s + levelName(level) + u"] WHERE Tiliryhmä = ?"_s,
        db::RecordsetType::Snapshot, {platform::Value(group)});
    *found = !rs.eof();
    // Reading a field of a missing row is the engine's no-current-record error.
    const QString name = rs.value(u"Tiliryhmän nimi"_s).toText();
    rs.close();
    return name;
}

QSet<QString> groupNumbers(db::Database& database, int level) {
    QSet<QString> numbers;
    db::Recordset rs = database.openRecordset(
        u"SELECT Tiliryhmä FROM ["_s + levelName(level) + u"] ORDER BY Tiliryhmä"_s,
        db::RecordsetType::Snapshot);
    while (!rs.eof()) {
        numbers.insert(rs.text(0));
        rs.moveNext();
    }
    return numbers;
}

void restorePointer() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// The question of a new number that another group of the level has.
bool continueAfterDuplicate(int errorNumber, const QString& description) {
    const QString text =
        u"Virhetilanne "_s + QString::number(errorNumber) +
        u": Kirjanpidon tilikartan tiliryhmien numeroinnin tarkistus ei onnistu."_s +
        u"\r\n\r\n"_s +
        u"Tiliryhmien numerojärjestys voi olla virheellinen ja korjattaessa jouduttaisiin "
        "käyttämään samaa tiliryhmän numeroa samalla tiliryhmätasolla viittaamaan eri "
        "tiliryhmään. Tilikartta on korjattava manuaalisesti."_s +
        u"\r\n\r\n"_s + u"Virhe otsikossa, joka edeltää tiliä: "_s + u"\r\n"_s + description +
        u"\r\n\r\n"_s + u"Jatketaanko tilikartan tarkistusta?"_s;
    namespace style = platform::ui::style;
    return platform::ui::MsgBox(text, style::YesNo + style::Information,
                                u"Tilikartan tarkistus"_s) == platform::ui::answer::Yes;
}

}  // namespace

bool TarkistaTiliryhmienJarjestys(const QString& databasePath) {
    db::Database database = db::Database::open(databasePath, {.readOnly = true});
    const std::vector<Account> chart = readChart(database);
    bool inOrder = true;
    for (int level = kLevels; level >= 1; --level) {
        QString previousAccount;
        QString previousGroup;
        for (const Account& a : chart) {
            const QString& group = a.group[level];
            if (!group.isEmpty() && group != previousGroup) {
                bool found = false;
                groupName(database, level, group, &found);
                if (previousGroup > group) inOrder = false;
                if (previousAccount > group) inOrder = false;
            }
            previousAccount = a.number;
            previousGroup = group;
        }
    }
    database.close();
    return inOrder;
}

bool TilikartanTarkistus(const QString& databasePath, bool fix) {
    db::Database database;
    std::vector<Account> chart;
    if (core::runStep([&] {
            database = db::Database::open(databasePath);
            chart = readChart(database);
        }) != StepResult::Done) {
        restorePointer();
        return false;
    }
    db::Transaction transaction;
    auto stop = [&] {
        transaction.rollback();
        database.close();
        restorePointer();
        return false;
    };
    for (int level = kLevels; level >= 1; --level) {
        QString previousAccount;
        // One number on two runs would be renumbered at each run and leave
        // the other run's accounts without their row: such a group is left
        // for manual correction after the duplicate question.
        const QSet<QString> repeated = groupsOnSeveralRuns(chart, level);
        QSet<QString> leftAlone;
        QSet<QString> existing;
        if (core::runStep([&] { existing = groupNumbers(database, level); }) ==
            StepResult::Abandoned)
            return stop();
        if (chart.empty() &&
            core::runStep([] {
                throw platform::Error(db::daoerr::NoCurrentRecord, u"Ei nykyistä tietuetta."_s);
            }) == StepResult::Abandoned)
            return stop();
        std::size_t i = 0;
        while (i < chart.size()) {
            const Account& first = chart[i];
            const QString group = first.group[level];
            if (group.isEmpty()) {
                previousAccount = first.number;
                ++i;
                continue;
            }
            QString name;
            bool rowExists = false;
            if (core::runStep([&] { name = groupName(database, level, group, &rowExists); }) ==
                StepResult::Abandoned)
                return stop();
            QString proposal = first.number.left(level);
            const QString description = first.number + u' ' + first.name + u' ' +
                                        levelName(level) + u' ' + name +
                                        u" Tiliryhmän numero: "_s + group +
                                        u" - Korjausehdotus: "_s + proposal;
            for (int n = level; proposal < previousAccount && n < 4;) {
                ++n;
                proposal = first.number.left(n);
            }
            if (proposal != group && existing.contains(proposal)) proposal = first.number;
            bool renumber = fix && proposal != group;
            if (renumber && repeated.contains(group)) {
                if (!leftAlone.contains(group)) {
                    restorePointer();
                    if (!continueAfterDuplicate(db::daoerr::DuplicateKey, description))
                        return stop();
                    leftAlone.insert(group);
                }
                renumber = false;
            }
            if (renumber && rowExists) {
                try {
                    database.execute(u"UPDATE ["_s + levelName(level) +
                                         u"] SET Tiliryhmä = ? WHERE Tiliryhmä = ?"_s,
                                     {platform::Value(proposal), platform::Value(group)});
                } catch (const platform::Error& e) {
                    if (e.number() != db::daoerr::DuplicateKey) {
                        if (core::KasitteleVirhe(e) != 5) return stop();
                    } else {
                        restorePointer();
                        if (!continueAfterDuplicate(e.number(), description)) return stop();
                        renumber = false;
                    }
                }
            }
            std::size_t j = i;
            while (j < chart.size() && chart[j].group[level] == group) {
                if (renumber) {
                    const QString number = chart[j].number;
                    if (core::runStep([&] {
                            database.execute(u"UPDATE Tilit SET ["_s + levelName(level) +
                                                 u"] = ? WHERE Tilinumero = ?"_s,
                                             {platform::Value(proposal), platform::Value(number)});
                        }) == StepResult::Abandoned)
                        return stop();
                    chart[j].group[level] = proposal;
                }
                ++j;
            }
            if (j >= chart.size()) break;
            previousAccount = chart[j - 1].number;
            i = j;
        }
    }
    transaction.commit();
    database.close();
    restorePointer();
    return true;
}

bool TarkistaOrpotilit(const QString& databasePath, bool fix) {
    bool result = true;
    db::Database database;
    std::vector<Account> chart;
    auto guarded = [&](const std::function<void()>& step) {
        try {
            step();
            return StepResult::Done;
        } catch (const platform::Error& e) {
            result = false;
            return core::KasitteleVirhe(e) == 5 ? StepResult::Skipped : StepResult::Abandoned;
        }
    };
    if (guarded([&] {
            database = db::Database::open(databasePath);
            chart = readChart(database);
            if (chart.empty())
                throw platform::Error(db::daoerr::NoCurrentRecord, u"Ei nykyistä tietuetta."_s);
        }) == StepResult::Abandoned)
        return false;

    struct Finding {
        int level;
        QString group;
    };
    std::vector<Finding> found;
    for (int level = 1; level < kLevels; ++level) {
        QString previousGroup;
        QString previousNext;
        for (const Account& a : chart) {
            const QString& g = a.group[level];
            const QString& s = a.group[level + 1];
            if (!g.isEmpty() && previousGroup == g && !s.isEmpty() && previousNext.isEmpty()) {
                found.push_back({level, g});
                if (!fix) result = false;
            }
            previousGroup = g;
            previousNext = s;
        }
    }
    if (!fix || found.empty()) {
        database.close();
        return result;
    }

    db::Transaction transaction;
    for (const Finding& f : found) {
        const int next = f.level + 1;
        QString parentName;
        bool rowExists = false;
        if (guarded([&] {
                parentName = groupName(database, f.level, f.group, &rowExists);
            }) == StepResult::Abandoned)
            break;
        QString newGroup;
        for (Account& a : chart) {
            if (a.group[f.level] != f.group) continue;
            if (!a.group[next].isEmpty()) break;
            if (newGroup.isEmpty()) newGroup = a.number;
            const QString number = a.number;
            const bool first = newGroup == number;
            if (guarded([&] {
                    if (first)
                        database.execute(u"INSERT INTO ["_s + levelName(next) +
                                             u"] (Tiliryhmä, [Tiliryhmän nimi], Piilotettu) "
                                             "VALUES (?, ?, ?)"_s,
                                         {platform::Value(newGroup), platform::Value(parentName),
                                          platform::Value(u"0"_s)});
                    database.execute(u"UPDATE Tilit SET ["_s + levelName(next) +
                                         u"] = ? WHERE Tilinumero = ?"_s,
                                     {platform::Value(newGroup), platform::Value(number)});
                }) == StepResult::Abandoned) {
                transaction.rollback();
                database.close();
                return false;
            }
            a.group[next] = newGroup;
        }
    }
    transaction.commit();
    database.close();
    return result;
}

}  // namespace kx::bookkeeping::checks
