#include "tools/billing/usage_lines.h"

#include "core/database.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "tools/billing/billing_common.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {


QString poistaErikoismerkit(QString& text, const QString& characters) {
    for (const QChar c : characters) text.replace(c, u' ');
    while (text.contains(u"  "_s)) text.replace(u"  "_s, u" "_s);
    return text;
}

QString HaeLaskutettava(const QString& information) {
    if (information.size() > 80) return {};
    QString text = information;
    text.remove(u" Verkkolaskujen lähetystunnukset."_s);
    text.remove(u"verkkolaskuna tilitoimistolle "_s);
    text.remove(u'.');
    const QString lower = text.toLower();
    for (const QString& keyword : {u"laskutus "_s, u"laskutetaan "_s, u"laskutus: "_s}) {
        const qsizetype at = lower.indexOf(keyword);
        if (at >= 0) return text.mid(at + keyword.size()).trimmed();
    }
    return {};
}

std::vector<PriceRow> readPriceTable(const SpreadGrid& prices) {
    std::vector<PriceRow> table;
    for (int r = 1; r <= kBilledPriceRows; ++r) {
        PriceRow row{prices.text(1, r), prices.text(2, r), prices.text(3, r), prices.text(4, r),
                     prices.text(5, r), 0};
        if (!row.letter.isEmpty()) row.column = row.letter.at(0).unicode() - 64;
        table.push_back(row);
    }
    return table;
}

QString registerKey(const QString& name) {
    QString key = name.toUpper();
    key.remove(u" OY"_s);
    return poistaErikoismerkit(key, u"'.-&"_s);
}

QString usageKey(const QString& name) {
    QString key = name.toUpper();
    poistaErikoismerkit(key, u"'.-&"_s);
    key.remove(u" OY"_s);
    return key.trimmed();
}

std::vector<RegisterCustomer> readRegister(platform::db::Database& db) {
    std::vector<RegisterCustomer> customers;
    platform::db::Recordset rs = db.openRecordset(
        u"SELECT ASIAKASNUM, NIMI, ASIAKASRYHMA FROM Asiakk ORDER BY ASIAKASNUM DESC"_s,
        platform::db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(1);
        customers.push_back({core::KentanArvo(rs, 0, 10).toText(), registerKey(name), name,
                             core::KentanArvo(rs, 2, 10).toText()});
    }
    return customers;
}

bool isBillingDatabase(const QString& path, const BillingSettings& settings) {
    const QString name = QFileInfo(settings.databasePath).fileName();
    return !name.isEmpty() && path.toLower().contains(name.toLower());
}

QString notBillingDatabaseMessage(const BillingSettings& settings) {
    return u"Tämä ei ole "_s + settings.vendorGenitive + u" laskutustietokanta '"_s +
           QFileInfo(settings.databasePath).fileName() + u"'.\r\n\r\nKeskeytys!"_s;
}

bool isNumericText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    core::userLocale().toDouble(t, &ok);
    if (!ok) QLocale::c().toDouble(t, &ok);
    return ok;
}

QString amountText(Money amount, int fewest) {
    int decimals = fewest;
    while (decimals < 4 && amount.rounded(decimals) != amount) ++decimals;
    return amount.format(core::userLocale(), decimals);
}

namespace {

// The unit price of price row i (from 0) for a row whose customer group is
// group: the starter edition has prices of its own for rows 2 and 3.
Money unitPrice(const std::vector<PriceRow>& table, size_t i, const QString& group,
                const BillingSettings& settings) {
    if (group == settings.starterGroup && !settings.starterGroup.isEmpty()) {
        if (i == 1) return settingMoney(settings.starterPrice2);
        if (i == 2) return settingMoney(settings.starterPrice3);
    }
    return core::TekstiRahaksi(table[i].price);
}

// The data rows of the usage table that take part: from row 2 on, those
// whose company group is numeric.
template <typename Visit>
void forEachUsageRow(SpreadGrid& usageGrid, Visit visit) {
    const int last = usageGrid.lastDataRow();
    for (int r = 2; r <= last; ++r)
        if (isNumericText(usageGrid.text(usage::Yhtioryhma, r))) visit(r);
}

}  // namespace

