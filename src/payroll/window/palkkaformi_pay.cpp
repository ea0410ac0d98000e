// The pay record of the pay slip: its boxes shown and written, its check
// before writing, the showing of another pay, the employee pick and the
// calculation.

#include "core/files.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "payroll/age.h"
#include "payroll/compute_pay.h"
#include "payroll/income_types.h"
#include "payroll/net_pay.h"
#include "payroll/paid_pays.h"
#include "payroll/pay_math.h"
#include "payroll/payslip/payslip_data.h"
#include "payroll/window/palkkaformi.h"
#include "payroll/withholding.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/frame_press.h"
#include "platform/ui/prompt.h"
#include "register/fields/box_rule.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
namespace ui = platform::ui;
using db::FieldType;
using platform::DataControl;
using platform::Value;

namespace {

bool isNumberType(FieldType t) {
    return t == FieldType::Integer || t == FieldType::Long || t == FieldType::Currency ||
           t == FieldType::Single || t == FieldType::Double;
}

// Dates as the Finnish boxes take them: d.M.yyyy, also with a two-digit year.
QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    for (const QString& f : {u"d.M.yyyy"_s, u"d.M.yy"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f == u"d.M.yy" && d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// A field's value as its box shows it: the sums "#,###,##0.00", other
// numbers as general numbers (a tax card's income limit fits its nine
// characters), dates d.m.yyyy, all in the Finnish forms.
QString showValue(const Value& v, FieldType t, bool sum = false) {
    if (v.isNull()) return {};
    switch (t) {
        case FieldType::Date:
            return v.toDate().toString(u"dd.MM.yyyy"_s);
        case FieldType::Currency:
            return sum ? formatSum(v.toMoney()) : formatRate(v.toMoney());
        case FieldType::Single:
        case FieldType::Double:
            return formatRate(Money::fromReal(v.toDouble()));
        default:
            return v.toText();
    }
}

Money boxMoney(const QLineEdit* e) { return readAmount(e->text()).value_or(Money()); }

int iconStyle(Icon icon) {
    return icon == Icon::Exclamation ? ui::style::Exclamation : ui::style::Information;
}

}  // namespace

std::int64_t Palkkaformi::shownPayId() const {
    return readAmount(Text1[0]->text()).value_or(Money()).toDouble();
}

std::int64_t Palkkaformi::shownEmployeeId() const {
    return readAmount(Text1[1]->text()).value_or(Money()).toDouble();
}

std::int64_t Palkkaformi::payToWrite() {
    if (!firstPay_) return shownPayId();
    const std::int64_t id = addFirstPay(db(), *firstPay_);
    firstPay_.reset();
    // The boxes keep what the user has typed: the record becomes current
    // without being shown again.
    const QString saved = tag;
    tag = u"startup"_s;
    Data2.refresh();
    db::Recordset& rs = Data2.recordset();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.value(u"PalkkaId"_s).toInt() == id) break;
    tag = saved;
    Text1[0]->setText(QString::number(id));
    DataControl::setDataChanged(Text1[0], false);
    return id;
}

// ---- boxes and record ---------------------------------------------------------------

void Palkkaformi::showPay() {
    db::Recordset& rs = Data2.recordset();
    const bool has = rs.isOpen() && !rs.eof() && !rs.bof();
    // A stored pay shown (one another workstation added, found by a
    // refresh) takes the place of the unstored first pay.
    if (has) firstPay_.reset();
    // The unstored first pay shows the start data's values.
    QHash<QString, Value> first;
    if (!has && firstPay_ && rs.isOpen())
        first = {{u"Kuukausi"_s, Value(firstPay_->kuukausi)},
                 {u"Veropaivia"_s, Value(firstPay_->veropaivia)},
                 {u"Tyopaivia"_s, Value(firstPay_->tyopaivia)},
                 {u"Ajalta"_s, Value(firstPay_->ajalta)},
                 {u"Maksupv"_s, Value(firstPay_->maksupv)}};
    for (const Bound& b : bound_) {
        QString text;
        if (has) {
            text = storedText(b.box);
        } else if (first.contains(b.field)) {
            text = DataControl::shownText(
                b.box, showValue(first.value(b.field), rs.field(b.field).type()));
        }
        if (auto* c = qobject_cast<QComboBox*>(b.box)) {
            showInList(c, text);
            DataControl::showFromStart(c->lineEdit());
        } else {
            DataControl::setControlText(b.box, text);
        }
        DataControl::setDataChanged(b.box, false);
        if (reg::BoxRule* rule = reg::BoxRule::of(b.box)) rule->shown();
    }
    Text1[6]->setText(has               ? QString::number(rs.absolutePosition() + 1)
                      : first.isEmpty() ? QString()
                                        : u"1"_s);
}

QString Palkkaformi::storedText(const QWidget* box) {
    db::Recordset& rs = Data2.recordset();
    if (firstPay_ || !rs.isOpen() || rs.eof() || rs.bof()) return {};
    for (const Bound& b : bound_) {
        if (b.box != box) continue;
        const db::Field f = rs.field(b.field);
        const bool sum = std::find(Text2.begin(), Text2.end(), b.box) != Text2.end();
        return DataControl::shownText(
            b.box, b.box == Text2[20] ? f.value().toText() : showValue(f.value(), f.type(), sum));
    }
    return {};
}

void Palkkaformi::showInList(QComboBox* box, const QString& text) {
    // The box's current entry is the one its text names: an editable list
    // whose entry and text differ picks the entry again when it is left, and
    // a Tab through the name box copied the employee's data into the pay
    // (an empty tax start date over the pay's own) for the next write.
    const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(text.isEmpty() ? -1 : at);
    box->setEditText(text);
}

void Palkkaformi::watchTypedBoxes() {
    const QList<std::pair<QLineEdit*, QString>> dates{
        {Text1[13], u"Verolask.alk.pv"_s}, {Text3[0], u"Maksupv"_s},
        {Text3[7], u"Palkanmaksukausi"_s}, {Text3[8], u"Maksukausi pv2"_s},
        {Text3[5], u"Ansaintakausi"_s},    {Text3[6], u"Ansaintakausi pv2"_s},
        {Text3[9], u"TP Maksupv"_s}};
    for (const auto& [box, title] : dates)
        reg::BoxRule::watch(box, u"P"_s, title, [this, box = box] { return storedText(box); });
    // An account that is none would stop the whole salary file at the bank.
    reg::BoxRule::watch(Text1[2], u"T"_s, u"Pankkitilin numero"_s,
                        [this] { return storedText(Text1[2]); });
}

bool Palkkaformi::refuseUnknownName() {
    QComboBox* name = Combo1[0];
    if (!DataControl::dataChanged(name)) return false;
    const QString typed = name->currentText().trimmed();
    if (typed.isEmpty()) return false;
    // The whole name typed picks the employee as the list does.
    const int listed = name->findText(typed, Qt::MatchFixedString);
    if (listed >= 0) {
        if (name->currentIndex() != listed) {
            name->setCurrentIndex(listed);
            Combo1_Click(0);
        }
        return false;
    }
    // A pay of nobody cannot be calculated, and writing it would leave a
    // pay without an employee behind.
    ui::MsgBox(u"Palkansaajaa '"_s + typed +
                   u"' ei löydy palkansaajista (kohta 'Nimi'). Valitse palkansaaja listasta tai "
                   "lisää hänet kohdassa 'Perustiedot' / 'Palkansaajat'."_s,
               ui::style::Exclamation);
    db::Recordset& rs = Data2.recordset();
    const bool stored = rs.isOpen() && !rs.eof() && !rs.bof() && !firstPay_;
    name->setCurrentIndex(-1);
    name->setEditText(stored ? rs.value(u"Nimi"_s).toText() : QString());
    DataControl::setDataChanged(name, false);
    return true;
}

bool Palkkaformi::checkBoxes() {
    db::Recordset& rs = Data2.recordset();
    // The unstored first pay's boxes are checked as a stored pay's are.
    if (!rs.isOpen() || (rs.eof() && !firstPay_)) return true;
    // A typed box not left yet gets its type's check here, as leaving it
    // would; a date's is the record's own below.
    reg::BoxRule* account = reg::BoxRule::of(Text1[2]);
    if (DataControl::dataChanged(Text1[2]) && account && account->refusedOnWrite()) return false;
    for (const Bound& b : bound_) {
        auto* e = qobject_cast<QLineEdit*>(b.box);
        auto* c = qobject_cast<QComboBox*>(b.box);
        if (!DataControl::dataChanged(b.box)) continue;
        if ((e && e->isReadOnly()) || (c && !c->isEnabled())) continue;
        const FieldType t = rs.field(b.field).type();
        const QString text = DataControl::controlText(b.box).trimmed();
        if (isNumberType(t)) {
            if (text.isEmpty()) {
                DataControl::setControlText(b.box, u"0"_s);
                continue;
            }
            if (!readAmount(text)) {
                ui::MsgBox(u"Numerotieto on virheellinen."_s, ui::style::Exclamation);
                b.box->setFocus();
                return false;
            }
        } else if (t == FieldType::Date && !text.isEmpty() && !parseDate(text).isValid()) {
            ui::MsgBox(u"Päivämäärä on virheellinen."_s, ui::style::Exclamation);
            b.box->setFocus();
            return false;
        } else if (reg::BoxRule* rule = reg::BoxRule::of(b.box); rule && e) {
            // A date typed and not left yet (the close button clicked in the
            // box) is taken by its rule here, as leaving the box takes it;
            // the write skipped it untaken, and the date was lost unasked.
            if (rule->refusedOnWrite()) return false;
        }
    }
    return true;
}

void Palkkaformi::writeBoxes(bool sumsToo) {
    if (firstPay_) {
        const bool changed = std::any_of(bound_.begin(), bound_.end(), [](const Bound& b) {
            return b.field != u"PalkkaId" && DataControl::dataChanged(b.box);
        });
        if (!changed) return;
        payToWrite();
    }
    db::Recordset& rs = Data2.recordset();
    const std::int64_t id = shownPayId();
    if (!rs.isOpen() || rs.eof() || id <= 0) return;
    QStringList sets;
    QList<Value> values;
    std::vector<QWidget*> written;
    for (const Bound& b : bound_) {
        if (b.field == u"PalkkaId" || !DataControl::dataChanged(b.box)) continue;
        if (!sumsToo && std::find(Text2.begin(), Text2.end(), b.box) != Text2.end()) continue;
        // A write without the check (the window losing the focus) never
        // writes what the box's type has not taken: the box keeps it, with
        // its changed mark, for the check of the next write.
        if (const reg::BoxRule* rule = reg::BoxRule::of(b.box); rule && !rule->takenAsIs())
            continue;
        const FieldType t = rs.field(b.field).type();
        const QString text = DataControl::controlText(b.box).trimmed();
        // Nor is a date that is none written as an empty one.
        if (t == FieldType::Date && !text.isEmpty() && !parseDate(text).isValid()) continue;
        Value v;
        if (isNumberType(t)) {
            const Money m = readAmount(text).value_or(Money());
            v = t == FieldType::Currency ? Value(m)
                : (t == FieldType::Integer || t == FieldType::Long)
                    ? Value(std::int64_t(m.toDouble()))
                    : Value(m.toDouble());
        } else if (t == FieldType::Date) {
            const QDate d = parseDate(text);
            if (d.isValid()) v = Value(d);
        } else {
            v = Value(DataControl::controlText(b.box));
        }
        sets << u"["_s + b.field + u"] = ?"_s;
        values.push_back(v);
        written.push_back(b.box);
    }
    if (sets.isEmpty()) return;
    if (!mayChangePaidPay()) {
        // The pay stays as it was paid: the boxes show it again.
        showPay();
        return;
    }
    values.push_back(Value(id));
    db::WriteTransaction transaction(db());
    db().execute(u"UPDATE Palkat SET "_s + sets.join(u", "_s) + u" WHERE PalkkaId = ?"_s, values);
    transaction.commit();
    for (QWidget* w : written) DataControl::setDataChanged(w, false);
}

void Palkkaformi::reloadPay(std::int64_t palkkaId, bool showRows) {
    const QString saved = tag;
    tag = u"startup"_s;
    Data2.refresh();
    Data2.find(
        [palkkaId](const db::Recordset& r) { return r.value(u"PalkkaId"_s).toInt() == palkkaId; },
        DataControl::FindFrom::First);
    tag = saved;
    // The calculation shows its stored results; the grid keeps its rows.
    if (showRows)
        Data2_Reposition();
    else
        showPay();
}

// ---- the record events ------------------------------------------------------------------

void Palkkaformi::Data2_Validate(int& action) {
    // A row edit whose question waits for a press's release is settled
    // before the pay is checked or left.
    finishFramePressEdit();
    data2Tag.clear();
    if (Grid1->isEditing()) {
        Grid1->setFocus();
        action = 0;
        data2Tag = u"GridEdit"_s;
        return;
    }
    // A step that keeps failing is tried once more and then given up, with
    // its message; the pay is not written then.
    // The refused name is put back, so nothing typed is left unwritten;
    // the step that asked for the write is not taken.
    if (tag != u"startup" && refuseUnknownName()) {
        action = 0;
        data2Tag = u"Nimi"_s;
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            if (tag != u"startup" && !checkBoxes()) {
                action = 0;
                data2Tag = u"Virhe"_s;
                return;
            }
            PaivitaRiviNumerot();
            gridTag.clear();
            // Leaving the pay writes it; a save or a calculation writes it
            // itself after the check.
            if (action != 0 && action != DataControl::Update && tag != u"startup") writeBoxes();
            return;
        } catch (const platform::Error& e) {
            data2Tag = u"Virhe"_s;
            gridTag.clear();
            if (attempt >= 2) {
                ui::MsgBox(e.text(), ui::style::Exclamation);
                action = 0;
                return;
            }
        }
    }
}

