#include "bookkeeping/chart/chart_save.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/chart/codes.h"
#include "core/error_handler.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QMap>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;
namespace style = kx::platform::ui::style;
namespace answer = kx::platform::ui::answer;

namespace kx::bookkeeping {

namespace {

const QString kTitle = u"Tilikartan ylläpito"_s;

void checkMessage(const QString& text, bool english) {
    const QString stop = u"Tallennus keskeytyy."_s;
    platform::ui::MsgBox(english ? core::TranslTextDev(text) + u"\n\n"_s + core::TranslTextDev(stop)
                                 : text + u"\n\n"_s + stop,
                         style::Information);
}

struct Slot {
    QString number, name, hidden;
};

struct GroupRow {
    QString name, hidden;
};

// What one save works with, from its start to its end.
struct SaveState {
    std::array<Slot, 6> slot;
    QString headingName;
    bool hasHeading = false;
    int mainGroupRow = 0;
    bool firstMark = false, secondMark = false;
    QString previousMain, mark;
};

bool isHiddenMark(const QString& cell) {
    return cell.trimmed().compare(u"HIDE TITLE"_s, Qt::CaseInsensitive) == 0 ||
           cell.trimmed() == u"1"_s;
}

bool isAccountRow(const ChartGridRow& row, const QStringList& kinds) {
    return row[7].isEmpty() || row[7] == kinds[kKindAccount];
}

void applyGroupRow(SaveState& s, const ChartRows& rows, int index, int kind) {
    const ChartGridRow& row = rows[index];
    Slot& slot = s.slot[static_cast<size_t>(kind)];
    slot.number = row[1].trimmed();
    slot.name = row[2];
    slot.hidden = isHiddenMark(row[9]) ? u"1"_s : u"0"_s;
    for (int k = kind + 1; k <= 5; ++k) s.slot[static_cast<size_t>(k)].number.clear();
    if (kind != kKindMainGroup) return;
    const int gridRow = index + 1;
    if (gridRow == 1) s.headingName = row[2];
    s.mainGroupRow = gridRow;
}

// Collects the groups of the account in rows[index]: the group rows between
// the previous four-character account (or the first row) and this one.
// False when the upward search passes its limit.
bool collectGroups(SaveState& s, const ChartRows& rows, int index, const QStringList& kinds) {
    int start = 0;
    bool stoppedAtFirst = true;
    int steps = 0;  // one account's search: a long chart never reaches it
    for (int i = index - 1; i >= 0; --i) {
        if (++steps > 10000) return false;
        if (isAccountRow(rows[i], kinds) && rows[i][1].trimmed().size() == 4) {
            start = i + 1;
            stoppedAtFirst = false;
            break;
        }
        if (i == 0) break;
    }
    if (stoppedAtFirst) start = isAccountRow(rows[0], kinds) ? 1 : 0;
    for (int i = start; i < index; ++i) {
        if (isAccountRow(rows[i], kinds)) break;
        const int kind = rowKind(rows[i], kinds);
        applyGroupRow(s, rows, i, kind);
        if (kind == kKindMainGroup && i == 1 && !isAccountRow(rows[0], kinds) &&
            rowKind(rows[0], kinds) == kKindMainGroup)
            s.hasHeading = true;
    }
    return true;
}

QString balanceMark(SaveState& s) {
    const QString main = s.slot[0].number;
    if (s.mainGroupRow < 3) {
        s.firstMark = true;
        s.mark = u"1"_s;
    } else if (main != s.previousMain && !s.secondMark) {
        s.secondMark = true;
        s.mark = u"1"_s;
    } else if (main != s.previousMain && s.firstMark && s.secondMark) {
        s.mark = u"5"_s;
    }
    s.previousMain = main;
    return s.mark;
}

// What the account table holds now, read inside the save's transaction, so
// that totals the voucher window moved meanwhile are the ones kept.
struct Stored {
    Value opening, debit, credit, balance, heading;
};

struct StoredAccounts {
    QHash<QString, Stored> rows;
    int nameSize = 0, codeSize = 0, closedSize = 0;
};

StoredAccounts readStored(Database& db, const ChartNames& n) {
    StoredAccounts out;
    Recordset rs =
        db.openRecordset(u"SELECT * FROM "_s + sqlName(n.accounts), RecordsetType::Snapshot);
    out.nameSize = rs.field(n.column[ColName]).size();
    out.codeSize = rs.field(n.column[ColCode]).size();
    out.closedSize = rs.field(n.column[ColClosed]).size();
    for (; !rs.eof(); rs.moveNext())
        out.rows.insert(rs.value(n.column[ColNumber]).toText(),
                        {rs.value(n.column[ColOpening]), rs.value(n.column[ColDebit]),
                         rs.value(n.column[ColCredit]), rs.value(n.column[ColBalance]),
                         rs.value(n.column[ColHeading])});
    return out;
}

QString cut(const QString& text, int size) { return size > 0 ? text.left(size) : text; }

Money money(const Value& v) { return v.isNull() ? Money() : v.toMoney(); }

void mainGroupMessage() {
    platform::ui::MsgBox(
        u"Tallennus epäonnistui. Tarkista, että olet avannut kolme pääryhmää, joiden "
        "tilinumerossa on vain yksi merkki, esimerkiksi 1 2 ja 3 ja nimet ovat esimerkiksi: 1 "
        "VASTAAVAA, 2 VASTATTAVAA JA 3 TULOSLASKELMA."_s +
            u"\n\n"_s + u"Tietoja ei voi tallentaa ennen kuin pääryhmät on määritelty oikein."_s,
        style::Information, kTitle);
}

void stepLimitMessage(const QString& number) {
    platform::ui::MsgBox(u"Tallennus epäonnistui. Tarkista tiliryhmät tilin "_s + number +
                             u" osalta. Tarkista, että 1, 2 tai 3 -numeroisille tileille on "
                             "määritelty tiliryhmä."_s,
                         style::Information, kTitle);
}

class Abandon {};

void writeAccounts(Database& db, ChartRows& rows, bool english, SaveState& s,
                   std::array<QMap<QString, GroupRow>, 6>& groups) {
    const ChartNames& n = chartNames(english);
    const QStringList kinds = rowKinds(english);
    const StoredAccounts stored = readStored(db, n);
    QStringList sets;
    for (int c = ColName; c <= ColHeading; ++c) sets << sqlName(n.column[c]) + u" = ?"_s;
    const QString update = u"UPDATE %1 SET %2 WHERE %3 = ?"_s.arg(
        sqlName(n.accounts), sets.join(u", "_s), sqlName(n.column[ColNumber]));
    QStringList cols, marks;
    for (int c = ColNumber; c <= ColHeading; ++c) {
        cols << sqlName(n.column[c]);
        marks << u"?"_s;
    }
    const QString insert = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
        sqlName(n.accounts), cols.join(u", "_s), marks.join(u", "_s));

