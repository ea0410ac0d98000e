// The pay rows of the pay slip: shown from Erittely, written one row at a
// time as they are edited, renumbered and removed when the pay is checked.

#include "payroll/income_types.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/frame_press.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Value;

namespace {

constexpr int kRows = 50;
const QString kRowsChanged = u"rivin lisäys tai poisto"_s;

}  // namespace

QString gridNumber(const Value& v) {
    return Money::fromReal(v.isNull() ? 0.0 : v.toDouble()).toText(4).replace(u'.', u',');
}

int Palkkaformi::Grid1_HiddenRowCnt() const {
    int hidden = 0;
    for (int r = 1; r <= Grid1->lastDataRow(); ++r)
        if (!Grid1->isRowVisible(r)) ++hidden;
    return hidden;
}

void Palkkaformi::NaytaErittelyrivit() {
    tag = u"reposition"_s;
    Grid1->setRedraw(false);
    Grid1->setRowCount(0);
    Grid1->setRowCount(kRows);
    const std::int64_t palkkaId = shownPayId();
    QMap<std::int64_t, QString> numbers;
    for (auto it = payTypes_.cbegin(); it != payTypes_.cend(); ++it)
        numbers.insert(it->id, it.key());
    db::Recordset rs = db().openRecordset(
        u"SELECT ErittelyId, RiviNro, PalkkaId, Selitys, Tulolaji, Tili, Kp, Kpl, Amk, Mk, "
        "PalkkalajiId FROM Erittely WHERE PalkkaId = ? ORDER BY RiviNro"_s,
        db::RecordsetType::Snapshot, {Value(palkkaId)});
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (Grid1->rowCount() < n) Grid1->setRowCount(n);
        Grid1->setText(1, n, rs.value(0).toText());
        Grid1->setText(2, n, Text1[1]->text());
        Grid1->setText(3, n, rs.value(2).toText());
        Grid1->setText(4, n, numbers.value(rs.value(10).toInt()));
        Grid1->setText(5, n, rs.value(3).toText());
        Grid1->setText(6, n, rs.value(4).toText());
        Grid1->setText(7, n, rs.value(5).toText());
        Grid1->setText(8, n, rs.value(6).toText());
        Grid1->setText(9, n, gridNumber(rs.value(7)));
        Grid1->setText(10, n, gridNumber(rs.value(8)));
        if (rs.value(1).toInt() != n)
            db().execute(u"UPDATE Erittely SET RiviNro = ? WHERE ErittelyId = ?"_s,
                         {Value(n), rs.value(0)});
        Grid1->setText(12, n, QString::number(n));
    }
    Grid1->setRedraw(true);
    tag.clear();
}