void Palkkaformi::Data2_Reposition() {
    showPay();
    if (paidConsent_ && *paidConsent_ != shownPayId()) paidConsent_.reset();
    // Left for another pay, the pay "uusi" added was written as any pay is.
    if (addedPay_ && *addedPay_ != shownPayId()) addedPay_.reset();
    if (tag != u"startup") {
        db::Recordset& rs = Data2.recordset();
        const qint64 position = rs.isOpen() ? rs.absolutePosition() : -1;
        Text4->setText(QString::number(firstPay_ ? 1 : position + 1));
        const std::int64_t henkilo = shownEmployeeId();
        if (henkilo > 0) {
            db::Recordset emp =
                db().openRecordset(u"SELECT Nimi FROM Palkansaajat WHERE HenkiloId = ?"_s,
                                   db::RecordsetType::Snapshot, {Value(henkilo)});
            const QString payName = Combo1[0]->currentText();
            if (emp.eof()) {
                ui::MsgBox(u"Palkansaajan "_s + payName +
                               u" tietoa ei löydy tietokannasta. Lisää tieto tarvittaessa "
                               "tietokantaan ja valitse palkansaaja listasta kohdassa 'Nimi'"_s,
                           ui::style::Information);
            } else if (emp.value(0).isNull()) {
                if (ui::MsgBox(u"Palkansaajatieto puuttuu."_s,
                               ui::style::OkCancel | ui::style::Exclamation) == ui::answer::Ok) {
                    Combo1[0]->setEditText(QString());
                    DataControl::setDataChanged(Combo1[0], true);
                }
            } else if (!payName.isEmpty()) {
                const QString registered = emp.value(0).toText();
                if (core::SiistiTeksti(payName.toLower()) !=
                        core::SiistiTeksti(registered.toLower()) &&
                    ui::MsgBox(
                        u"Palkansaajan nimi on vaihtunut.\r\nEntinen nimi: "_s + payName +
                            u"\r\nUusi nimi: "_s + registered +
                            u"\r\n\r\nPalkkaan laskennan yhteydessä merkitty nimi korjataan."_s,
                        ui::style::OkCancel | ui::style::Exclamation) == ui::answer::Ok) {
                    Combo1[0]->setEditText(registered);
                    DataControl::setDataChanged(Combo1[0], true);
                }
            }
            Data4.find(
                [henkilo](const db::Recordset& r) {
                    return r.value(u"HenkiloId"_s).toInt() == henkilo;
                },
                DataControl::FindFrom::First);
        }
        NaytaErittelyrivit();
        if (lblLukitus->text() == u"Lukitus") {
            const bool last = rs.isOpen() && position + 1 == rs.recordCount();
            ForminLukitus(last);
            button(u"lukitse"_s)->setChecked(!last);
        }
        Grid1->setActiveCell(4, 1);
        showStoredPeriodSums();
        MuotoileNumerot();
    }
    tilarivi->clear();
}