    for (int i = 0; i < rows.size(); ++i) {
        const ChartGridRow& row = rows[i];
        const QString number = row[1].trimmed();
        if (!isAccountRow(row, kinds) || number.isEmpty()) continue;
        if (number.size() == 4 && i > 0 && !collectGroups(s, rows, i, kinds)) {
            stepLimitMessage(number);
            throw Abandon{};
        }
        const auto old = stored.rows.constFind(number);
        const bool found = old != stored.rows.constEnd();
        const QString mark = balanceMark(s);
        std::array<Value, 20> v;
        v[ColName] = cut(row[2].trimmed(), stored.nameSize);
        const Money opening = row[3].trimmed().isEmpty() ? (found ? money(old->opening) : Money())
                                                         : core::TekstiRahaksi(row[3]);
        v[ColOpening] = opening;
        const Money debit = found ? money(old->debit) : Money();
        const Money credit = found ? money(old->credit) : Money();
        v[ColDebit] = debit;
        v[ColCredit] = credit;
        v[ColBalance] =
            mark == u"1"_s ? opening + debit + credit : (found ? money(old->balance) : Money());
        v[ColPrevious] = core::TekstiRahaksi(row[4]);
        v[ColUsage] = usageCode(row[5]);
        v[ColCode] = cut(accountCode(row[6], english), stored.codeSize);
        v[ColBalanceOrPL] = mark.isEmpty() ? Value() : Value(mark);
        v[ColVat] = core::TekstiRahaksi(row[8]).toDouble();
        const QString closed = row[9].trimmed();
        v[ColClosed] = closed.isEmpty()
                           ? Value(QString())
                           : Value(cut(QString::number(std::llabs(
                                           core::TekstiRahaksi(closed).raw() / Money::kScale)),
                                       stored.closedSize));
        for (int k = 1; k <= 5; ++k) v[ColGroup1 + k - 1] = s.slot[static_cast<size_t>(k)].number;
        if (s.slot[0].number.size() > 1) {
            mainGroupMessage();
            throw Abandon{};
        }
        v[ColMainGroup] = s.slot[0].number;
        v[ColHeading] = s.hasHeading ? Value(u"0"_s) : (found ? old->heading : Value());
        if (s.hasHeading) groups[0][u"0"_s] = GroupRow{s.headingName, u"0"_s};

        QList<Value> params;
        if (found) {
            for (int c = ColName; c <= ColHeading; ++c) params << v[static_cast<size_t>(c)];
            params << number;
            db.execute(update, params);
        } else {
            params << number;
            for (int c = ColName; c <= ColHeading; ++c) params << v[static_cast<size_t>(c)];
            db.execute(insert, params);
        }
        for (int k = 0; k <= 5; ++k) {
            const Slot& slot = s.slot[static_cast<size_t>(k)];
            if (!slot.number.isEmpty())
                groups[static_cast<size_t>(k)][slot.number] = GroupRow{slot.name, slot.hidden};
        }
    }
}

void writeGroups(Database& db, bool english, const std::array<QMap<QString, GroupRow>, 6>& groups) {
    const ChartNames& n = chartNames(english);
    for (int k = 0; k <= 5; ++k) {
        const QString table = k == 0 ? n.mainGroups : n.groupTables[static_cast<size_t>(k - 1)];
        const QString sql = k == 0 ? u"INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)"_s.arg(
                                         sqlName(table), sqlName(n.mainKey), sqlName(n.mainName),
                                         sqlName(n.mainHidden))
                                   : u"INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)"_s.arg(
                                         sqlName(table), sqlName(n.groupKey), sqlName(n.groupName),
                                         sqlName(n.groupHidden));
        const auto& map = groups[static_cast<size_t>(k)];
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            db.execute(sql, {it.key(), it->name, it->hidden});
    }
}

}  // namespace