void Palkkaformi::TallennaRivi(int rivi) {
    const QString saved = tag;
    const QString key = Grid1->text(1, rivi).trimmed();
    if (!Grid1->isRowVisible(rivi)) {
        if (!key.isEmpty())
            db().execute(u"DELETE FROM Erittely WHERE ErittelyId = ?"_s,
                         {Value(std::int64_t(key.toLongLong()))});
    } else if (auto type = payTypes_.constFind(Grid1->text(4, rivi).trimmed());
               type != payTypes_.cend()) {
        auto number = [this, rivi](int col) {
            return Value(Grid1->number(col, rivi).value_or(Money()).toDouble());
        };
        const std::int64_t palkkaId = payToWrite();
        QList<Value> values{Value(rivi),
                            Value(palkkaId),
                            Value(type->id),
                            Value(Grid1->text(5, rivi)),
                            Value(Grid1->text(6, rivi)),
                            Value(Grid1->text(7, rivi)),
                            Value(Grid1->text(8, rivi)),
                            number(9),
                            number(10),
                            Value(Grid1->number(11, rivi).value_or(Money()))};
        db::WriteTransaction transaction(db());
        // A key whose row is gone from this pay is written as a new row, so
        // the write never falls on a row of another pay.
        std::int64_t id = 0;
        if (!key.isEmpty()) {
            db::Recordset old = db().openRecordset(
                u"SELECT ErittelyId FROM Erittely WHERE ErittelyId = ? AND PalkkaId = ?"_s,
                db::RecordsetType::Snapshot,
                {Value(std::int64_t(key.toLongLong())), Value(palkkaId)});
            if (!old.eof()) id = key.toLongLong();
        }
        if (id > 0) {
            values.push_back(Value(id));
            db().execute(
                u"UPDATE Erittely SET RiviNro = ?, PalkkaId = ?, PalkkalajiId = ?, "
                "Selitys = ?, Tulolaji = ?, Tili = ?, Kp = ?, Kpl = ?, Amk = ?, Mk = ? "
                "WHERE ErittelyId = ?"_s,
                values);
        } else {
            db().execute(
                u"INSERT INTO Erittely (RiviNro, PalkkaId, PalkkalajiId, Selitys, "
                "Tulolaji, Tili, Kp, Kpl, Amk, Mk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                values);
            db::Recordset last = db().openRecordset(u"SELECT MAX(ErittelyId) FROM Erittely"_s,
                                                    db::RecordsetType::Snapshot);
            id = last.value(0).toInt();
        }
        transaction.commit();
        tag = u"reposition"_s;
        Grid1->setText(1, rivi, QString::number(id));
        Grid1->setText(2, rivi, Text1[1]->text());
        Grid1->setText(3, rivi, Text1[0]->text());
        tag = saved;
    }
    if (Grid1_HiddenRowCnt() < Grid1->lastDataRow()) {
        nameLocked_ = true;
        Combo1[0]->lineEdit()->setReadOnly(true);
    }
}

void Palkkaformi::PaivitaRiviNumerot() {
    if (gridTag != kRowsChanged) return;
    const int last = Grid1->lastDataRow();
    const QString saved = tag;
    tag = u"reposition"_s;
    for (int r = 1; r <= last; ++r) {
        const QString key = Grid1->text(1, r).trimmed();
        if (key.isEmpty()) {
            Grid1->setText(12, r, QString::number(r));
            continue;
        }
        db::Recordset rs = db().openRecordset(
            u"SELECT RiviNro FROM Erittely WHERE ErittelyId = ?"_s, db::RecordsetType::Snapshot,
            {Value(std::int64_t(key.toLongLong()))});
        if (rs.eof()) continue;
        if (!Grid1->isRowVisible(r)) {
            db().execute(u"DELETE FROM Erittely WHERE ErittelyId = ?"_s,
                         {Value(std::int64_t(key.toLongLong()))});
        } else if (rs.value(0).toInt() != r) {
            db().execute(u"UPDATE Erittely SET RiviNro = ? WHERE ErittelyId = ?"_s,
                         {Value(r), Value(std::int64_t(key.toLongLong()))});
            Grid1->setText(12, r, QString::number(r));
        }
    }
    tag = saved;
}

void Palkkaformi::Grid1_Change(int col, int row) {
    Q_UNUSED(row);
    if (tag == u"reposition" || tag == u"startup" || col != 11 || rowsPutBack_) return;
    // While the cell is still being edited the pay's check would refuse;
    // the calculation then follows the end of the edit (or its question).
    if (Grid1->isEditing() || framePressEdit_) {
        pendingCalculation_ = true;
        return;
    }
    LaskePalkat();
}

void Palkkaformi::Grid1_EditEnd(int col, int row, bool changeMade) {
    rowsPutBack_ = false;
    if (!changeMade) return;
    if (platform::ui::focusGoneToOwnFrame(Grid1) && paidQuestionDue()) {
        QWidget* frame = QApplication::focusWidget();
        framePressEdit_ = FramePressEdit{col, row, frame};
        frame->installEventFilter(this);
        return;
    }
    endRowEdit(col, row);
}

void Palkkaformi::finishFramePressEdit() {
    if (!framePressEdit_) return;
    const FramePressEdit edit = *framePressEdit_;
    framePressEdit_.reset();
    if (edit.frame) edit.frame->removeEventFilter(this);
    endRowEdit(edit.col, edit.row);
}

void Palkkaformi::endRowEdit(int col, int row) {
    if (!mayChangePaidPay()) {
        // The rows as they were paid come back; the grid's word of the
        // amount that followed the edit comes after this and is no change.
        pendingCalculation_ = false;
        NaytaErittelyrivit();
        rowsPutBack_ = true;
        QTimer::singleShot(0, this, [this] { rowsPutBack_ = false; });
        return;
    }
    if (col == 4 && !enterPayType(row)) {
        pendingCalculation_ = false;
        return;
    }
    TallennaRivi(row);
    if (pendingCalculation_) {
        pendingCalculation_ = false;
        LaskePalkat();
    }
}

void Palkkaformi::insertRow() {
    const int active = Grid1->activeRow();
    if (active > Grid1->lastDataRow() || Grid1->lastDataRow() >= Grid1->rowCount()) return;
    Grid1->insertRow(active);
    gridTag = kRowsChanged;
}

void Palkkaformi::deleteRow() {
    const int active = Grid1->activeRow();
    if (active < 1 || active > Grid1->lastDataRow()) return;
    if (!mayChangePaidPay()) return;
    if (ui::MsgBox(u"Poistetaanko rivi?"_s, ui::style::YesNo | ui::style::Exclamation) !=
        ui::answer::Yes)
        return;
    Grid1->setRowVisible(active, false);
    Grid1->setRowCount(Grid1->rowCount() + 1);
    gridTag = kRowsChanged;
    if (Grid1_HiddenRowCnt() >= Grid1->lastDataRow()) {
        nameLocked_ = false;
        Combo1[0]->lineEdit()->setReadOnly(false);
    }
    LaskePalkat();
    int up = active - 1;
    while (up >= 1 && !Grid1->isRowVisible(up)) --up;
    if (up >= 1) Grid1->setActiveCell(Grid1->activeColumn(), up);
}

}  // namespace kx::payroll