// The employee's stored pays of the shown pay's tax period, this one
// included, under a caption that names the period; a pay of a method that
// is not cumulative counts alone. The limit and the tax parts belong to a
// calculation and stay empty until the pay is calculated, and a pay
// without a payment date has no period, so nothing of another pay stays on
// screen.
void Palkkaformi::showStoredPeriodSums() {
    const PayInput pay = gatherPay();
    const std::optional<TaxPeriod> period = taxPeriodOf(pay);
    for (QLineEdit* box : TextVerolaskenta) box->clear();
    if (!period) {
        Frame5->setTitle(taxPeriodCaption());
        return;
    }
    QString sql =
        u"SELECT SUM(Verollinen), SUM(VahEnnenEnnPid), SUM(Ennakonpidatys), SUM(Veropaivia) FROM "
        "Palkat WHERE HenkiloId = ? AND Maksupv >= ? AND Maksupv <= ?"_s;
    QList<Value> values{Value(pay.henkiloId), Value(period->from), Value(period->to)};
    if (!isCumulativeMethod(pay.veromuoto)) {
        sql += u" AND PalkkaId = ?"_s;
        values << Value(pay.palkkaId);
    }
    db::Recordset rs = db().openRecordset(sql, db::RecordsetType::Snapshot, values);
    TextVerolaskenta[0]->setText(formatSum(rs.value(0).toMoney()));
    TextVerolaskenta[1]->setText(formatSum(rs.value(1).toMoney()));
    TextVerolaskenta[2]->setText(formatSum(rs.value(2).toMoney()));
    TextVerolaskenta[3]->setText(QString::number(rs.value(3).toInt()));
    Frame5->setTitle(taxPeriodCaption(*period, Text3[0]->text()));
}

