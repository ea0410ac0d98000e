// The pay slip's finding of pays by employee and the code pickers of its
// pay-row grid.

#include "dispatch/command_call.h"
#include "payroll/pay_find.h"
#include "payroll/window/kphaku.h"
#include "payroll/window/frm_tulolajit.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/window/plhaku.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"
#include "runtime/controls.h"
#include "runtime/frm_etsi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;

namespace {

// The name criterion of the find command: it names the searched field only;
// the typed text stays a value of the window's own, never part of a text
// that the database reads.
const QString kNameCriterion = u"Nimi"_s;

runtime::frmEtsi& findDialog() { return reg::registerFindDialog(); }

// The criterion the shared find dialog keeps; one left by another window,
// over fields the pays do not have, finds nothing.
PayCriterion currentCriterion(const QString& typedName) {
    const QString text = runtime::tagOf(findDialog().Label1).trimmed();
    static const QRegularExpression employee(u"^HenkiloId = (\\d+)$"_s);
    if (const QRegularExpressionMatch m = employee.match(text); m.hasMatch())
        return EmployeeIs{m.captured(1).toLongLong()};
    if (text == kNameCriterion) return NameBegins{typedName};
    return NoCriterion{};
}

}  // namespace

// One step of the search, forwards or backwards; repaint is off meanwhile
// and errors leave the shown pay where it is.
void Palkkaformi::findStep(bool forwards) {
    Grid1->setRedraw(false);
    try {
        db::Recordset& rs = Data2.recordset();
        const std::vector<PayKey>& order = payOrder_.of(rs);
        const qint64 shown = rs.absolutePosition();
        const std::size_t from = std::size_t(std::max<qint64>(shown, 0));
        const PayCriterion criterion = currentCriterion(findName_);
        const auto found = forwards ? payroll::EtsiSeuraava(order, from, criterion)
                                    : payroll::EtsiEdellinen(order, from, criterion);
        if (found && qint64(*found) != shown) Data2.moveToPosition(qint64(*found));
    } catch (const platform::Error&) {
    }
    Grid1->setRedraw(true);
}

void Palkkaformi::EtsiSeuraava() { findStep(true); }

void Palkkaformi::EtsiEdellinen() { findStep(false); }

QString Palkkaformi::EtsiPalkansaajaId() {
    try {
        // The employees in the window's own name order; its current row stays.
        std::vector<EmployeeName> employees;
        db::Recordset rs = Data4.cloneRecordset();
        for (; !rs.eof(); rs.moveNext())
            employees.push_back({rs.value(u"HenkiloId"_s).toInt(), rs.value(u"Nimi"_s).toText()});
        return payroll::EtsiPalkansaajaId(employees, currentCriterion(findName_));
    } catch (const platform::Error&) {
        return {};
    }
}

void Palkkaformi::etsi() {
    runtime::frmEtsi& dialog = findDialog();
    dialog.Label1->setText(u"Nimi"_s);
    dialog.Text1->setText(Combo1[0]->currentText());
    dialog.exec();
    if (dialog.tag() != u"Ok") return;
    findName_ = dialog.Text1->text();
    runtime::setTag(dialog.Label1, kNameCriterion);
    const QString id = EtsiPalkansaajaId();
    if (id.isEmpty()) return;
    runtime::setTag(dialog.Label1, u"HenkiloId = "_s + id);
    EtsiSeuraava();
}

// ---- code pickers --------------------------------------------------------------------------

void Palkkaformi::gridKeyPickers(int keyCode, Qt::KeyboardModifiers modifiers) {
    Q_UNUSED(keyCode);
    Q_UNUSED(modifiers);
    switch (Grid1->activeColumn()) {
        case 4:
            PLajiHakuGridi();
            break;
        case 6:
            TLajiHakuGridi();
            break;
        case 8:
            KPHakuGridi();
            break;
        default:
            break;
    }
}

void Palkkaformi::KPHakuGridi() {
    const int row = Grid1->activeRow();
    if (row < 1 || Grid1->text(4, row).trimmed().isEmpty()) return;
    if (Grid1->isEditing()) {
        Grid1->setEditMode(false);
        return;
    }
    if (!kpHaku_) kpHaku_ = new KPHaku(this);
    if (kpHaku_->HaeKPaikat(db()) == 0) {
        delete kpHaku_;
        kpHaku_ = nullptr;
        return;
    }
    kpHaku_->exec();
    const QString chosen = kpHaku_->tag();
    if (chosen.isEmpty()) return;
    Grid1->setText(8, row, chosen);
    TallennaRivi(row);
}

void Palkkaformi::PLajiHakuGridi() {
    if (Grid1->isEditing()) {
        Grid1->setEditMode(false);
        return;
    }
    const int row = Grid1->activeRow();
    if (row < 1) return;
    if (!plHaku_) plHaku_ = new PlHaku(db(), this);
    plHaku_->exec();
    bool number = false;
    const int chosen = plHaku_->tag().toInt(&number);
    if (!number || chosen <= 0) return;
    Grid1->setText(4, row, plHaku_->tag());
    Grid1_EditEnd(4, row, true);
}

void Palkkaformi::TLajiHakuGridi() {
    if (Grid1->isEditing()) {
        Grid1->setEditMode(false);
        return;
    }
    const int row = Grid1->activeRow();
    if (row < 1 || Grid1->text(4, row).trimmed().isEmpty()) return;
    frmTulolajit picker(this);
    picker.Text1->setText(Grid1->text(6, row));
    picker.exec();
    if (picker.tag().isEmpty()) return;
    Grid1->setText(6, row, picker.tag().left(3));
    TallennaRivi(row);
}

void Palkkaformi::ValitseTeksti(QLineEdit* box) {
    if (!box || box->isReadOnly()) return;
    box->setSelection(0, int(box->text().size()));
}

}  // namespace kx::payroll
