#include "purchases/payment_selection.h"

#include "banking/payment_boxes.h"
#include "core/bic.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "purchases/tables.h"
#include "register/fields/box_rule.h"
#include "runtime/date_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::purchases {

namespace db = kx::platform::db;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::grid::SpreadGrid;

namespace {

constexpr int kAmountColumn = 8;
constexpr int kDiscountColumn = 6;

QString dateText(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(core::GetShortDateFormat());
}

QString amountText(Money m) { return m.rounded(2).toText(2); }

QLabel* panel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("0.00"), parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

QString formatted(Money m) { return m.rounded(2).format(core::userLocale(), 2, false); }

}  // namespace

PaymentSelection::PaymentSelection(bool sepa, QWidget* parent) : QWidget(parent), sepa_(sepa) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    form_ = new QGridLayout;
    outer->addLayout(form_);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(200);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));

    Spread1 = new SpreadGrid(this);
    Spread1->setObjectName(QStringLiteral("Spread1"));
    outer->addWidget(Spread1, 1);

    auto* bottom = new QHBoxLayout;
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* totals = new QGridLayout(frame);
    Panel3D1 = panel(frame);
    Panel3D3 = panel(frame);
    Panel3D2 = panel(frame);
    totals->addWidget(new QLabel(QStringLiteral("Maksamatta"), frame), 0, 0);
    totals->addWidget(Panel3D1, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Kassa-alennukset"), frame), 1, 0);
    totals->addWidget(Panel3D3, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Valittu maksettavaksi"), frame), 2, 0);
    totals->addWidget(Panel3D2, 2, 1);
    bottom->addWidget(frame);
    auto* buttons = new QVBoxLayout;
    Btn_Valitse = new QPushButton(QStringLiteral("&Valitse maksettavat"), this);
    Btn_Kirjaa = new QPushButton(QStringLiteral("&Kirjaa osamaksut"), this);
    Command1 = new QPushButton(QStringLiteral("&Maksa laskut"), this);
    // A run of two hundred invoices is not two hundred clicks.
    Btn_ValitseKaikki = new QPushButton(QStringLiteral("Valitse ka&ikki"), this);
    Btn_ValitseKaikki->setToolTip(QStringLiteral("Valitse kaikki luettelon laskut maksettaviksi"));
    buttons->addWidget(Btn_ValitseKaikki);
    buttons->addWidget(Btn_Valitse);
    buttons->addWidget(Btn_Kirjaa);
    buttons->addWidget(Command1);
    bottom->addLayout(buttons);
    bottom->addStretch(1);
    outer->addLayout(bottom);

    connect(Btn_Valitse, &QPushButton::clicked, this, [this] { Btn_Valitse_Click(); });
    connect(Btn_Kirjaa, &QPushButton::clicked, this, [this] { Btn_Kirjaa_Click(); });
    connect(Btn_ValitseKaikki, &QPushButton::clicked, this, [this] { Btn_ValitseKaikki_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });

    // In the selection mode the rows the grid shows selected are the marks,
    // however they were selected (a click, Shift or Ctrl, a drag, the keys),
    // and the selected total follows them.
    Spread1->setRowSelection(platform::grid::SpreadGrid::RowSelection::Marks);
    Spread1->events().selectionChanged = [this] {
        if (!selectionMode_ || showingMarks_) return;
        QSet<int> now;
        for (int row : Spread1->selectedRows())
            if (row >= 1 && row <= static_cast<int>(numbers_.size())) now.insert(row);
        const QSet<int> before = marks_;
        marks_ = now;
        for (int row : before | now) paintMark(row);
        LaskeValitutMaksut();
    };
    Spread1->events().click = [this](const platform::grid::ClickEvent&) { LaskeValitutMaksut(); };
}

PaymentSelection::~PaymentSelection() = default;

QLineEdit* PaymentSelection::addBox(int index, const QString& label, int row, int col,
                                    const QString& typeCode) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(index));
    box->setProperty("tag", typeCode);
    Text1[static_cast<size_t>(index)] = box;
    form_->addWidget(new QLabel(label, this), row, col);
    form_->addWidget(box, row, col + 1);
    connect(box, &QLineEdit::editingFinished, this, [this, index] { Text1_LostFocus(index); });
    return box;
}