void Palkkaformi::showTaxBasis(const TaxBasis& b) {
    TextVerolaskenta[0]->setText(formatSum(b.verotettava));
    TextVerolaskenta[1]->setText(formatSum(b.vahEEPid));
    TextVerolaskenta[2]->setText(formatSum(b.vero));
    TextVerolaskenta[3]->setText(QString::number(b.veropv));
    TextVerolaskenta[4]->setText(formatSum(b.tuloraja));
    TextVerolaskenta[5]->setText(formatSum(b.perusosa));
    TextVerolaskenta[6]->setText(formatSum(b.lisaosa));
    if (!b.caption.isEmpty()) Frame5->setTitle(b.caption);
}

// ---- the calculation -----------------------------------------------------------------------

PayInput Palkkaformi::gatherPay() const {
    PayInput in;
    in.palkkaId = shownPayId();
    in.henkiloId = shownEmployeeId();
    in.maksupv = parseDate(Text3[0]->text());
    in.kuukausi = int(boxMoney(Text3[1]).toDouble());
    in.veropaivia = int(boxMoney(Text3[2]).toDouble());
    in.veromuoto = Combo1[2]->currentText();
    in.elmPerinta = Combo1[4]->currentText();
    in.suorituslaji = Combo1[5]->currentText();
    in.tulolajiKoodi = Combo1[6]->currentText();
    in.vakPoikkeus = Text1[10]->text();
    in.sotuMaksuPros = boxMoney(Text1[7]);
    in.verolaskAlkPv = parseDate(Text1[13]->text());
    if (!in.verolaskAlkPv.isValid() && in.maksupv.isValid()) {
        std::vector<PayMessage> quiet;
        in.verolaskAlkPv =
            taxStartFromMonth(in.maksupv, Combo1[3]->currentText(), quiet).value_or(QDate());
    }
    in.perusprosentti = boxMoney(Text1[3]);
    in.lisaprosentti = boxMoney(Text1[4]);
    in.tuloraja = boxMoney(Text1[5]);
    in.lisaelakepros = boxMoney(Text1[9]);
    in.lisaelakeTapros = boxMoney(Text1[8]);
    for (int r = 1; r <= Grid1->lastDataRow(); ++r) {
        if (Grid1->text(4, r).trimmed().isEmpty()) continue;
        in.rows.push_back({Grid1->text(4, r).trimmed(), Grid1->text(6, r), Grid1->text(11, r),
                           !Grid1->isRowVisible(r)});
    }
    return in;
}

