#include "admin/webtransfer/transfer_grid.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

bool isTemplateFile(const QString& file) {
    return file.left(5).compare(u"MALLI"_s, Qt::CaseInsensitive) == 0;
}

QString rowYear(const GridRow& row) { return row[7].mid(6, 4); }

int TkantaOnTaulukossa_rivi(const Grid& grid, const QString& file) {
    const QString key = file.toLower();
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (grid[i][6].toLower() == key) return int(i) + 1;
    return 0;
}

void LajitteleTietokannat(Grid& grid) {
    std::stable_sort(grid.begin(), grid.end(),
                     [](const GridRow& a, const GridRow& b) {
                         return a[6].compare(b[6], Qt::CaseInsensitive) < 0;
                     });
}

namespace {

bool hasError(const QString& lowerState) {
    return lowerState.contains(u"päivitysvirhe"_s) || lowerState.contains(u"virheellinen"_s);
}

bool isOld(const GridRow& row, const QString& startYear) {
    return !isTemplateFile(row[6]) && rowYear(row) < startYear;
}

}  // namespace

void ruksaaLahetettavat(Grid& grid, Selection option, const QString& startYear) {
    for (GridRow& row : grid) {
        row[1] = row[2] = row[3] = u"0"_s;
        const QString t = row[10].toLower();
        if (t.contains(u"lähetetty"_s)) {
            if (t.contains(u"jo lähetetty"_s))
                row[2] = u"1"_s;
            else
                row[3] = u"1"_s;
        }
        if (t.contains(u"valmis"_s)) row[2] = row[3] = u"1"_s;
        if (hasError(t)) row[2] = row[3] = u"0"_s;
    }
    for (GridRow& row : grid) {
        if (hasError(row[10].toLower())) continue;
        const bool unsent = row[2].toDouble() == 0;
        const bool entries = !row[7].endsWith(u"(0)"_s);
        switch (option) {
            case Selection::All: row[1] = u"1"_s; break;
            case Selection::UnsentWithEntries:
                row[1] = unsent && entries ? u"1"_s : u"0"_s;
                break;
            case Selection::AllUnsent: row[1] = unsent ? u"1"_s : u"0"_s; break;
            case Selection::ClearMarks: break;
        }
    }
    if (option == Selection::ClearMarks)
        for (GridRow& row : grid) row[1] = u"0"_s;
    ruksaaVanhatPoisLahetettavista(grid, startYear);
}

void ruksaaVanhatPoisLahetettavista(Grid& grid, const QString& startYear) {
    for (GridRow& row : grid)
        if (isOld(row, startYear)) row[1] = u"0"_s;
}

void piilotaVanhat(Grid& grid, const QString& startYear) {
    std::erase_if(grid, [&](const GridRow& row) { return isOld(row, startYear); });
}

QStringList yearList(int currentYear) {
    QStringList years;
    for (int y = currentYear - 5; y <= currentYear; ++y) years << QString::number(y);
    return years;
}

QString defaultStartYear(int currentYear) { return QString::number(currentYear - 3); }

QString gridListText(const Grid& grid) {
    QString text;
    for (const GridRow& row : grid) {
        QStringList cells;
        for (int c = 1; c <= kGridColumns; ++c) cells << row[c];
        text += cells.join(u'\t') + u"\r\n"_s;
    }
    return text;
}

QString activityHeader(const QString& kind) {
    if (kind == u"KIRJA") return u"Tilikausi (Kirjausvientejä kpl)"_s;
    if (kind == u"PALKA") return u"Uusin palkanmaksupv (Palkat kpl)"_s;
    return u"Uusin laskupv (Laskut kpl)"_s;
}

}  // namespace kx::admin::webtransfer
