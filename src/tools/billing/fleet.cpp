#include "tools/billing/fleet.h"

#include "core/database.h"
#include "platform/grid/spread_grid.h"
#include "tools/billing/billing_common.h"
#include "tools/billing/name_matching.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

double leadingNumber(const QString& text) {
    static const QRegularExpression number(u"^ *([+-]?(\\d+([.,]\\d*)?|[.,]\\d+))"_s);
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return 0;
    QString digits = m.captured(1);
    digits.replace(u',', u'.');
    return digits.toDouble();
}

void cleanFleetTable(SpreadGrid& g) {
    static const QRegularExpression whole(u"^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"_s);
    int r = 1;
    while (r <= g.lastDataRow()) {
        if (!whole.match(g.text(fleet::Cid, r)).hasMatch() || g.text(fleet::Db, r) == u"m99")
            g.deleteRow(r);
        else
            ++r;
    }
    const int last = g.lastDataRow();
    if (last > 0) g.setActiveCell(fleet::Yhtio, last);
}

void countFleetLocators(SpreadGrid& g, SpreadGrid& result) {
    const int last = g.lastDataRow();
    int resultRow = 0;
    int r = 1;
    while (r <= last) {
        g.setActiveCell(fleet::Yhtio, r);
        const QString name = g.text(fleet::Yhtio, r);
        int count = 0;
        do {
            g.setText(fleet::Lkm, r, QString::number(++count));
            ++r;
        } while (r <= last && g.text(fleet::Yhtio, r) == name);
        ++resultRow;
        if (resultRow <= result.rowCount()) {
            result.setActiveCell(fleetResult::AsiakasId, resultRow);
            if (result.text(fleetResult::NimiPaik, resultRow) == name)
                result.setText(fleetResult::LkmPaik, resultRow, QString::number(count));
        }
    }
    if (last > 0) g.setActiveCell(fleet::Yhtio, last);
}

void countBilledLocators(Database& db, SpreadGrid& result) {
    const int last = result.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        result.setActiveCell(fleetResult::AsiakasId, r);
        const double number = leadingNumber(result.text(fleetResult::AsiakasId, r));
        if (number <= 0) continue;
        Recordset rs = db.openRecordset(
            u"SELECT maara, Paiva2 FROM Laskutusrivit WHERE maara > 0 AND Yhteensa > 0 AND "
            "ASIAKASNUM = ?"_s,
            RecordsetType::Snapshot, {static_cast<std::int64_t>(number)});
        double total = 0;
        for (; !rs.eof(); rs.moveNext())
            if (core::KentanArvo(rs, 1, 8).toText().isEmpty())
                total += core::KentanArvo(rs, 0, 7).toDouble();
        result.setText(fleetResult::LkmLask, r, QString::number(std::nearbyint(total)));
    }
}

FleetCandidates readFleetCandidates(Database& db, const BillingSettings& settings) {
    FleetCandidates c;
    Recordset rs = db.openRecordset(
        u"SELECT Id, ASIAKASNUM, ASIAKASRYHMA, Nimi FROM Asiakk WHERE Nimi > '' ORDER BY Nimi"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        c.numbers << static_cast<int>(rs.value(1).toInt());
        c.names << rs.text(3);
        c.compared << rs.text(3);
        c.groups << core::KentanArvo(rs, 2, 10).toText();
    }
    for (const AliasGroup& group : settings.aliasGroups)
        for (const QString& alias : group.aliases) {
            c.numbers << group.number;
            c.names << group.name;
            c.compared << alias;
            c.groups << group.label;
        }
    cleanStrings(c.compared);
    return c;
}

bool matchFleetCompanies(const FleetCandidates& c, SpreadGrid& g, SpreadGrid& result,
                         const BillingSettings& settings, const FleetRunHooks& hooks) {
    const int last = g.lastDataRow();
    g.setRowCount(last);
    if (hooks.yield) hooks.yield();
    int r = 1;
    while (r <= last) {
        if (leadingNumber(g.text(fleet::Lkm, r)) == 1) {
            if (g.text(fleet::Sim, r).isEmpty()) break;
            ++r;
        } else {
            r += leadingNumber(g.text(fleet::Lkm, r + 1)) == 1 ? 1 : 2;
        }
    }
    if (r > 1) {
        const int a = platform::ui::MsgBox(
            u"Paikantimien laskutusyhtiö on selvitetty riville "_s + QString::number(r) +
                u" saakka.\r\n\r\nJatketaanko tästä eteenpäin (=Ok) vai aloitetaanko selvitys alusta "
                "(=Cancel)?"_s,
            style::OkCancel + style::Question);
        if (a != answer::Ok) r = 1;
    }
    if (r == 1) result.setRowCount(0);
    if (result.columnCount() < fleetResult::Columns) result.setColumnCount(fleetResult::Columns);
    QString previous;
    for (; r <= last; ++r) {
        if (hooks.progress) hooks.progress(r);
        g.setActiveCell(fleet::Yhtio, r);
        const QString name = g.text(fleet::Yhtio, r);
        if (name != previous) {
            previous = name;
            QString best;
            double similarity = 0;
            int index = 0;
            QString sought = name;
            findSimilarName(sought, c.compared, best, similarity, index);
            const int row = result.rowCount() + 1;
            result.setRowCount(row);
            const QString shown = similarityText(similarity);
            result.setText(fleetResult::Sim, row, shown);
            g.setText(fleet::Sim, r, shown);
            if (similarity >= settings.fleetThreshold && index > 0) {
                const QString number = QString::number(c.numbers[index]);
                g.setText(fleet::LaskId, r, number);
                g.setText(fleet::LaskNimi, r, c.names[index]);
                g.setText(fleet::LaskRyhma, r, c.groups[index]);
                result.setText(fleetResult::AsiakasId, row, number);
                result.setText(fleetResult::NimiLask, row, c.names[index]);
                result.setText(fleetResult::Ryhma, row, c.groups[index]);
            }
            result.setText(fleetResult::NimiPaik, row, name);
            result.setText(fleetResult::VertPaik, row, sought);
            result.setText(fleetResult::VertLask, row, best);
            result.setActiveCell(fleetResult::VertLask, row);
            if (hooks.yield) hooks.yield();
        }
        if (hooks.takeStop && hooks.takeStop()) {
            platform::ui::MsgBox(u"Keskeytys. Voit jatkaa klikkaamalla toiminnan uudelleen käyntiin."_s);
            return false;
        }
    }
    return true;
}

}  // namespace kx::tools::billing