void PaymentSelection::Form_Load() {
    core::LueIkkunanSijainti(placementSection(), this);

    db::Database database;
    core::AvaaTietokanta(database);
    const QString notice = duplicateInvoiceNotice(database, sepa_);
    if (!notice.isEmpty()) platform::ui::MsgBox(notice, platform::ui::style::Information);

    Spread1->setColumnCount(sepa_ ? 10 : 9);
    if (sepa_) Spread1->setLockColors(QColor(240, 240, 240));

    core::AsetaDataYhteys(Data1);
    core::AsetaDataYhteys(DtMaar);
    DtMaar.setRecordSource(QStringLiteral("SELECT * FROM MAKSUTILIT"));
    DtMaar.refresh();
    // The payer's business ID keeps its type's check, as in the register of
    // payment accounts: a refused one was stored with the account when the
    // window closed, and went into every payment file after.
    for (const auto& [index, field] : boundBoxes_) {
        QLineEdit* box = Text1[static_cast<size_t>(index)];
        if (field == u"Liiketunnus" && !reg::BoxRule::of(box))
            reg::BoxRule::watch(box, QStringLiteral("Y"), QStringLiteral("Y-tunnus"),
                                [this, field = field] { return storedAccountText(field); });
    }
    Combo1->clear();
    for (db::Recordset& rs = DtMaar.recordset(); !rs.eof(); rs.moveNext())
        Combo1->addItem(core::KentanArvo(rs, QStringLiteral("Pankkitili"), 10).toText());
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }

    loadDates();
    Text1[1]->setText(nextVoucherNumber(database));

    clearLapsedCashDiscounts(database, QDate::currentDate());
    Data1.setRecordSource(sepa_ ? kSepaGridQuery : kDomesticGridQuery);
    Data1.refresh();
    fillGrid();
    LaskeKassaAlennukset();
    Btn_Valitse_Click();
}

void PaymentSelection::reloadList() {
    db::Database database;
    core::AvaaTietokanta(database);
    Text1[1]->setText(nextVoucherNumber(database));
    clearMarks();
    Data1.refresh();
    fillGrid();
    LaskeKassaAlennukset();
    Btn_Valitse_Click();
    if (accountRow_ >= 0) accountChosen();
}

