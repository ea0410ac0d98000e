#include "filings/employer/periodic_return.h"

#include "core/hetu_ytunnus.h"
#include "core/text.h"
#include "filings/employer/pay_updates.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kx::filings::employer {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using efiling::recordAmount;
using platform::Money;
using platform::Value;

std::optional<std::pair<QDate, QDate>> verokaudenPaivat(const Verokausi& kausi) {
    bool number = false;
    const int year = kausi.vuosi.trimmed().toInt(&number);
    if (!number || year < 2008 || year > 2099) return std::nullopt;
    int first = 1, last = 12;
    if (kausi.pituus == 0) {
        if (kausi.kausi < 0 || kausi.kausi > 11) return std::nullopt;
        first = last = kausi.kausi + 1;
    } else if (kausi.pituus == 1) {
        if (kausi.kausi < 0 || kausi.kausi > 3) return std::nullopt;
        first = kausi.kausi * 3 + 1;
        last = first + 2;
    }
    const QDate end(year, last, 1);
    return std::pair{QDate(year, first, 1), end.addDays(end.daysInMonth() - 1)};
}

Money sairausvakuutusmaksu(double percent, Money taxable, Money deductions) {
    const double amount = percent * (taxable - deductions).toDouble() / 100.0 + 0.000001;
    return Money::fromCents(static_cast<std::int64_t>(std::nearbyint(amount * 100.0)));
}

QString normalisoiYtunnus(const QString& id) {
    if (id.contains(u'-')) return id;
    const QString eight = id.right(8);
    return eight.left(eight.size() - 1) + u'-' + eight.right(1);
}

QString maksajanYtunnus(db::Database& database) {
    db::Recordset rs =
        database.openRecordset(u"SELECT LYTunnus FROM Yhtio"_s, db::RecordsetType::Snapshot);
    const QString id = rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    core::YtunnusOk(id);
    return normalisoiYtunnus(id);
}

QString ohjelmistonKoodi() {
    payroll::inputs::loadTaxServiceSettings();
    const QString producer = payroll::inputs::taxServiceSettings().producerBusinessId.trimmed();
    // Never "_PA" alone: without the producer the field stays out.
    return producer.isEmpty() ? QString() : producer + u"_PA"_s;
}

std::optional<QStringList> MuodostaKausiveroilmoitus(db::Database& database,
                                                     const Verokausi& kausi, const QString& title,
                                                     const QDateTime& now) {
    const auto days = verokaudenPaivat(kausi);
    if (!days) {
        ui::MsgBox(u"Verokausi tai vuosi on virheellinen."_s, ui::style::Exclamation, title);
        return std::nullopt;
    }
    // Computing, showing and printing the return need no software producer,
    // which a small company cannot know: without one field 014 stays out,
    // and a file saved of the record says so.
    const QString businessId = maksajanYtunnus(database);
    // A year's return updates the reductions of that year only.
    PaivitaSvMaksuvahennys(database, PayPeriod{days->first, days->second});

    Money ordinary, ordinaryTax, ordinaryFee, liable;
    Money workComp, workCompTax;
    Money sourceWithFee, sourceWithFeeTax, sourceFee, sourceNoFee, sourceNoFeeTax;
    Money reductions;
    int groups = 0;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Veromuoto, SUM(Verollinen), SUM(Ennakonpidatys), SUM(VahEnnenEnnPid), "
             "SUM(VahSvmaksusta), SotuMaksuPros FROM Palkat WHERE Maksupv >= ? AND Maksupv <= ? "
             "GROUP BY HenkiloId, Veromuoto, SotuMaksuPros"_s,
             db::RecordsetType::Snapshot, {Value(days->first), Value(days->second)});
         !rs.eof(); rs.moveNext()) {
        ++groups;
        const QString form = rs.value(0).isNull() ? QString() : rs.value(0).toText();
        const Money taxable = rs.value(1).toMoney();
        const Money tax = rs.value(2).toMoney();
        const Money before = rs.value(3).toMoney();
        const double percent = rs.value(5).isNull() ? 0.0 : rs.value(5).toDouble();
        const Money fee = sairausvakuutusmaksu(percent, taxable, before);
        if (form == u"TYÖKORVAUS EI SOTUA") {
            workComp += taxable;
            workCompTax += tax;
        } else if (form == u"LÄHDEVERO JA SOTU") {
            sourceWithFee += taxable;
            sourceWithFeeTax += tax;
            sourceFee += fee;
        } else if (form == u"LÄHDEVERO EI SOTUA") {
            sourceNoFee += taxable;
            sourceNoFeeTax += tax;
        } else {
            ordinary += taxable - before;
            ordinaryTax += tax;
            ordinaryFee += fee;
            if (!fee.isZero()) liable += taxable - before;
        }
        reductions += rs.value(4).toMoney();
    }
    if (groups == 0) {
        ui::MsgBox(u"Valitulta verokaudelta ei löydy palkkoja."_s, ui::style::Information, title);
        return std::nullopt;
    }

    QStringList v(18);
    v[0] = u"VSRTASKV"_s;
    v[1] = now.toString(u"ddMMyyyyHHmmss"_s);
    v[2] = ohjelmistonKoodi();
    v[3] = u"KALVENTO PALKAT4700"_s;
    v[4] = now.toString(u"ddHHmmss"_s);
    v[5] = businessId;
    v[6] = u"5"_s;
    v[7] = kausi.pituus == 0 ? u"K"_s : kausi.pituus == 1 ? u"Q"_s : u"V"_s;
    // A year is the one period of its length.
    v[8] = QString::number(kausi.pituus == 2 ? 1 : kausi.kausi + 1);
    v[9] = kausi.vuosi.trimmed();
    const Money f601 = ordinary + workComp, f602 = ordinaryTax + workCompTax;
    const Money f605 = sourceWithFee + sourceNoFee, f606 = sourceWithFeeTax + sourceNoFeeTax;
    const Money f609 = liable, f610 = ordinaryFee + sourceFee - reductions;
    const std::pair<int, Money> amounts[] = {{11, f601}, {12, f602}, {13, f605},
                                             {14, f606}, {15, f609}, {16, f610}};
    for (const auto& [row, amount] : amounts) v[row] = recordAmount(amount);
    const bool source = !f605.isZero() || !f606.isZero();
    for (const auto& [a, b] : {std::pair{11, 12}, std::pair{13, 14}, std::pair{15, 16}}) {
        if (core::TekstiRahaksi(v[a]).isZero() && core::TekstiRahaksi(v[b]).isZero()) {
            v[a].clear();
            v[b].clear();
        }
    }
    if (source)
        for (int row : {11, 12, 15, 16}) v[row] = recordAmount(efiling::recordValueAmount(v[row]));
    v[17] = u"1"_s;
    return v;
}

void kirjoitaArvot(efiling::RecordGrid& grid, const QStringList& values) {
    for (int i = 0; i < values.size() && i < grid.size(); ++i) {
        if (values[i].isEmpty()) continue;
        if (grid[i].code.isEmpty())
            grid[i].value.clear();
        else
            grid[i].value = values[i];
    }
}

}  // namespace kx::filings::employer