ChartCheck TilitOk(ChartRows& rows, bool english) {
    const QStringList kinds = rowKinds(english);
    for (int i = 0; i < rows.size(); ++i) {
        ChartGridRow& row = rows[i];
        row[1] = row[1].trimmed();
        const QString& number = row[1];
        if (number.isEmpty()) {
            checkMessage(u"Tilinumero puuttuu. Poista rivit, joissa ei ole tilinumeroa."_s,
                         english);
            return {false, i + 1, 1};
        }
        if (row[7] == kinds[kKindAccount] && number.size() < 4) {
            checkMessage(number +
                             u" on merkitty tiliksi. Tili voi olla vain nelinumeroinen. Korjaa "
                             "määritys kohdassa 'Tiliryhmä' tai poista rivi."_s,
                         english);
            return {false, i + 1, 7};
        }
        if (row[2].trimmed().isEmpty()) {
            checkMessage(u"Tilin '"_s + number + u"' nimi puuttuu."_s, english);
            return {false, i + 1, 2};
        }
        if (row[7].trimmed().isEmpty()) {
            const QString name = row[2].trimmed().toUpper();
            if (name == u"TULOSLASKELMA"_s || name == u"VASTATTAVAA"_s || name == u"VASTAAVAA"_s)
                row[7] = kinds[kKindMainGroup];
            else if (number.size() >= 1 && number.size() <= 3)
                row[7] = kinds[static_cast<int>(number.size()) + 1];
            else if (number.size() == 4)
                row[7] = kinds[kKindAccount];
        }
    }
    return {};
}

ChartSave TallennaTilit(Database& db, ChartRows& rows, bool english, bool dropLowNumbers) {
    const ChartNames& n = chartNames(english);
    platform::db::Transaction transaction;
    try {
        db.execute(u"DELETE FROM "_s + sqlName(n.mainGroups));
        for (int k = 0; k < 5; ++k)
            db.execute(u"DELETE FROM "_s + sqlName(n.groupTables[static_cast<size_t>(k)]));
        if (dropLowNumbers)
            rows.removeIf([](const ChartGridRow& row) {
                const QString number = row[1].trimmed();
                return number.isEmpty() || number < u"1"_s;
            });
        SaveState state;
        std::array<QMap<QString, GroupRow>, 6> groups;
        writeAccounts(db, rows, english, state, groups);
        writeGroups(db, english, groups);
    } catch (const Abandon&) {
        transaction.rollback();
        return ChartSave::Abandoned;
    } catch (const platform::Error& e) {
        transaction.rollback();
        core::KasitteleVirhe(e);
        return ChartSave::Abandoned;
    }
    transaction.commit();
    // Told once it is so: the message reports what happened and leaves
    // nothing to cancel.
    if (!english) platform::ui::MsgBox(u"Muutokset tallennettu."_s, style::Information, kTitle);
    return ChartSave::Committed;
}

}  // namespace kx::bookkeeping