bool Palkkaformi::paidQuestionDue() {
    const std::int64_t id = shownPayId();
    if (id <= 0 || firstPay_ || paidConsent_ == id) return false;
    return paidPay(db(), id).paidOrReported();
}

bool Palkkaformi::mayChangePaidPay() {
    if (!paidQuestionDue()) return true;
    const std::int64_t id = shownPayId();
    const PaidPay paid = paidPay(db(), id);
    if (ui::MsgBox(paidPayQuestion(paid),
                   ui::style::YesNo | ui::style::Exclamation | ui::style::DefaultButton2,
                   QString::fromUtf8(kPaidPayTitle)) != ui::answer::Yes)
        return false;
    paidConsent_ = id;
    return true;
}

void Palkkaformi::LaskePalkat() {
    calculationStored_ = false;
    int action = DataControl::Update;
    Data2_Validate(action);
    if (data2Tag == u"Virhe" || data2Tag == u"GridEdit" || data2Tag == u"Nimi") return;
    if (!mayChangePaidPay()) return;
    payToWrite();
    const PayInput in = gatherPay();
    PayResult r;
    try {
        // The calculation's write and the other edited boxes of the pay go
        // in together, or not at all.
        db::WriteTransaction transaction(db());
        r = computePay(db(), in);
        if (r.stored) {
            for (QWidget* w : {static_cast<QWidget*>(Text1[7]), static_cast<QWidget*>(Text1[10]),
                               static_cast<QWidget*>(Combo1[6])})
                DataControl::setDataChanged(w, false);
            writeBoxes(false);
            transaction.commit();
            calculationStored_ = true;
        }
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Exclamation, u"Palkkojen laskenta"_s);
        return;
    }
    for (const PayMessage& m : r.messages) ui::MsgBox(m.text, iconStyle(m.icon), m.title);
    if (r.stored && r.noTaxCard)
        ui::MsgBox(noTaxCardMessage({Combo1[0]->currentText().trimmed()}), ui::style::Exclamation,
                   QString::fromUtf8(kNoTaxCardTitle));
    lastAge_ = r.age;
    kelaPaivarahaSumma_ = r.kelaPaivarahaSumma;
    if (!r.stored) {
        if (!r.status.isEmpty()) tilarivi->setText(r.status);
        return;
    }
    const QString saved = tag;
    reloadPay(r.palkkaId, false);
    tag = saved;
    showTaxBasis(r.basis);
    if (!r.status.isEmpty()) tilarivi->setText(r.status);
    MuotoileNumerot();
    // What the change means for a pay already paid or reported.
    if (paidConsent_ == r.palkkaId)
        ui::MsgBox(paidPayChangedMessage(paidPay(db(), r.palkkaId), r.sums[sum::Maksetaan]),
                   ui::style::Information, QString::fromUtf8(kPaidPayTitle));
}

void Palkkaformi::LaskeMaksettava() {
    const ShownSums shown{Text2[0]->text(),  Text2[4]->text(),  Text2[5]->text(), Text2[6]->text(),
                          Text2[7]->text(),  Text2[8]->text(),  Text2[9]->text(), Text2[13]->text(),
                          Text2[10]->text(), Text2[11]->text(), Text2[20]->text()};
    // A net pay that reads as shown already changes nothing.
    if (const std::optional<Money> net = netPayFromShown(shown);
        net && formatSum(*net) != Text2[12]->text()) {
        Text2[12]->setText(formatSum(*net));
        DataControl::setDataChanged(Text2[12], true);
    }
}

// ---- the employee boxes --------------------------------------------------------------------

