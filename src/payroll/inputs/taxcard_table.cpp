#include "payroll/inputs/taxcard_table.h"

#include "core/hetu_ytunnus.h"
#include "core/locale_settings.h"
#include "platform/db/recordset.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace {

struct ColumnLayout {
    const char16_t* heading;
    double width;
    bool number;
};

const ColumnLayout kColumns[taxcol::Count + 1] = {
    {u"", 0, false},
    {u"Palkansaajan nimi", 20, false},
    {u"Henkilötunnus", 10, false},
    {u"Perus-%", 6, true},
    {u"Lisä-%", 6, true},
    {u"Tuloraja", 8, true},
    {u"Verolask. alk.pv", 10, false},
    {u"Suorasiirron päiväys", 10, false},
    {u"Uusi perus-%", 6, true},
    {u"Uusi lisä-%", 6, true},
    {u"Uusi tuloraja", 8, true},
    {u"Verolask. alk.pv", 10, false},
};

bool validColumn(int col) { return col >= 1 && col <= taxcol::Count; }

}  // namespace

QString taxCardHeading(int col) {
    return validColumn(col) ? QString::fromUtf16(kColumns[col].heading) : QString();
}
double taxCardWidth(int col) { return validColumn(col) ? kColumns[col].width : 0; }
bool taxCardNumberColumn(int col) { return validColumn(col) && kColumns[col].number; }

QString tableNumber(const platform::Value& value) {
    if (value.isNull()) return {};
    return platform::Money::fromReal(value.toDouble()).rounded(2).format(core::userLocale(), 2);
}

TaxCardTable hae_palkansaajat(platform::db::Database& db) {
    TaxCardTable table;
    platform::db::Recordset rs = db.openRecordset(
        u"SELECT * FROM Palkansaajat WHERE Nimi > '' AND Sotu > '' AND TyosuhteenPaatt IS NULL"_s,
        platform::db::RecordsetType::Snapshot);
    while (!rs.eof()) {
        TaxCardRow row;
        row[taxcol::Nimi] = rs.value(u"Nimi"_s).toText();
        const QString sotu = rs.value(u"Sotu"_s).toText();
        row[taxcol::Hetu] = core::HetuOk(sotu) ? sotu : kHetuVirhe;
        row[taxcol::Perus] = tableNumber(rs.value(u"Perusprosentti"_s));
        row[taxcol::Lisa] = tableNumber(rs.value(u"Lisaprosentti"_s));
        row[taxcol::Tuloraja] = tableNumber(rs.value(u"Tuloraja"_s));
        const QDate start = rs.value(u"VerolaskAlkPv"_s).toDate();
        if (start.isValid()) row[taxcol::AlkPv] = start.toString(u"dd.MM.yyyy"_s);
        table.push_back(std::move(row));
        rs.moveNext();
    }
    return table;
}

FreeRowsByCode::FreeRowsByCode(const TaxCardTable& table) {
    for (int r = 1; r <= static_cast<int>(table.size()); ++r) {
        const TaxCardRow& row = table[static_cast<size_t>(r - 1)];
        if (row[taxcol::SiirtoPv].isEmpty()) rows_[row[taxcol::Hetu]].push_back(r);
    }
}

int FreeRowsByCode::etsi_hetu_rivi(const QString& code) const {
    const auto it = rows_.constFind(code);
    if (it == rows_.constEnd()) return 0;
    const size_t next = next_.value(code, 0);
    return next < it->size() ? (*it)[next] : 0;
}

void FreeRowsByCode::take(const QString& code) {
    if (etsi_hetu_rivi(code) > 0) ++next_[code];
}

void noudetut_verokortit_taulukkoon(TaxCardTable& table, const QString& records,
                                    const QDate& today) {
    QString text = records;
    text.replace(u"\r\n"_s, u"\n"_s);
    for (TaxCardRow& row : table)
        for (int c = taxcol::SiirtoPv; c <= taxcol::UusiAlkPv; ++c) row[c].clear();
    FreeRowsByCode free(table);
    const QString todayText = today.toString(u"dd.MM.yyyy"_s);
    for (const QString& line : text.split(u'\n')) {
        const QString code = line.mid(12, 11).trimmed();
        if (code.isEmpty()) continue;
        const int r = free.etsi_hetu_rivi(code);
        if (r == 0) continue;
        const QString base = line.mid(74, 4);
        const QString extra = line.mid(85, 4);
        const QString limit = line.mid(61, 12);
        TaxCardRow& row = table[static_cast<size_t>(r - 1)];
        if (base.trimmed().isEmpty() && extra.trimmed().isEmpty() && limit.trimmed().isEmpty()) {
            row[taxcol::SiirtoPv].clear();  // stays free for a later record of the code
            continue;
        }
        row[taxcol::SiirtoPv] = todayText;
        row[taxcol::UusiPerus] = base;
        row[taxcol::UusiLisa] = extra;
        row[taxcol::UusiTuloraja] = limit;
        // The card's own tax year: a record of last year's cards placed when
        // the window opens keeps last year, whatever the year box shows.
        row[taxcol::UusiAlkPv] = u"01.02."_s + line.mid(8, 4);
        free.take(code);
    }
}

}  // namespace kx::payroll::inputs

namespace kx::payroll::inputs {

int searchTaxCardRow(const TaxCardTable& table, const QString& text, int startRow) {
    const int rows = static_cast<int>(table.size());
    if (text.isEmpty() || rows == 0) return 0;
    const int column = text.at(0).isDigit() ? taxcol::Hetu : taxcol::Nimi;
    const QString wanted = text.toUpper();
    const int start = startRow < 1 || startRow > rows ? 1 : startRow;
    int r = start;
    do {
        if (table[static_cast<size_t>(r - 1)][column].toUpper().contains(wanted)) return r;
        r = r == rows ? 1 : r + 1;
    } while (r != start);
    return 0;
}

}  // namespace kx::payroll::inputs