void matchUsageRows(UsageGrids& grids, const std::vector<RegisterCustomer>& customers,
                    const std::vector<PriceRow>& priceTable, const BillingSettings& settings) {
    SpreadGrid& g = grids.usage;
    if (g.columnCount() < usage::Columns) g.setColumnCount(usage::Columns);
    forEachUsageRow(g, [&](int r) {
        Money sum;
        for (size_t i = 0; i < priceTable.size(); ++i) {
            const Money price = unitPrice(priceTable, i, g.text(usage::AsRekTaso, r), settings);
            const Money quantity = core::TekstiRahaksi(g.text(priceTable[i].column, r));
            sum += quantity.multipliedBy(price, Rounding::HalfEven);
        }
        g.setText(usage::Eur, r, sum.format(core::userLocale(), 2));
        QString level;
        QString name = g.text(usage::Laskutettava, r);
        g.setText(usage::KxNimi, r, name);
        const QString information = g.text(usage::Lisatietoja, r);
        if (!settings.starterWord.isEmpty() && information.toUpper().contains(settings.starterWord))
            level = settings.starterWord;
        if (!information.isEmpty() && g.text(usage::Yritys, r).isEmpty()) {
            const QString party = HaeLaskutettava(information);
            if (!party.isEmpty()) {
                g.setText(usage::Laskutettava, r, party);
                g.setText(usage::Yritys, r, name);
                name = party;
            }
        }
        const QString key = usageKey(name);
        const RegisterCustomer* found = nullptr;
        for (const RegisterCustomer& c : customers)
            if (c.key.compare(key, Qt::CaseInsensitive) == 0) {
                found = &c;
                break;
            }
        if (found) {
            g.setText(usage::RekNimi, r, found->name);
            g.setText(usage::Asnro, r, found->number);
            g.setText(usage::AsRekTaso, r, found->group);
            if (found->group == settings.starterGroup) level = settings.starterWord;
        } else {
            g.setText(usage::AsRekTaso, r, QString());
        }
        g.setText(usage::Taso, r, level);
    });
}

namespace {

// The invoice a line belongs to: its customer number, or for a customer
// the billing database lacks, its billed name.
QString invoiceKey(const QString& number, const QString& name) {
    return number.isEmpty() ? u"\u0001"_s + name : number;
}

}  // namespace

void merkitseXLaskuille(SpreadGrid& lineGrid, int lastLine, Money total,
                        const BillingSettings& settings) {
    if (total < settingMoney(settings.minimumInvoice)) return;
    const QString key = invoiceKey(lineGrid.text(lines::Asnro, lastLine), lineGrid.text(lines::Nimi, lastLine));
    for (int r = lastLine;
         r > 0 && invoiceKey(lineGrid.text(lines::Asnro, r), lineGrid.text(lines::Nimi, r)) == key; --r)
        lineGrid.setText(lines::Merkki, r, u"X"_s);
}