void Palkkaformi::TaytaComboPalkans() {
    Combo1[0]->clear();
    db::Recordset& rs = Data4.recordset();
    if (!rs.isOpen() || (rs.eof() && rs.bof())) return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        Combo1[0]->addItem(rs.value(u"Nimi"_s).toText(),
                           QVariant(qint64(rs.value(u"HenkiloId"_s).toInt())));
    Combo1[0]->setCurrentIndex(-1);
}

void Palkkaformi::ageRule(const QString& sotu) {
    const QDate paid = parseDate(Text3[0]->text());
    std::vector<PayMessage> messages;
    const int key = paid.isValid() ? paid.year() * 100 + paid.month() : 0;
    const int age = IkaMaksupaivana(sotu, key, paid.isValid(), messages, false);
    for (const PayMessage& m : messages) ui::MsgBox(m.text, iconStyle(m.icon), m.title);
    lastAge_ = age;
    if (age < 16 || age > 67) {
        Text1[7]->setText(u"0"_s);
        DataControl::setDataChanged(Text1[7], true);
    }
}

void Palkkaformi::Combo1_Click(int index) {
    auto set = [](QWidget* w, const QString& text) {
        if (auto* c = qobject_cast<QComboBox*>(w))
            showInList(c, text);
        else
            DataControl::setControlText(w, DataControl::shownText(w, text));
        DataControl::setDataChanged(w, true);
    };
    db::Recordset company = db().openRecordset(u"SELECT SotuMaksuPros FROM Yhtio ORDER BY ID"_s,
                                               db::RecordsetType::Snapshot);
    const QString companyRate =
        company.eof() ? QString() : showValue(company.value(0), FieldType::Double);
    if (index == 2) {
        set(Text1[7], Combo1[2]->currentText().contains(u"EI SOTU"_s) ? u"0"_s : companyRate);
        db::Recordset emp =
            db().openRecordset(u"SELECT Sotu FROM Palkansaajat WHERE HenkiloId = ?"_s,
                               db::RecordsetType::Snapshot, {Value(shownEmployeeId())});
        ageRule(emp.eof() ? QString() : emp.value(0).toText());
        return;
    }
    if (index != 0 || Combo1[0]->currentIndex() < 0) return;
    const std::int64_t henkilo = Combo1[0]->currentData().toLongLong();
    // The employee is read afresh: one removed since the list was filled
    // must not leave another employee's data in the pay.
    db::Recordset emp = db().openRecordset(u"SELECT * FROM Palkansaajat WHERE HenkiloId = ?"_s,
                                           db::RecordsetType::Snapshot, {Value(henkilo)});
    if (emp.eof()) {
        ui::MsgBox(u"Palkansaajaa "_s + Combo1[0]->currentText() +
                       u" ei enää löydy palkansaajien tiedoista. Palkkaan ei kopioitu tietoja."_s,
                   ui::style::Exclamation);
        return;
    }
    Data4.find(
        [henkilo](const db::Recordset& r) { return r.value(u"HenkiloId"_s).toInt() == henkilo; },
        DataControl::FindFrom::First);
    set(Text1[1], QString::number(henkilo));
    DataControl::setDataChanged(Combo1[0], true);
    auto field = [&emp](const QString& name) {
        const db::Field f = emp.field(name);
        return showValue(f.value(), f.type());
    };
    set(Combo1[1], field(u"Pankkiryhma"_s));
    set(Text1[2], field(u"Pankkitili"_s));
    set(Text1[3], field(u"Perusprosentti"_s));
    set(Text1[4], field(u"Lisaprosentti"_s));
    set(Text1[5], field(u"Tuloraja"_s));
    set(Combo1[2], field(u"Veromuoto"_s));
    set(Combo1[5], field(u"Suorituslaji"_s));
    set(Combo1[3], field(u"VerolaskAlkKk"_s));
    set(Text1[13], field(u"VerolaskAlkPv"_s));
    set(Combo1[4], field(u"Elmperinta"_s));
    set(Text1[9], field(u"Lisaelakepros"_s));
    set(Text1[8], field(u"Lisaelake_tapros"_s));
    for (QLineEdit* e : {Text1[9], Text1[8]})
        if (!readAmount(e->text()) || e->text().trimmed().isEmpty()) set(e, u"0"_s);
    set(Text1[7], emp.value(u"Veromuoto"_s).toText().contains(u"EI SOTU"_s) ? u"0"_s : companyRate);
    db::Recordset& start = Data3.recordset();
    if (start.isOpen() && !start.eof() && !start.bof() && mayMoveToStartBatch(start)) {
        auto startField = [&start](const QString& name) {
            const db::Field f = start.field(name);
            if (f.value().isNull() &&
                (f.type() == FieldType::Integer || f.type() == FieldType::Long))
                return u"0"_s;
            return showValue(f.value(), f.type());
        };
        const QList<std::pair<QLineEdit*, QString>> copies{
            {Text3[0], u"Maksupv"_s},    {Text3[1], u"Kuukausi"_s},  {Text3[2], u"Veropaivia"_s},
            {Text3[3], u"Tyopaivia"_s},  {Text3[4], u"Ajalta"_s},    {Text3[5], u"Ajalta_pv1"_s},
            {Text3[6], u"Ajalta_pv2"_s}, {Text3[7], u"Kausi_pv1"_s}, {Text3[8], u"Kausi_pv2"_s}};
        for (const auto& [box, name] : copies) set(box, startField(name));
    }
    ageRule(emp.value(u"Sotu"_s).toText());
}