void PaymentSelection::fillGrid() {
    static const char* const headings[] = {
        "Laskunro",      "Nimi",       "Eräpv",     "Lasku e",    "Käteisal.pv",
        "Käteisalennus", "Maksamatta", "Maksetaan", "Asiakasnro", ""};
    static const double widths[] = {8.83, 18.5, 6.75, 8.58, 8.33, 9.5, 11, 9.87, 0, 0};
    for (int c = 1; c <= Spread1->columnCount(); ++c) {
        Spread1->setText(c, 0, QString::fromUtf8(headings[c - 1]));
        Spread1->setColumnWidthChars(c, widths[c - 1]);
    }
    if (!sepa_) {
        Spread1->setText(4, 0, QStringLiteral("Lasku EUR"));
        Spread1->setText(6, 0, QStringLiteral("K-AL e"));
    }
    const Money limit = Money::fromCents(9999999999);
    for (int c : {4, 6, 7, 8}) Spread1->setNumberCell(c, -1, 2, -limit, limit);

    // The suppliers' names come from one recordset searched per row.
    db::Database database;
    core::AvaaTietokanta(database);
    db::Recordset suppliers = database.openRecordset(
        QStringLiteral("select HAKUNRO,NIMI from oasiakk"), db::RecordsetType::Snapshot);
    QHash<qint64, QString> names;
    for (; !suppliers.eof(); suppliers.moveNext())
        names.insert(suppliers.value(0).toInt(), core::KentanArvo(suppliers, 1, 10).toText());

    db::Recordset& rs = Data1.recordset();
    std::vector<std::array<QString, 10>> rows;
    numbers_.clear();
    unpaid_.clear();
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        std::array<QString, 10> r;
        r[0] = core::KentanArvo(rs, QStringLiteral("LASKUNRO"), 10).toText();
        const Value biller = rs.value(QStringLiteral("AS_NRO_HAK"));
        if (!biller.isNull()) r[1] = names.value(biller.toInt());
        r[2] = dateText(rs.value(QStringLiteral("ERAPV")));
        r[3] = amountText(core::KentanArvo(rs, QStringLiteral("LASKU_MK"), 7).toMoney());
        r[4] = dateText(rs.value(QStringLiteral("K_AL_PVM")));
        r[5] = amountText(core::KentanArvo(rs, QStringLiteral("K_AL_MK"), 7).toMoney());
        r[6] = amountText(core::KentanArvo(rs, QStringLiteral("MAKSAMATTA"), 7).toMoney());
        r[8] = biller.isNull() ? QString() : QString::number(biller.toInt());
        const qint64 nro = rs.value(rs.fieldCount() - 1).toInt();
        r[9] = QString::number(nro);
        numbers_.push_back(nro);
        unpaid_.push_back(core::KentanArvo(rs, QStringLiteral("MAKSAMATTA"), 7).toMoney());
        rows.push_back(r);
    }
    if (rs.isOpen() && rs.recordCount() > 0) rs.moveFirst();

    Spread1->setRedraw(false);
    Spread1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        for (int c = 1; c <= Spread1->columnCount(); ++c)
            if (c != kAmountColumn) Spread1->setText(c, i + 1, rows[static_cast<size_t>(i)][c - 1]);
    // The amount to pay starts as the unpaid amount through the column's
    // formula; the values then stay in the cells, so partial amounts can be
    // typed over them.
    Spread1->setFormula(kAmountColumn, QStringLiteral("G#"));
    std::vector<QString> start;
    for (int r = 1; r <= Spread1->rowCount(); ++r)
        start.push_back(Spread1->value(kAmountColumn, r));
    Spread1->setFormula(kAmountColumn, QString());
    for (int r = 1; r <= Spread1->rowCount(); ++r)
        Spread1->setText(kAmountColumn, r, start[static_cast<size_t>(r - 1)]);
    Spread1->setBlockLocked({1, 1, 7, Spread1->rowCount()}, true);
    Spread1->setProtect(true);
    Spread1->setRedraw(true);
}

void PaymentSelection::LaskeKassaAlennukset() {
    std::vector<GridAmounts> amounts;
    for (int r = 1; r <= Spread1->rowCount(); ++r)
        amounts.push_back({Spread1->number(4, r).value_or(Money()),
                           Spread1->number(7, r).value_or(Money()),
                           Spread1->number(kDiscountColumn, r).value_or(Money())});
    const GridTotals totals = loadTimeTotals(amounts);
    for (int r = 1; r <= Spread1->rowCount(); ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        Spread1->setLocked(kDiscountColumn, r, false);
        if (totals.discountTaken[i])
            Spread1->setText(kAmountColumn, r, amountText(totals.toPay[i]));
        else
            Spread1->setText(kDiscountColumn, r, QString());
        Spread1->setLocked(kDiscountColumn, r, true);
    }
    Panel3D1->setText(formatted(totals.unpaid));
    Panel3D3->setText(formatted(totals.discounts));
}

QString PaymentSelection::storedAccountText(const QString& field) {
    db::Recordset& rs = DtMaar.recordset();
    if (accountRow_ < 0 || !rs.isOpen()) return {};
    rs.setAbsolutePosition(accountRow_);
    return core::KentanArvo(rs, field, 10).toText();
}