void fillInvoiceLines(UsageGrids& grids, const std::vector<PriceRow>& priceTable,
                      const BillingSettings& settings, const QString& invoiceDate) {
    SpreadGrid& g = grids.usage;
    SpreadGrid& out = grids.lines;
    g.setActiveCell(1, 1);
    out.setRowCount(0);
    if (out.columnCount() < lines::Columns) out.setColumnCount(lines::Columns);
    const QLocale locale = core::userLocale();
    Money total;
    int lineCount = 0;
    int line = 0;
    QString previous, current;
    bool first = true;
    const auto close = [&] {
        out.setText(lines::EurLasku, line, total.format(locale, 2));
        merkitseXLaskuille(out, line, total, settings);
        total = Money();
        lineCount = 0;
    };
    forEachUsageRow(g, [&](int r) {
        if (core::TekstiRahaksi(g.text(usage::Eur, r)).isNegative()) return;
        previous = current;
        const QString name = g.text(usage::Laskutettava, r);
        current = invoiceKey(g.text(usage::Asnro, r), name);
        if (!first && current != previous && lineCount > 0) close();
        first = false;
        const QString group = g.text(usage::Yhtioryhma, r);
        const QString number = g.text(usage::Asnro, r);
        g.setHighlighted(usage::Laskutettava, r, false);
        for (size_t i = 0; i < priceTable.size(); ++i) {
            const PriceRow& p = priceTable[i];
            QString text = p.text;
            if (!g.text(usage::Yritys, r).isEmpty())
                text = (text + u", "_s + g.text(usage::Yritys, r)).left(100);
            const Money price = unitPrice(priceTable, i, g.text(usage::AsRekTaso, r), settings);
            const Money quantity = core::TekstiRahaksi(g.text(p.column, r));
            if (quantity <= Money()) continue;
            g.setHighlighted(usage::Laskutettava, r, true);
            g.setHighlighted(p.column, r, true);
            ++lineCount;
            ++line;
            out.setRowCount(line);
            g.setActiveCell(p.column, r);
            out.setActiveCell(lines::Nimi, line);
            out.setText(lines::Tilauspv, line, invoiceDate);
            out.setText(lines::Nimi, line, name);
            for (int c = 3; c <= 10; ++c) out.setText(c, line, g.text(c, r));
            out.setText(lines::Yhtioryhma, line, group);
            out.setText(lines::Asnro, line, number);
            out.setText(lines::Tuotekoodi, line, p.code);
            out.setText(lines::Selite, line, text);
            out.setText(lines::Yksikko, line, p.unit);
            out.setText(lines::Ahinta, line, amountText(price));
            out.setText(lines::Maara, line, amountText(quantity, 0));
            const Money amount = quantity.multipliedBy(price, Rounding::HalfEven).rounded(2);
            out.setText(lines::Eur, line, amount.format(locale, 2));
            total += amount;
        }
    });
    if (lineCount > 0) close();
    g.setActiveCell(1, 1);
    if (out.rowCount() > 0) out.setActiveCell(1, 1);
}

void showInvoiceLines(platform::db::Database& db, UsageGrids& grids, const BillingSettings& settings,
                      const QString& invoiceDate) {
    const std::vector<RegisterCustomer> customers = readRegister(db);
    const std::vector<PriceRow> table = readPriceTable(grids.prices);
    matchUsageRows(grids, customers, table, settings);
    fillInvoiceLines(grids, table, settings, invoiceDate);
}

}  // namespace kx::tools::billing

namespace kx::tools::billing {

bool loadGridFile(SpreadGrid& grid, const QString& path) {
    const int rows = grid.rowCount();
    grid.setRowCount(0);
    grid.setRowCount(rows);
    bool loaded = true;
    try {
        grid.loadTabFile(path);
    } catch (const platform::Error&) {
        loaded = false;
    }
    if (grid.rowCount() < rows) grid.setRowCount(rows);
    return loaded;
}

bool saveGridFile(const SpreadGrid& grid, const QString& path) {
    try {
        grid.saveTabFile(path);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

}  // namespace kx::tools::billing

namespace kx::tools::billing {

int EtsiSarakkeesta(SpreadGrid& grid, const QString& text, int col) {
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.text(col, r).contains(text, Qt::CaseInsensitive)) {
            grid.setActiveCell(col, r);
            return r;
        }
    return 0;
}

QString billingPeriodText(const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate start = thisMonth.addMonths(-3);
    const QDate end = thisMonth.addDays(-1);
    return start.toString(u"dd.MM.yyyy"_s) + u" - "_s + end.toString(u"dd.MM.yyyy"_s);
}

}  // namespace kx::tools::billing

namespace kx::tools::billing {

SpreadGrid* makeTitledGrid(const QString& name, const QStringList& headers, int rows) {
    auto* g = new SpreadGrid;
    g->setObjectName(name);
    g->setColumnCount(static_cast<int>(headers.size()));
    g->setRowCount(rows);
    for (int c = 0; c < headers.size(); ++c) g->setText(c + 1, 0, headers[c]);
    g->setProtect(false);
    return g;
}

}  // namespace kx::tools::billing
