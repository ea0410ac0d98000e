// The voucher window's set-up: the edition's names and texts, the user's
// settings, the grid layout, the period, the pick lists, the VAT accounts
// and the first voucher.

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/journal/Kirjaus.h"
#include "core/context.h"
#include "core/company.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/translation.h"
#include "dispatch/handover.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "runtime/window_translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace {

// In the Finnish edition these two captions fill listTag_ and listTip_. Form_Load exchanges the
// two values when the list is narrowed to the accounts in use, so they have to stay an opposite
// pair.
const QString kAllAccounts = u"Näytä kaikki tilit hakulistassa"_s;
const QString kAccountsInUse = u"Näytä vain käytössä olevat tilit hakulistassa"_s;

// With no settings file the answer is an empty string, which equals neither "0" nor "1", so the
// comparisons in Form_Load fall to their defaults.
QString setting(const JournalNames& n, const QString& key) {
    QString file = core::IkkunaTiedosto;
    QString section = n.section;
    if (file.isEmpty()) return {};
    return core::LueAsetus(file, section, key);
}

QString shortDate(const QDate& d) {
    return core::userLocale().toString(d, core::GetShortDateFormat());
}

}  // namespace

// Returns false only when the database does not open. A database error after that goes to the
// error handler and the window still opens with whatever had been filled by then. The order
// matters: the layout comes before the column check marks, and the period and the chart names come
// before the first voucher.
bool Kirjaus::Form_Load() {
    english_ = core::englishEdition();
    names = &journalNames(english_);
    const JournalNames& n = *names;
    VanhaTili.clear();
    VanhaDebet = Money();
    VanhaKredit = Money();
    OletusLeveydet = defaultWidths(*Spread1);
    core::LueIkkunanSijainti(n.section, this);
    MnuCopyText->setChecked(setting(n, u"CopyRowText"_s) == u"1"_s);
    MnuCopyName->setChecked(!MnuCopyText->isChecked());
    listTag_ = english_ ? u"Show all accounts in the list"_s : kAllAccounts;
    listTip_ = english_ ? u"Show only the accounts in use in the list"_s : kAccountsInUse;
    tbList->setChecked(false);
    MnuShowAllAccounts->setChecked(true);
    // Only a stored "0" narrows the list. A missing setting reads as empty and keeps all accounts.
    // The swap must come before the tooltip is set below.
    if (setting(n, u"AllAccountsInList"_s) == u"0"_s) {
        MnuShowAllAccounts->setChecked(false);
        std::swap(listTag_, listTip_);
        tbList->setChecked(true);
    }
    tbList->setToolTip(listTip_);

    // A layout that fails to apply only marks tag_; loading goes on.
    if (!applyVoucherLayout(*Spread1, core::TyoPolku(n.layoutFile), english_, OletusLeveydet))
        tag_ = u"Virhe"_s;
    setEditionTexts();
    // A column counts as shown when its width is above zero, so these four checks are read after
    // the layout has set the widths.
    MNaytaKustP->setChecked(Spread1->columnWidthChars(VcCostCentre) > 0);
    MNaytaKustL->setChecked(Spread1->columnWidthChars(VcCostType) > 0);
    MNaytaProjekti->setChecked(Spread1->columnWidthChars(VcProject) > 0);
    MNaytaTilitys->setChecked(Spread1->columnWidthChars(VcCode) > 0);

    if (!core::AvaaTietokanta(KirjausKanta)) {
        dispatch::LatausKeskeytetty = true;
        return false;
    }
    // The first error skips the rest of the block, so later steps may rely on earlier ones:
    // TilitHakulistaan sets TulosTili, and showFirstVoucher needs both period and chart_.
    try {
        period = readAccountingPeriod(KirjausKanta, n);
        readChartNames();
        TilitHakulistaan();
        vat = findVatAccounts(KirjausKanta, english_);
        if (english_) {
            fillTableList(List1[1], u"Select dep_no,name From departments ORDER BY dep_no ASC"_s,
                          u"dep_no"_s, u"name"_s);
        } else {
            fillTableList(List1[1], u"Select * From Kustannuspaikat ORDER BY [K-paikka]"_s,
                          u"K-paikka"_s, u"Nimi"_s);
            fillTableList(List1[2], u"Select * From Projektit ORDER BY Projekti"_s,
                          u"Projekti"_s, u"Nimi"_s);
        }
        List1[3]->clear();
        List1[3]->addItems(rowCodeList(english_));
        tbTallenna->setEnabled(true);
        tbTallenna->setVisible(true);
        showFirstVoucher();
        if (english_) {
            runtime::TranslToolbar(this, Toolbar1);
            // The transaction types are keyed by their code alone; they are
            // listed in its order.
            fillTableList(List1[4], u"Select * From transactiontypes ORDER BY type"_s, u"type"_s,
                          u"name"_s);
        } else {
            margin = HaeMargVerotilit(KirjausKanta);
        }
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    // The date is still empty here if, for example, an error above came before showFirstVoucher.
    // Today's date and the period then supply it, and previousDate_ is taken afterwards so that it
    // matches the field.
    if (Text1[0]->text().isEmpty())
        Text1[0]->setText(shortDate(
            voucherDayInPeriod(QDate::currentDate(), QDate::currentDate(), period.first, period.last)));
    previousDate_ = Text1[0]->text();
    const QString zero = Money().format(core::userLocale(), 2);
    txtDebet->setText(zero);
    txtKredit->setText(zero);
    txtKirjausero->setText(zero);
    Panel3D3->setText(core::NykyinenYhtio);
    Panel3D3->setProperty("tag", u"Kirjaus"_s);
    const QString monthView = english_ ? u"Month view"_s : u"Näytä viennit kuukausinäkymässä"_s;
    viewTag_ = english_ ? u"Entry view"_s : u"Näytä viennit tositenäkymässä"_s;
    tbPaivita->setToolTip(monthView);
    tbPaivita->setChecked(false);
    // The month view belongs to browse mode, which protects the voucher.
    tbPaivita->setEnabled(false);
    Spread1->setActiveCell(VcAccount, 1);
    AvaaTaulukko();
    Spread1->setRowCount(5000);
    // Cleared after the grid steps above, so that the set-up does not count as an edit by the
    // user.
    Spread1->setChanged(false);
    runtime::TranslForm(this);
    return true;
}

// Each row reads "code - name", for example "100 - Myynti" for code 100, and pickCode takes the
// code back out when a row is accepted. The first row is blank: accepting it in the grid keeps
// what was typed. An empty table therefore still gives a list of one row.
void Kirjaus::fillTableList(QListWidget* list, const QString& sql, const QString& code,
                            const QString& name) {
    list->clear();
    list->addItem(QString());
    Recordset rs = KirjausKanta.openRecordset(sql, RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        list->addItem(fieldText(rs, code) + u" - "_s + fieldText(rs, name));
}

// Loads the whole chart into memory, so that name lookups while typing need no query. Fields 0 and
// 1 follow the order of the SELECT, and a repeated account keeps the name read last.
void Kirjaus::readChartNames() {
    chart_.clear();
    const JournalNames& n = *names;
    Recordset rs = KirjausKanta.openRecordset(
        u"SELECT %1, %2 FROM %3"_s.arg(sqlName(n.account), sqlName(n.accountName), sqlName(n.chart)),
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) chart_[rs.text(0)] = rs.text(1);
}

// The match is exact, without trimming. An empty result can mean an unknown account or one without
// a name; code that must tell them apart asks chart_.count.
QString Kirjaus::HaeTiliTiedot(const QString& tili) const {
    const auto it = chart_.find(tili);
    return it == chart_.end() ? QString() : it->second;
}

// The call is qualified because the member has the same name as the free function and would
// otherwise hide it.
void Kirjaus::TilitHakulistaan() {
    const AccountPickList list =
        bookkeeping::TilitHakulistaan(KirjausKanta, *names, MnuShowAllAccounts->isChecked());
    // TulosTili keeps its earlier value when the result account is not found.
    if (list.resultFound) TulosTili = list.tulosTili;
    List1[0]->clear();
    List1[0]->addItems(list.items);
}

void Kirjaus::showFirstVoucher() {
    showVoucher(nextVoucher(KirjausKanta, *names, QDate::currentDate(), period.first, period.last));
}

// Fills the header only, not the grid. The remembered date and number are read back from the
// fields, so later comparisons are between identical texts. QLineEdit::setText does not emit
// textEdited, so filling the fields does not start the pick lists.
void Kirjaus::showVoucher(const NewVoucher& v) {
    Text1[0]->setText(shortDate(v.date));
    previousDate_ = Text1[0]->text();
    dateChanged_ = false;
    Text1[1]->setText(QString::number(v.number));
    previousNumber_ = Text1[1]->text();
    proposedNumber_ = previousNumber_;
    Text1[4]->setText(v.voucherType);
    Text1[2]->setText(v.defaultAccount);
    Text1[3]->setText(v.defaultAccount.isEmpty() ? QString() : HaeTiliTiedot(v.defaultAccount));
}

}  // namespace kx::bookkeeping