void PaymentSelection::storeAccountEdits() {
    db::Recordset& rs = DtMaar.recordset();
    if (accountRow_ < 0 || !rs.isOpen()) return;
    rs.setAbsolutePosition(accountRow_);
    // What a box's type has not taken stays out of the account.
    const auto text = [&](int index, const QString& field) {
        QLineEdit* box = Text1[static_cast<size_t>(index)];
        if (const reg::BoxRule* rule = reg::BoxRule::of(box); rule && !rule->takenAsIs())
            return core::KentanArvo(rs, field, 10).toText();
        return box->text();
    };
    bool changed = false;
    for (const auto& [index, field] : boundBoxes_)
        if (core::KentanArvo(rs, field, 10).toText() != text(index, field)) changed = true;
    if (!changed) return;
    QStringList texts;
    for (const auto& [index, field] : boundBoxes_) texts << text(index, field);
    rs.edit();
    for (std::size_t i = 0; i < boundBoxes_.size(); ++i)
        rs.setValue(boundBoxes_[i].second,
                    texts[qsizetype(i)].isEmpty() ? Value() : Value(texts[qsizetype(i)]));
    rs.update();
}

void PaymentSelection::Combo1_Click() {
    storeAccountEdits();
    db::Recordset& rs = DtMaar.recordset();
    if (!rs.isOpen()) return;
    // The account is found by comparing the field with the chosen text, so
    // no text of the list ever becomes part of a criterion.
    accountRow_ = -1;
    const QString chosen = Combo1->currentText();
    if (rs.recordCount() > 0) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext()) {
        if (core::KentanArvo(rs, QStringLiteral("Pankkitili"), 10).toText() == chosen) {
            accountRow_ = static_cast<int>(rs.absolutePosition());
            break;
        }
    }
    if (accountRow_ < 0) return;
    rs.setAbsolutePosition(accountRow_);
    for (const auto& [index, field] : boundBoxes_) {
        QLineEdit* box = Text1[static_cast<size_t>(index)];
        box->setText(core::KentanArvo(rs, field, 10).toText());
        if (reg::BoxRule* rule = reg::BoxRule::of(box)) rule->shown();
    }
    accountChosen();
}

void PaymentSelection::Text1_LostFocus(int index) {
    QLineEdit* box = Text1[static_cast<size_t>(index)];
    if (!box) return;
    const QString type = box->property("tag").toString();
    // A date refused stays as typed with the focus; other boxes are tidied.
    if (type == u"P" || type == u"D") {
        runtime::checkDateBox(box);
        return;
    }
    if (type == u"BIC") {
        // A BIC is told where it is typed, as in the payer-account form: the
        // bank's file refuses a run for it.
        if (core::refuseBic(box->text())) box->setFocus();
        return;
    }
    // Tidied, a typed text stays the user's: the box's type check still
    // holds it until it has passed.
    const QString tidy = banking::validatedBoxText(box->text(), type);
    if (tidy == box->text()) return;
    const bool typed = box->isModified();
    box->setText(tidy);
    box->setModified(typed);
}

void PaymentSelection::setMarked(int row, bool marked) {
    if (row < 1 || row > Spread1->rowCount()) return;
    if (marked)
        marks_.insert(row);
    else
        marks_.remove(row);
    paintMark(row);
    if (selectionMode_) {
        showingMarks_ = true;
        Spread1->setRowSelected(row, marked);
        showingMarks_ = false;
    }
}

void PaymentSelection::paintMark(int row) {
    Spread1->setHighlighted(-1, row, marks_.contains(row));
}

void PaymentSelection::clearMarks() {
    const QSet<int> rows = marks_;
    marks_.clear();
    for (int r : rows) paintMark(r);
    showingMarks_ = true;
    Spread1->clearSelection();
    showingMarks_ = false;
}