// Picking the employee again copies the employee's data into the pay; the
// start data's batch and days only with the user's consent when the pay
// already stands in another batch or on another day, since a pay moved in
// silence would leave its own batch's files and reports short.
bool Palkkaformi::mayMoveToStartBatch(db::Recordset& start) {
    const QDate payDate = parseDate(Text3[0]->text().trimmed());
    const QString batch = Text3[1]->text().trimmed();
    if (!payDate.isValid() || batch.isEmpty()) return true;
    const Value startDate = start.value(u"Maksupv"_s);
    const QDate startDay = startDate.isNull() ? QDate() : startDate.toDate();
    const Value startBatchValue = start.value(u"Kuukausi"_s);
    const QString startBatch =
        startBatchValue.isNull() ? QString() : QString::number(startBatchValue.toInt());
    const std::optional<Money> shownBatch = readAmount(batch);
    const bool sameBatch =
        shownBatch && QString::number(std::int64_t(shownBatch->toDouble())) == startBatch;
    if (startDay == payDate && sameBatch) return true;
    const QString format = core::GetShortDateFormat();
    return ui::MsgBox(u"Palkka on maksuerässä "_s + batch + u", maksupäivä "_s +
                          payDate.toString(format) +
                          u". Palkanmaksun aloitustiedoissa on maksuerä "_s + startBatch +
                          u", maksupäivä "_s + startDay.toString(format) +
                          u".\n\nSiirretäänkö palkka aloitustietojen maksuerään ja "
                          "maksupäivälle? Jos vastaat 'Ei', palkkaan kopioidaan vain "
                          "palkansaajan tiedot ja palkka pysyy entisessä maksuerässä."_s,
                      ui::style::YesNo | ui::style::Question | ui::style::DefaultButton2,
                      u"Palkansaajan valinta"_s) == ui::answer::Yes;
}

bool Palkkaformi::Combo1_DropDown() {
    if (button(u"lukitse"_s)->isChecked()) {
        ui::MsgBox(
            u"Palkansaajaa ei voi vaihtaa, koska palkka on lukittu.\n\nJos haluat aloittaa "
            "uuden palkan laskennan, niin paina ensin 'Uusi' -painiketta."_s,
            ui::style::Exclamation);
        nameLocked_ = true;
        return false;
    }
    if (Grid1_HiddenRowCnt() >= Grid1->lastDataRow()) return !nameLocked_;
    if (!nameLocked_) return true;
    const QString gap = u"\n\n"_s;
    const bool yes =
        ui::MsgBox(
            u"Olet vaihtamassa palkansaajaa, vaikka palkka on jo tallennettu."_s + gap +
                u"Jos haluat vaihtaa palkansaajan, niin vastaa 'Kyllä' ja valitse uusi "
                "palkansaaja sen jälkeen samasta listasta."_s +
                gap +
                u"Jos haluat laskea verot uudelleen, niin paina lisäksi 'Laske' -painiketta."_s +
                gap +
                u"Jos haluat aloittaa uuden palkan laskennan, niin valitse 'Ei' ja paina sen "
                "jälkeen 'Uusi' -painiketta."_s +
                gap + u"Haluatko vaihtaa palkansaajan?"_s,
            ui::style::YesNo | ui::style::Question | ui::style::DefaultButton2,
            u"Palkansaajan vaihto"_s) == ui::answer::Yes;
    nameLocked_ = !yes;
    Combo1[0]->lineEdit()->setReadOnly(nameLocked_);
    return yes;
}

