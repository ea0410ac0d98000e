// A pay type typed into a pay row, or picked for it: the row takes the pay
// type's texts, its quantity and unit price by the calculation method (a
// garnishment by the net pay against the protected share), the average
// hourly earnings where the pay type is paid at them, and the pay is
// recomputed.

#include "payroll/pay_math.h"
#include "payroll/payslip/garnishment.h"
#include "payroll/payslip/row_defaults.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Value;

namespace {

Money shown(const QLineEdit* box) { return readAmount(box->text()).value_or(Money()); }

}  // namespace

bool Palkkaformi::enterPayType(int row) {
    const QString typed = Grid1->text(4, row);
    const std::optional<int> number = payslip::payTypeNumber(typed);
    const QString digits = number ? QString::number(*number) : typed.trimmed();
    tag = u"reposition"_s;
    Grid1->setText(4, row, digits);
    tag.clear();
    const auto type = payTypes_.constFind(digits);
    if (!number || type == payTypes_.cend()) {
        ui::MsgBox(number ? payslip::payTypeNotFoundMessage(*number)
                          : u"Palkkalajia '"_s + digits + u"' ei löydy!"_s,
                   ui::style::Information);
        QString stored;
        const QString key = Grid1->text(1, row).trimmed();
        if (!key.isEmpty()) {
            db::Recordset rs = db().openRecordset(
                u"SELECT PalkkalajiId FROM Erittely WHERE ErittelyId = ?"_s,
                db::RecordsetType::Snapshot, {Value(std::int64_t(key.toLongLong()))});
            if (!rs.eof())
                for (auto it = payTypes_.cbegin(); it != payTypes_.cend(); ++it)
                    if (it->id == rs.value(0).toInt()) stored = it.key();
        }
        tag = u"reposition"_s;
        Grid1->setText(4, row, stored);
        tag.clear();
        return false;
    }
    db::Recordset emp = db().openRecordset(
        u"SELECT Kuukausipalkka, Tuntipalkka, Suojaosuus FROM Palkansaajat WHERE HenkiloId = ?"_s,
        db::RecordsetType::Snapshot, {Value(shownEmployeeId())});
    if (emp.eof()) {
        ui::MsgBox(payslip::kEmployeeMissingMessage, ui::style::Information);
        return false;
    }
    const auto money = [&](int i) {
        return emp.value(i).isNull() ? Money() : emp.value(i).toMoney();
    };
    const payslip::EmployeeWages wages{money(0), money(1)};

    Grid1->setText(2, row, Text1[1]->text());
    Grid1->setText(3, row, Text1[0]->text());
    Grid1->setText(5, row, type->name);
    Grid1->setText(7, row, type->account);
    Grid1->setText(6, row, type->tulolaji.left(3));
    tag = u"reposition"_s;
    const payslip::RowDefault d =
        payslip::rowDefault({type->method, type->laskentaperuste, type->kta1}, wages);
    if (!d.garnishment) {
        Grid1->setText(9, row, gridNumber(Value(d.quantity)));
        Grid1->setText(10, row, gridNumber(Value(d.price)));
    } else {
        // The net pay as the total boxes show it now.
        const Money net = shown(Text2[2]) - shown(Text2[4]) - shown(Text2[9]) - shown(Text2[10]);
        const payslip::Garnishment g = payslip::computeGarnishment(
            {QDate::fromString(Text3[0]->text().trimmed(), u"d.M.yyyy"_s),
             payslip::taxDaysFromText(Text3[2]->text()), money(2), net},
            QLocale(QLocale::Finnish, QLocale::Finland));
        if (!g.message.isEmpty())
            ui::MsgBox(g.message, ui::style::OkOnly | ui::style::Information,
                       payslip::kGarnishmentTitle);
        if (g.outcome == payslip::GarnishmentOutcome::NotWritten) {
            tag.clear();
            return false;
        }
        if (g.outcome == payslip::GarnishmentOutcome::Written) {
            Grid1->setText(9, row, gridNumber(Value(g.rate)));
            Grid1->setText(10, row, gridNumber(Value(g.base)));
        }
    }
    applyAverage(row, *type);
    tag.clear();
    pendingCalculation_ = false;
    LaskePalkat();
    return true;
}

}  // namespace kx::payroll
