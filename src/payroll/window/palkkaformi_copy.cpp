// The pay slip's copy of the previous pay, the average hourly earnings of
// the rows paid at the average, and the two help buttons.

#include "core/date_entry.h"
#include "core/error_handler.h"
#include "payroll/help_texts.h"
#include "payroll/holiday_pay.h"
#include "payroll/pay_copy.h"
#include "payroll/pay_math.h"
#include "payroll/payslip/row_defaults.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Value;

void Palkkaformi::buildCopyAndHelp() {
    QWidget* employeeFrame = Text1[10]->parentWidget();
    QWidget* paymentFrame = Text3[0]->parentWidget();
    cmdTuopalkka = new QPushButton(u"Tuo palkka"_s, employeeFrame);
    cmdTuopalkka->setObjectName(u"cmdTuopalkka"_s);
    cmdTuopalkka->setToolTip(u"Tuo palkansaajan edellinen palkkaerittely"_s);
    // The frame-title buttons end above the first row of captions.
    cmdTuopalkka->setGeometry(400, 0, 76, 16);
    cmdVakpoikkOhje = new QPushButton(u"Ohje"_s, employeeFrame);
    cmdVakpoikkOhje->setObjectName(u"cmdVakpoikkOhje"_s);
    cmdVakpoikkOhje->setGeometry(Text1[10]->x() + Text1[10]->width() + 2, Text1[10]->y(), 38, 20);
    cmdOhjeMaksuera = new QPushButton(u"Ohje"_s, paymentFrame);
    cmdOhjeMaksuera->setObjectName(u"cmdOhjeMaksuera"_s);
    cmdOhjeMaksuera->setGeometry(150, 0, 44, 16);
    cmdOhjeMaksuera->setToolTip(u"Ohje: Maksuerä, Perusteeton etu ja takaisinperintä"_s);
    for (QPushButton* b : {cmdTuopalkka, cmdVakpoikkOhje, cmdOhjeMaksuera})
        b->setFocusPolicy(Qt::TabFocus);
    // The copy writes rows: it waits while the pay is locked.
    connect(button(u"lukitse"_s), &QAction::toggled, cmdTuopalkka,
            [this](bool locked) { cmdTuopalkka->setEnabled(!locked); });
    connect(cmdTuopalkka, &QPushButton::clicked, this, [this] { cmdTuopalkka_Click(); });
    connect(cmdVakpoikkOhje, &QPushButton::clicked, this, [this] { cmdVakpoikkOhje_Click(); });
    connect(cmdOhjeMaksuera, &QPushButton::clicked, this, [this] { cmdOhjeMaksuera_Click(); });
}

// ---- copying the previous pay ------------------------------------------------------------

void Palkkaformi::cmdTuopalkka_Click() {
    if (button(u"lukitse"_s)->isChecked()) return;
    try {
        const bool rowsShown = Grid1_HiddenRowCnt() < Grid1->lastDataRow();
        const CopySource source = edellisenPalkanRivit(
            db(), shownEmployeeId(), core::parseDateText(Text3[0]->text()), rowsShown);
        if (!source.refusal.isEmpty()) {
            ui::MsgBox(source.refusal, ui::style::Exclamation);
            return;
        }
        if (!mayChangePaidPay()) return;
        payToWrite();
        QMap<std::int64_t, QString> numbers;
        for (auto it = payTypes_.cbegin(); it != payTypes_.cend(); ++it)
            numbers.insert(it->id, it.key());
        // Rows deleted from the grid but still stored go in the same
        // transaction, or they would come back beside the copied ones.
        QList<std::int64_t> deleted;
        for (int r = 1; r <= Grid1->lastDataRow(); ++r)
            if (!Grid1->isRowVisible(r) && !Grid1->text(1, r).trimmed().isEmpty())
                deleted << Grid1->text(1, r).trimmed().toLongLong();
        db::WriteTransaction transaction(db());
        for (std::int64_t id : deleted)
            db().execute(u"DELETE FROM Erittely WHERE ErittelyId = ? AND PalkkaId = ?"_s,
                         {Value(id), Value(shownPayId())});
        Grid1->setRedraw(false);
        Grid1->setRowCount(0);
        Grid1->setRowCount(50);  // the grid's usual rows; more when the copy needs them
        tag = u"reposition"_s;
        int n = 0;
        for (const CopiedRow& row : source.rows) {
            ++n;
            if (Grid1->rowCount() < n) Grid1->setRowCount(n);
            Grid1->setText(2, n, Text1[1]->text());
            Grid1->setText(3, n, Text1[0]->text());
            const auto number = numbers.constFind(row.palkkalajiId);
            if (number != numbers.cend()) {
                Grid1->setText(4, n, *number);
                Grid1->setText(5, n, row.selitys.toText());
                Grid1->setText(6, n, row.tulolaji.toText());
                Grid1->setText(7, n, row.tili.toText());
                Grid1->setText(8, n, row.kp.toText());
                Grid1->setText(9, n, gridNumber(row.kpl));
                Grid1->setText(10, n, gridNumber(row.amk));
                Grid1->setText(11, n, gridNumber(row.mk));
            }
            TallennaRivi(n);
        }
        transaction.commit();
        Grid1->setRedraw(true);
        tag.clear();
        gridTag.clear();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    LaskePalkat();
}

// ---- average hourly earnings -------------------------------------------------------------

double Palkkaformi::LaskeKTA(const QString& role) {
    KtaInput in;
    in.role = role;
    in.maksupv = core::parseDateText(Text3[0]->text());
    in.henkiloId = shownEmployeeId();
    in.startingUp = tag == u"startup";
    try {
        db::Recordset company =
            db().openRecordset(u"SELECT KTA1_Laskenta FROM Yhtio"_s, db::RecordsetType::Snapshot);
        if (!company.eof()) in.setting = company.text(0);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    const KtaResult result = payroll::LaskeKTA(db(), in);
    if (!result.notice.isEmpty())
        ui::MsgBox(result.notice, ui::style::Information, u"Keskituntiansion laskenta"_s);
    return result.average;
}

void Palkkaformi::applyAverage(int row, const PayType& type) {
    if (!payslip::paidAtAverage(type.kta1)) return;
    const Money held = readAmount(Grid1->text(10, row)).value_or(Money());
    const Money price =
        payslip::averagedPrice(type.kta1, held, Money::fromReal(LaskeKTA(type.kta1)));
    Grid1->setText(10, row, gridNumber(Value(price)));
}

// ---- help ------------------------------------------------------------------------------

void Palkkaformi::cmdOhjeMaksuera_Click() {
    runtime::EditoriTila = 0;
    runtime::EditoriTiedosto.clear();
    runtime::frmEditor viewer(this);
    viewer.setWindowTitle(kMaksueraOhjeOtsikko);
    QString text = maksueraOhje();
    viewer.txtEdit2->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
    viewer.txtEdit2->setReadOnly(true);
    viewer.txtEdit2->moveCursor(QTextCursor::Start);
    viewer.resetChanged(viewer.txtEdit2);
    viewer.exec();
}

void Palkkaformi::cmdVakpoikkOhje_Click() {
    ui::MsgBox(vakuutuspoikkeusOhje(), ui::style::OkOnly | ui::style::Information);
}

}  // namespace kx::payroll
