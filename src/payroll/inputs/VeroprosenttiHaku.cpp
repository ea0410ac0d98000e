#include "payroll/inputs/VeroprosenttiHaku.h"

#include "core/error_handler.h"
#include "payroll/inputs/withholding_api.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/date_box.h"
#include "runtime/select_on_entry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QCheckBox>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

VeroprosenttiHaku::VeroprosenttiHaku(QWidget* parent)
    : TaxCardWindowBase(TaxCardWindow::Veroprosentit, parent) {
    setObjectName(u"VeroprosenttiHaku"_s);
    setWindowTitle(u"Veroprosenttien haku (Vero API)"_s);
    auto* limits = new QGroupBox(u"Rajaukset"_s);
    auto* form = new QFormLayout(limits);
    txtPvm = new QLineEdit;
    txtPvm->setToolTip(u"Tämä päivä tai enintään kuukausi siitä eteenpäin"_s);
    Combo1 = new QComboBox;
    Combo1->addItems(incomeTypeChoices());
    form->addRow(u"Voimaantulopäivä"_s, txtPvm);
    form->addRow(u"Tulotyyppi"_s, Combo1);
    const char16_t* options[3][2] = {
        {u"Haetaan kaikki", u"Haetaan kaikkien palkansaajien veroprosentit"},
        {u"Haetaan, jos vanhentunut",
         u"Haetaan, jos palkansaajatiedoissa verolaskennan alkamispäivä päivä on tammikuu tai "
         u"edellinen vuosi"},
        {u"Valitaan rivi ja haetaan yksitellen",
         u"Valitse rivi ja hae. Tällöin haetaan yhden palkansaajan veroprosentit esim. jos "
         u"palkansaaja on hakenut uuden veroprosentin"}};
    for (int i = 0; i < 3; ++i) {
        optionRajaus[i] = new QRadioButton(QString::fromUtf16(options[i][0]));
        optionRajaus[i]->setToolTip(QString::fromUtf16(options[i][1]));
        form->addRow(optionRajaus[i]);
    }
    optionRajaus[0]->setChecked(true);
    auto* search = new QGroupBox(u"Etsi nimellä tai henkilötunnuksella (F3=Etsi seuraava)"_s);
    txtSearch = new QLineEdit;
    runtime::selectsOnEntry(txtSearch);
    (new QVBoxLayout(search))->addWidget(txtSearch);
    inputsArea()->addWidget(limits);
    inputsArea()->addWidget(search);
    cmdGet = new QPushButton(u"&Hae veroprosentit"_s);
    buttonsArea()->addWidget(cmdGet);
    // Clicking a row selects it, for "Valitaan rivi ja haetaan yksitellen".
    vaSpread1->setRowSelection(platform::grid::SpreadGrid::RowSelection::Single);
    connect(cmdGet, &QPushButton::clicked, this, &VeroprosenttiHaku::cmdGet_Click);
    connect(txtSearch, &QLineEdit::textChanged, this, &VeroprosenttiHaku::txtSearch_Change);
    txtSearch->installEventFilter(this);
}

void VeroprosenttiHaku::afterLoad() {
    // Only the employees' stored values: old direct-transfer records placed
    // here would be saved as this year's cards.
    try {
        showTable(hae_palkansaajat(database()));
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    searchRow_ = 1;
    txtPvm->setText(QDate::currentDate().toString(u"dd.MM.yyyy"_s));
}

void VeroprosenttiHaku::cmdGet_Click() {
    WithholdingRun run;
    run.user = Text0[1]->text();
    run.password = Text0[2]->text();
    run.payerId = txtYTunnus->text().trimmed();
    runtime::completeDateBox(txtPvm);  // "1.1." as in every date box
    run.effectiveDate = txtPvm->text();
    run.incomeChoice = Combo1->currentText();
    run.scope = optionRajaus[2]->isChecked()   ? WithholdingScope::Chosen
                : optionRajaus[1]->isChecked() ? WithholdingScope::OutOfDate
                                               : WithholdingScope::All;
    const QList<int> selected = vaSpread1->selectedRows();
    // The selected row, else the row of the active cell (a found row).
    run.chosenRow = selected.isEmpty() ? vaSpread1->activeRow() : selected.first();
    run.test = chkTest->isChecked();
    TaxCardTable rows = table();
    try {
        runWithholdingFetch(rows, run, log(), [] { QCoreApplication::processEvents(); });
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    showTable(rows);
}

void VeroprosenttiHaku::afterSave(int stored) {
    const QString summary = taxCardSaveSummary(TaxCardWindow::Veroprosentit, stored);
    ui::MsgBox(summary);
    TextToLog(summary);
    showTable(hae_palkansaajat(database()));
}

void VeroprosenttiHaku::txtSearch_Change() {
    const int found = searchTaxCardRow(table(), txtSearch->text(), searchRow_);
    if (found == 0) return;
    searchRow_ = found;
    vaSpread1->setActiveCell(txtSearch->text().at(0).isDigit() ? taxcol::Hetu : taxcol::Nimi,
                             found);
}

void VeroprosenttiHaku::txtSearch_KeyDown(int keyCode) {
    if (keyCode != Qt::Key_F3 || vaSpread1->rowCount() == 0) return;
    searchRow_ = searchRow_ >= vaSpread1->rowCount() ? 1 : searchRow_ + 1;
    txtSearch_Change();
}

bool VeroprosenttiHaku::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress)
        txtSearch_KeyDown(static_cast<QKeyEvent*>(event)->key());
    return TaxCardWindowBase::eventFilter(watched, event);
}

QString VeroprosenttiHaku::helpText() const {
    return QStringList{
        u"VEROPROSENTTIEN HAKU"_s,
        u"Tällä toiminnalla voit siirtää palkansaajien veroprosentit verohallinnon rekisteristä "
        "palkanlaskentaan."_s,
        u"Uudet veroprosentit tulevat yleensä voimaan vuosittain tammikuun 1. päivästa alkaen."_s,
        u"Hae verotiedot aina sen jälkeen, kun uudet verotiedot ovat tulleet voimaan eli "
        "vuosittain tammikuun alussa ennen tammikuun ensimmäistä palkanlaskentaa."_s,
        u"Hae yksittäiset muutokset joko tällä toiminnalla tai palkanlaskentaikkunalla."_s,
        u"Kun tiedot on noudettu, niin uudet verotiedot näkyvät taulukossa. Voit siirtää tiedot "
        "palkanlaskentaan klikkaamalla 'Tallennna'."_s}
        .join(u"\r\n\r\n"_s);
}

}  // namespace kx::payroll::inputs
