#include "bookkeeping/journal/pick_lists.h"

#include "core/text.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

int searchPickList(const QStringList& items, const QString& search, PickSearch kind,
                   int current) {
    if (kind != PickSearch::Contains)
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toUpper().startsWith(search)) return i;
    if (kind != PickSearch::Prefix)
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).toUpper().contains(search)) return i;
    return kind == PickSearch::PrefixThenContains ? -1 : current;
}

QString pickCode(const QString& item) { return core::EnnenErotinta(item, u"-"_s).trimmed(); }
QString pickName(const QString& item) { return core::ErottimenJalkeen(item, u"-"_s).trimmed(); }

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
