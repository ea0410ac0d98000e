// The pay slip toolbar's commands that change or reorder the pay list and
// print the pay shown: deleting a pay with its rows, reading the other
// windows' data again, the order by name or by payment, the start data of a
// new pay and the pay slip report.

#include "core/error_handler.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/report_output.h"
#include "payroll/pay_rules.h"
#include "payroll/payslip/payslip_data.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "shell/command_dispatch.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Value;

namespace {

QString dateText(const QDate& d) { return d.isValid() ? d.toString(u"d.M.yyyy"_s) : QString(); }

}  // namespace

void Palkkaformi::fillStartData() {
    const payslip::StartData s = payslip::readStartData(db());
    const std::pair<QLineEdit*, QString> boxes[] = {{Text3[0], dateText(s.maksupv)},
                                                    {Text3[1], QString::number(s.kuukausi)},
                                                    {Text3[2], QString::number(s.veropaivia)},
                                                    {Text3[3], QString::number(s.tyopaivia)},
                                                    {Text3[4], s.ajalta},
                                                    {Text3[5], dateText(s.ajaltaPv1)},
                                                    {Text3[6], dateText(s.ajaltaPv2)},
                                                    {Text3[7], dateText(s.kausiPv1)},
                                                    {Text3[8], dateText(s.kausiPv2)}};
    for (const auto& [box, text] : boxes) {
        box->setText(text);
        platform::DataControl::setDataChanged(box, true);
    }
}

void Palkkaformi::deletePayCommand() {
    db::Recordset& rs = Data2.recordset();
    if (!rs.isOpen() || rs.recordCount() < 1 || rs.eof() || rs.bof()) return;
    const std::int64_t palkkaId = shownPayId();
    const QString question = u"Poistetaanko palkka: "_s + Text1[6]->text() + u" "_s +
                             Combo1[0]->currentText() + u" "_s + Text3[0]->text() + u"?"_s;
    if (ui::MsgBox(question, ui::style::YesNo | ui::style::Exclamation |
                                 ui::style::DefaultButton2) != ui::answer::Yes)
        return;
    // A pay gone out is not taken away unasked either.
    if (!mayChangePaidPay()) return;
    const qint64 at = rs.absolutePosition();
    try {
        payslip::deletePay(db(), palkkaId);
    } catch (const platform::Error& e) {
        // Nothing was deleted: the rows and the pay go back together.
        core::KasitteleVirhe(e);
        return;
    }
    const QString saved = tag;
    tag = u"startup"_s;
    Data2.refresh();
    tag = saved;
    db::Recordset& after = Data2.recordset();
    if (after.recordCount() < 1) {
        Data2_Reposition();
        return;
    }
    Data2.moveToPosition(std::max<qint64>(at - 1, 0));
}

void Palkkaformi::refreshCommand() { rereadPays(true); }

// A batch run elsewhere has written pays. The window reads its lists and its
// own pay again as the database holds them; unlike the toolbar's refresh it
// copies nothing from the employee or the start data into the pay, so the
// pay shown is never moved into the batch run, and closing the window writes
// only what the user then types.
void Palkkaformi::payListChanged() { rereadPays(false); }

void Palkkaformi::rereadPays(bool copyEmployee) {
    const std::int64_t palkkaId = shownPayId();
    FormDataRefresh();
    try {
        reloadPay(palkkaId);
        MuotoileNumerot();
        if (copyEmployee) Combo1_Click(0);
    } catch (const platform::Error&) {
        // The refresh stops at the failing step; the pay shown stays.
    }
    tag.clear();
}

void Palkkaformi::sortCommand() {
    QAction* b = button(u"lajittele"_s);
    const bool byName = b->toolTip() == kSortByName;
    if (!byName && b->toolTip() != kSortByPayment) return;
    int companyYear = 0;
    db::Recordset company =
        db().openRecordset(u"SELECT Vuosi FROM Yhtio"_s, db::RecordsetType::Snapshot);
    if (!company.eof() && !company.value(0).isNull())
        companyYear = int(company.value(0).toMoney().toDouble());
    const int year = firstYearOfPaysShown(companyYear);
    b->setToolTip(byName ? kSortByPayment : kSortByName);
    const std::int64_t palkkaId = shownPayId();
    Data2.setRecordSource(
        byName ? u"SELECT * FROM Palkat WHERE Maksupv >= ? ORDER BY Nimi, Maksupv, PalkkaId"_s
               : u"SELECT * FROM Palkat WHERE Maksupv >= ? ORDER BY PalkkaId"_s,
        {Value(QDate(year, 1, 1))});
    reloadPay(palkkaId);
    lajittelu->setText(byName ? u"Lajittelu: Nimi  "_s : u"Lajittelu: Maksupäivä  "_s);
}

void Palkkaformi::printCommand(const QString& key) {
    const QString date = Text3[0]->text().trimmed();
    if (!QDate::fromString(date, u"d.M.yyyy"_s).isValid()) {
        ui::MsgBox(u"Merkitse palkan maksupäivä."_s, ui::style::Information, u"Tulostus"_s);
        return;
    }
    int action = platform::DataControl::Update;
    Data2_Validate(action);
    if (data2Tag == u"Virhe" || action == 0) return;
    try {
        writeBoxes();
    } catch (const platform::Error&) {
        // The pay slip prints what is stored.
    }
    MuotoileNumerot();
    dispatch::RptRajaus& dialog = dispatch::RptRajaus::load();
    dialog.Text1[0]->setText(date);
    dialog.Text2[0]->setText(date);
    dialog.Text1[1]->setText(QString::number(shownPayId()));
    dialog.Text2[1]->setText(QString::number(shownPayId()));
    dialog.tag = dispatch::RptRajaus::kNoDisplay;
    if (key == u"tulosta") {
        if (!dispatch::ValitseTulostin()) {
            // A cancelled choice leaves no prepared criteria for a later report.
            dispatch::RptRajaus::unload();
            return;
        }
        dialog.setDestination(u"Printer"_s);
    } else if (key == u"email") {
        dialog.setDestination(u"EMail"_s);
    } else {
        dialog.setDestination(u"Window"_s);
    }
    shell::SuoritaToiminto(kPaySlipReport);
    dispatch::RptRajaus::unload();
}

void Palkkaformi::keepAddedPayWhenSaved() {
    if (data2Tag.isEmpty() && addedPay_ && shownPayId() == *addedPay_ && shownEmployeeId() > 0)
        addedPay_.reset();
}

}  // namespace kx::payroll
