#include "bookkeeping/journal/pick_lists.h"

#include "core/text.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

int searchPickList(const QStringList& items, const QString& search, PickSearch kind,
                   int current) {
    const bool byPrefix = kind == PickSearch::PrefixThenContains || kind == PickSearch::Prefix ||
                          kind == PickSearch::PrefixOnly;
    const bool byContent = kind == PickSearch::PrefixThenContains || kind == PickSearch::Contains ||
                           kind == PickSearch::ContainsOnly;
    if (byPrefix)
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toUpper().startsWith(search)) return i;
    if (byContent)
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toUpper().contains(search)) return i;
    // A selection left from other typing is never taken for this text.
    const bool keeps = kind == PickSearch::Contains || kind == PickSearch::Prefix;
    return keeps ? current : -1;
}

QString pickCode(const QString& item) { return core::EnnenErotinta(item, u"-"_s).trimmed(); }
QString pickName(const QString& item) { return core::ErottimenJalkeen(item, u"-"_s).trimmed(); }

bool codeNotInPickList(const QStringList& items, const QString& code) {
    if (code.isEmpty()) return false;
    bool anyCode = false;
    for (const QString& item : items) {
        const QString own = pickCode(item);
        if (own == code) return false;
        anyCode = anyCode || !own.isEmpty();
    }
    return anyCode;
}

AccountPick acceptAccountPick(const AccountPickInput& in) {
    AccountPick out;
    out.account = in.cell;
    const QString code = pickCode(in.selected);
    const bool copy = in.copyText && in.row > 1;
    if (code != in.cell && in.cell.size() == 4) {
        if (!in.typedFound) return out;  // kept as typed, nothing reported
        out.changed = true;
        out.description = copy ? in.previousDescription : in.typedName;
        return out;
    }
    if (in.selected.trimmed().isEmpty()) return out;
    out.changed = true;
    out.account = code;
    out.description = copy ? in.previousDescription : QString();
    if (out.description.isEmpty()) out.description = pickName(in.selected);
    return out;
}

}  // namespace kx::bookkeeping