void Palkkaformi::Combo1_LostFocus(int index) {
    if (index == 0 && refuseUnknownName()) {
        // Told at the box, the name is typed again there.
        QTimer::singleShot(0, Combo1[0], [box = QPointer<QComboBox>(Combo1[0])] {
            if (box && box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    QComboBox* c = Combo1[index];
    const int keep[] = {50, 20, 20, 0, 16, 50, -1};
    if (index == 3) {
        c->setEditText(QString::number(core::leadingNumber(c->currentText())));
    } else if (keep[index] > 0 && c->currentText().size() > keep[index]) {
        c->setEditText(c->currentText().left(keep[index]));
    }
}

void Palkkaformi::Combo1_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers) {
    if (index != 1 || !(modifiers & Qt::ControlModifier) ||
        (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    // Only the bank-group text of the working folder is edited; while the
    // list comes from the code table there is no file to open.
    if (Combo1[1]->property("tag").toString() != u"pankit.txt") return;
    runtime::EditoriTiedosto = settingsText(u"pankit.txt"_s);
    runtime::EditoriOtsikko.clear();
    runtime::EditoriTila = 0;
    auto* editor = new runtime::frmEditor(this);
    editor->setWindowTitle(u"pankit.txt"_s);
    editor->setMaxLength(8192);
    editor->exec();
    if (editor->tag() == runtime::frmEditor::ChangedTag &&
        core::TiedostoOlemassa(settingsText(u"pankit.txt"_s))) {
        const QString current = Combo1[1]->currentText();
        fillList(Combo1[1], u"pankit.txt"_s);
        int at = -1;
        for (int i = 0; i < Combo1[1]->count(); ++i)
            if (Combo1[1]->itemText(i) == current) at = i;
        Combo1[1]->setCurrentIndex(at >= 0 ? at : 0);
    }
    delete editor;
}

bool Palkkaformi::eventFilter(QObject* watched, QEvent* event) {
    // The press on the frame that ended a paid pay's row edit is released:
    // a close it made has asked by now, else the question comes.
    if (framePressEdit_ && watched == framePressEdit_->frame &&
        event->type() == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, [this] { finishFramePressEdit(); });
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        QComboBox* c = Combo1[i];
        if (!c || (watched != c && watched != c->lineEdit())) continue;
        if (event->type() == QEvent::FocusIn && watched == c) {
            c->setProperty("enteredText", c->currentText());
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Esc gives back what the box held when it was entered, as in
            // every other box.
            if (k->key() == Qt::Key_Escape && !c->lineEdit()->isReadOnly() &&
                c->property("enteredText").isValid()) {
                const QString entered = c->property("enteredText").toString();
                showInList(c, entered);
                if (entered == storedText(c)) DataControl::setDataChanged(c, false);
                return true;
            }
            if ((k->modifiers() & Qt::ControlModifier) &&
                (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown)) {
                Form_KeyDown(k->key(), k->modifiers());
                return true;
            }
            Combo1_KeyDown(i, k->key(), k->modifiers());
            if (i == 0 && nameLocked_ && k->key() != Qt::Key_Tab) return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The list forwards its focus to its editor past the filters:
            // the list's own focus-out is the box being left. A message or
            // the list's popup taking the focus leaves nothing.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !platform::ui::focusGoneToOwnFrame(c))
                Combo1_LostFocus(i);
        } else if (i == 0 && event->type() == QEvent::MouseButtonPress && watched == c) {
            if (!Combo1_DropDown()) return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        auto* k = static_cast<QKeyEvent*>(event);
        // Esc puts back the text the box had when it was entered (a typed
        // box's rule does so itself).
        if (e && k->key() == Qt::Key_Escape && !reg::BoxRule::of(e) && !e->isReadOnly() &&
            e->property("enteredText").isValid()) {
            e->setText(e->property("enteredText").toString());
            return true;
        }
        // The boxes' tags say which characters they take; a key with Ctrl
        // or Alt is a command (Ctrl+F finds), whatever text the keyboard
        // gives it.
        const QString text = k->text();
        const bool command = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (e && !command && text.size() == 1 &&
            !payslip::keyAccepted(e->property("tag").toString(), text[0]))
            return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched)) {
            ValitseTeksti(e);
            e->setProperty("enteredText", e->text());
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A sum keeps its decimal comma; a rewrite that changes the text
        // counts as a change. A box only passed through, or left for a
        // dialog, shows what it showed and changes nothing: a paid pay would
        // otherwise be asked about as changed.
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e && !e->isReadOnly() && std::find(Text2.begin(), Text2.end(), e) != Text2.end()) {
            if (const auto sum = payslip::sumFromText(e->text())) e->setText(formatSum(*sum));
            if (e->text() != e->property("enteredText").toString())
                DataControl::setDataChanged(e, true);
        }
    }
    if (event->type() == QEvent::FocusOut) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        if (e && DataControl::dataChanged(e)) {
            if (e == Text1[2]) {
                // An account its check has taken shows, and goes with the
                // pay, in the form every window shows it in; the salary
                // files take it without blanks.
                const reg::BoxRule* rule = reg::BoxRule::of(e);
                if (rule && rule->takenAsIs() && DataControl::shownText(e, e->text()) != e->text())
                    e->setText(DataControl::shownText(e, e->text()));
            } else if (e == Text1[7]) {
                // The shown pay's own received daily allowances, not those
                // of the pay calculated last.
                Text2[15]->setText(formatSum(payslip::socialSecurityReduction(
                    boxMoney(Text1[7]), payslip::receivedDailyAllowance(db(), shownPayId()))));
                DataControl::setDataChanged(Text2[15], true);
            } else if (e == Text2[4] || e == Text2[5] || e == Text2[9] || e == Text2[10] ||
                       e == Text2[13]) {
                LaskeMaksettava();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString Palkkaformi::haeTulolaji(const QString& code) const { return payroll::haeTulolaji(code); }

}  // namespace kx::payroll