std::vector<MarkedRow> PaymentSelection::gridRows() const {
    std::vector<MarkedRow> rows;
    for (int r = 1; r <= Spread1->rowCount(); ++r) {
        MarkedRow row;
        row.nro = numbers_.at(static_cast<size_t>(r - 1));
        row.marked = marks_.contains(r);
        row.unpaid = unpaid_.at(static_cast<size_t>(r - 1));
        row.amount = core::TekstiRahaksi(Spread1->text(kAmountColumn, r));
        row.cashDiscount = core::TekstiRahaksi(Spread1->text(kDiscountColumn, r));
        rows.push_back(row);
    }
    return rows;
}

void PaymentSelection::LaskeValitutMaksut() {
    showSelectAllCaption();
    std::vector<SelectionRow> rows;
    for (const MarkedRow& r : gridRows()) rows.push_back({r.marked, r.amount});
    selected_ = selectedTotal(rows, selectionMode_);
    Panel3D2->setText(formatted(selected_));
    Command1->setEnabled(!selected_.isZero());
}

void PaymentSelection::Btn_Valitse_Click() {
    Spread1->setEditMode(false);
    Spread1->setVisible(false);
    selectionMode_ = true;
    Spread1->setLocked(kAmountColumn, -1, true);
    // Back from typing amounts, the grid shows the marks selected again.
    Spread1->setRowSelection(platform::grid::SpreadGrid::RowSelection::Marks);
    showingMarks_ = true;
    Spread1->clearSelection();
    for (int row : marks_) Spread1->setRowSelected(row, true);
    showingMarks_ = false;
    Spread1->setVisible(true);
    LaskeValitutMaksut();
    Btn_Valitse->setEnabled(false);
    Btn_Kirjaa->setEnabled(true);
}

void PaymentSelection::Btn_ValitseKaikki_Click() {
    // Marks are taken in the selection mode only; a partial payment being
    // typed ends as "Valitse maksettavat" ends it.
    if (!selectionMode_) Btn_Valitse_Click();
    const int rows = static_cast<int>(numbers_.size());
    const bool allMarked = rows > 0 && marks_.size() == rows;
    for (int r = 1; r <= rows; ++r) setMarked(r, !allMarked);
    showSelectAllCaption();
    LaskeValitutMaksut();
}

void PaymentSelection::showSelectAllCaption() {
    const int rows = static_cast<int>(numbers_.size());
    Btn_ValitseKaikki->setText(rows > 0 && marks_.size() == rows
                                   ? QStringLiteral("Poista valinnat")
                                   : QStringLiteral("Valitse ka&ikki"));
}

void PaymentSelection::Btn_Kirjaa_Click() {
    const int row = Spread1->activeRow();
    if (row <= 0) return;
    Spread1->setVisible(false);
    selectionMode_ = false;
    Spread1->setLocked(kAmountColumn, -1, false);
    // Amounts are typed cell by cell: a click selects its cell, not a mark.
    Spread1->setRowSelection(platform::grid::SpreadGrid::RowSelection::None);
    Spread1->setVisible(true);
    LaskeValitutMaksut();
    Spread1->setActiveCell(kAmountColumn, row);
    Btn_Kirjaa->setEnabled(false);
    Command1->setEnabled(false);
    Btn_Valitse->setEnabled(true);
}

void PaymentSelection::closeEvent(QCloseEvent* event) {
    // Closing is never refused; what cannot be stored is reported, a value
    // its box's type refuses as well, and it is left out.
    for (const auto& [index, field] : boundBoxes_)
        if (reg::BoxRule* rule = reg::BoxRule::of(Text1[static_cast<size_t>(index)]))
            rule->refusedOnWrite();
    try {
        storeAccountEdits();
        saveSettings();
        core::TallennaIkkunanSijainti(placementSection(), this);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    event->accept();
}

}  // namespace kx::purchases
