/*
 * Shows the meters in a grid, lets the user choose meters, phases and invoice details, and hands
 * these to the routines that create or delete a batch of invoices. The constructor builds the
 * widgets; loadWindow then opens the database and fills them, and has to succeed before the window
 * is shown. Grid row r and listed_[r - 1] hold the same meter, and the grid's selection serves
 * both the search and the generation run. A close event and a dialog result both end in closing,
 * which stores the settings and closes the database.
 */
#include "invoicing/metered/vesilaskut_window.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "dispatch/openers.h"
#include "invoicing/contracts/batch_boxes_panel.h"
#include "invoicing/contracts/contract_batch.h"
#include "invoicing/metered/batch_delete.h"
#include "platform/grid/spread_grid.h"
#include "runtime/select_on_entry.h"
#include "runtime/date_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using kx::platform::grid::SpreadGrid;

namespace kx::invoicing::metered {

namespace {

// Serves as the object name, the key of the stored window position and the name the opener is
// registered under, so a changed text affects all three.
const QString kSection = u"Vesilaskut"_s;
// The heading list and the cell list of each row are indexed up to this count, so a new column
// needs an entry in both.
constexpr int kColumns = 9;

// Twips as the window's own measures give them, at 15 to a pixel.
constexpr int twips(int t) { return t / 15; }

}  // namespace

// Nothing is read here, because a constructor could not report a failed load; the caller runs
// loadWindow and checks its result.
Vesilaskut::Vesilaskut(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(kSection);
    setWindowTitle(u"Laskujen muodostus"_s);
    buildWindow();
}

Vesilaskut::~Vesilaskut() = default;

void Vesilaskut::buildWindow() {
    Frame1 = new BatchBoxesPanel(BatchWindow::Vesilaskut, u"Laskujen tiedot"_s, this);
    Frame1->setObjectName(u"Frame1"_s);

    auto* phases = new QGroupBox(u"Laskujen muodostusvaihe"_s, this);
    phases->setObjectName(u"Frame2"_s);
    // The group code gives both the caption, through phaseCaption, and the tooltip, so a phase box
    // is tied to its payment group in one place.
    auto check = [&](const char* name, const QString& group) {
        auto* box = new QCheckBox(phaseCaption(group), phases);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(u"Maksulajiryhmä: "_s + group);
        return box;
    };
    cbPerusmaksut = check("cbPerusmaksut", u"PERUSMAKSU"_s);
    cbMuutmaksut = check("cbMuutmaksut", u"MUU"_s);
    cbTasauslaskutus = check("cbTasauslaskutus", u"TASAUS"_s);
    cbArviolaskutus = check("cbArviolaskutus", u"ARVIO"_s);
    auto* label7 = new QLabel(u"Arviot vähennetään alkaen"_s, phases);
    label7->setObjectName(u"Label1_7"_s);
    label7->setToolTip(
        u"Ilmoita päiväys, mistä alkaen arviolaskut vähennetään tasauslaskutuksessa, esim. "
        "edellistä tasauslaskutusta seuraavan kuukauden 1. päivä."_s);
    Text1_7 = new QLineEdit(phases);
    Text1_7->setObjectName(u"Text1_7"_s);
    Text1_7->setProperty("tag", u"P"_s);
    Text1_7->setMaxLength(10);
    // The date matters to the balancing phase, so it stays closed until cbTasauslaskutus is
    // ticked; the click handler below opens and closes it.
    Text1_7->setEnabled(false);
    Text1_7->installEventFilter(this);
    auto* phaseLayout = new QVBoxLayout(phases);
    for (QCheckBox* b : {cbPerusmaksut, cbMuutmaksut, cbTasauslaskutus, cbArviolaskutus})
        phaseLayout->addWidget(b);
    auto* since = new QHBoxLayout;
    since->addWidget(label7);
    since->addWidget(Text1_7);
    phaseLayout->addLayout(since);
    phaseLayout->addStretch();

    Command1 = new QPushButton(u"Laskujen &muodostus"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setToolTip(
        u"Muodostaa laskut kaikille mittareille tai mittariluettelosta valituille mittareille. "
        "Laskuja ei kuitenkaan muodosteta mittarille, jolla kohtaan Laskuturyhmä on merkitty "
        "'EI LASKUTETA'."_s);
    Command3 = new QPushButton(u"Laskuerän &poisto"_s, this);
    Command3->setObjectName(u"Command3"_s);
    Command3->setToolTip(
        u"Poistaa laskut, joilla on sama tieto kuin kohdassa 'Laskutus ajalta'."_s);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    cbNaytaVainLaskutettavat = new QCheckBox(u"Näytä vain laskutettavat mittarit"_s, this);
    cbNaytaVainLaskutettavat->setObjectName(u"cbNaytaVainLaskutettavat"_s);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    Combo1->setMinimumContentsLength(12);
    txtSearch = new QLineEdit(this);
    runtime::selectsOnEntry(txtSearch);
    txtSearch->setObjectName(u"txtSearch"_s);
    txtSearch->installEventFilter(this);
    LblValittuja = new QLabel(u"Valittu"_s, this);
    LblValittuja->setObjectName(u"LblValittuja"_s);
    Command2 = new QPushButton(u"&Valintojen poisto"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command2->setToolTip(u"Poistaa valinnat ikkunan alaosan mittariluettelosta."_s);
    Command2->setEnabled(false);
    auto* choice = new QWidget(this);
    auto* choiceLayout = new QHBoxLayout(choice);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    choiceLayout->addWidget(LblValittuja, 1);
    choiceLayout->addWidget(Command2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(ProgressBar1);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 3);
    top->addWidget(phases, 3);
    top->addLayout(buttons, 1);
    auto* info = new QGroupBox(u"Mittari- ja laskutustiedot"_s, this);
    info->setObjectName(u"Frame3"_s);
    info->setLayout(top);

    auto* filters = new QHBoxLayout;
    filters->addWidget(framed(this, u"Laskutettavat"_s, cbNaytaVainLaskutettavat));
    filters->addWidget(framed(this, u"Ryhmä"_s, Combo1));
    filters->addWidget(framed(this, u"Laskutettavien mittareiden valinta"_s, choice), 1);
    auto* search = framed(this, u"Etsi mitt.numerolla tai nimellä (F3=Etsi seuraava)"_s, txtSearch);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(u"vaSpread1"_s);
    vaSpread1->setColumnCount(kColumns);
    const QStringList heads{u"Tunnus"_s,        u"Mittarinro"_s, u"Mittarin nimi"_s,
                            u"Laskutusryhmä"_s, u"As.nro"_s,     u"Nimi"_s,
                            u"Al-veroton"_s,    u"Alv"_s,        u"Yhteensä"_s};
    // Row 0 is the heading row and grid columns count from 1, while the list counts from 0: column
    // 9 takes heads[8].
    for (int c = 1; c <= kColumns; ++c) vaSpread1->setText(c, 0, heads[c - 1]);
    vaSpread1->setColumnWidthChars(3, 20);
    vaSpread1->setColumnWidthChars(4, 14);
    vaSpread1->setColumnWidthChars(6, 22);
    vaSpread1->setRowSelection(SpreadGrid::RowSelection::Multiple);
    vaSpread1->setProtect(true);
    vaSpread1->setRowCount(0);

    auto* main = new QVBoxLayout(this);
    main->addWidget(info);
    main->addLayout(filters);
    main->addWidget(search);
    main->addWidget(vaSpread1, 1);
    // The division drops fractions: 1000 twips give 66 pixels and 900 give 60. The opening size
    // below comes to 785 by 598.
    setMinimumSize(twips(1000), twips(900));
    resize(twips(11775), twips(8970));

    connect(Command1, &QPushButton::clicked, this, [this] { runGeneration(); });
    connect(Command3, &QPushButton::clicked, this, [this] { runDeletion(); });
    connect(Command2, &QPushButton::clicked, this, [this] { clearSelection(); });
    connect(cbTasauslaskutus, &QCheckBox::clicked, this,
            [this](bool on) { Text1_7->setEnabled(on); });
    // This signal and the combo's activated come from the user's own action, so filling Combo1
    // from code does not fetch the meters again.
    connect(cbNaytaVainLaskutettavat, &QCheckBox::clicked, this, [this] { HaeMittarit(); });
    connect(Combo1, &QComboBox::activated, this, [this] { HaeMittarit(); });
    // Each change of the text searches from the top again; F3 goes on from the row already found.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { SearchTxt(0); });
    connect(vaSpread1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionCount(); });
}

// Returns false when there is no open database, before anything is read from it. The meters are
// listed before the group box is filled, so on a first load the list is fetched with no group
// chosen.
bool Vesilaskut::loadWindow() {
    core::LueIkkunanSijainti(kSection, this);
    // The stored position stays; the size is the window's own.
    setWindowState(Qt::WindowNoState);
    resize(twips(11775), twips(8970));
    // A failed open is tolerated if the connection is open all the same; both must fail for the
    // load to be given up.
    if (!core::AvaaTietokanta(db_) && !db_.isOpen()) return false;
    HaeMaarittely();
    HaeMittarit();
    HaeAsiakasryhmat();
    return true;
}

// The number and the settings are fetched in separate steps, so the boxes are still loaded when
// the next invoice number cannot be found; 1001 is then offered.
void Vesilaskut::HaeMaarittely() {
    settingsFile_ = core::TyoPolku(core::YhtionTiedosto(u"Vesilaskut.txt"_s));
    long next = 1001;
    core::runStep([&] { next = SeuraavaLaskuNro(db_); });
    core::runStep([&] { Frame1->load(settingsFile_, next); });
    // Worked out from today at every load, not taken from the settings file here. The format has
    // no leading zeros: 1 March shows as 1.3. and the year.
    Text1_7->setText(arviotAlkaenDefault(QDate::currentDate()).toString(u"d.M.yyyy"_s));
}

void Vesilaskut::TallennaMaarittely() {
    // The path is empty until HaeMaarittely has run, so a window whose database did not open does
    // not write its unfilled boxes over the stored settings.
    if (!settingsFile_.isEmpty()) Frame1->save(settingsFile_);
}

void Vesilaskut::HaeMittarit() {
    QList<MeterListRow> rows;
    // The qualifier is needed, as the member of the same name hides the free function. If the
    // fetch does not finish, the grid and listed_ both keep the former list and still match.
    if (core::runStep([&] {
            rows = metered::HaeMittarit(db_, Combo1->currentText(),
                                        cbNaytaVainLaskutettavat->isChecked());
        }) != core::StepResult::Done)
        return;
    listed_ = rows;
    // Without the block, clearing the selection would run selectionCount in the middle of the
    // refill. The label and Command2 are therefore set by hand at the end.
    const QSignalBlocker block(vaSpread1->selectionModel());
    vaSpread1->setRedraw(false);
    vaSpread1->clearSelection();
    vaSpread1->setRowCount(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r) {
        const MeterListRow& m = rows[r - 1];
        const QStringList cells{m.mittariId,     m.mittarinumero, m.mittarinimi,
                                m.laskutusryhma, m.asiakasnumero, m.nimi,
                                m.alVeroton,     m.alv,           m.yhteensa};
        for (int c = 1; c <= kColumns; ++c) vaSpread1->setText(c, r, cells[c - 1]);
    }
    // With no rows the block would end at row 0, above its own start, so it is skipped.
    if (!rows.isEmpty()) vaSpread1->setBlockLocked({1, 1, kColumns, int(rows.size())}, true);
    vaSpread1->setRedraw(true);
    LblValittuja->setText(listedLabel(int(rows.size())));
    Command2->setEnabled(false);
}

void Vesilaskut::HaeAsiakasryhmat() {
    QStringList list;
    core::HaeKoodit(core::englishEdition() ? u"Customer_Group"_s : u"ASIAKASRYHMA"_s, list);
    Combo1->clear();
    // The blank entry lets the user go back to no group after choosing one.
    Combo1->addItem(QString());
    // Starts at 1, leaving out the list's first element: a list of four gives three groups after
    // the blank entry. An empty list leaves just the blank.
    for (qsizetype i = 1; i < list.size(); ++i) Combo1->addItem(core::SiistiTeksti(list[i]));
    Combo1->setCurrentIndex(-1);
}

void Vesilaskut::selectionCount() {
    const int selected = int(vaSpread1->selectedRows().size());
    Command2->setEnabled(selected > 0);
    LblValittuja->setText(selectionLabel(selected, vaSpread1->rowCount()));
}

void Vesilaskut::clearSelection() {
    {
        // Blocked so that selectionCount does not run: the label is to tell how many meters are
        // listed, not that none are selected. The inner scope ends the block before the label is
        // set.
        const QSignalBlocker block(vaSpread1->selectionModel());
        vaSpread1->clearSelection();
    }
    LblValittuja->setText(listedLabel(vaSpread1->rowCount()));
    Command2->setEnabled(false);
}

// Takes a grid row counted from 1; the model counts from 0, so row 5 is index 4. A row below 1
// leaves nothing selected, which is how a search without a match ends. Signals are blocked, so the
// caller has to refresh the label.
void Vesilaskut::selectOnly(int row) {
    const QSignalBlocker block(vaSpread1->selectionModel());
    vaSpread1->clearSelection();
    if (row < 1) return;
    vaSpread1->selectionModel()->select(vaSpread1->model()->index(row - 1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    vaSpread1->showCell(1, row);
}

// Searches on from the given row, 0 meaning the start of the list. The match replaces the whole
// selection, and runValues reads that same selection, so meters picked by hand before a search are
// no longer marked for the run.
void Vesilaskut::SearchTxt(int row) {
    clearSelection();
    selectOnly(findMeter(listed_, txtSearch->text(), row));
    selectionCount();
}

void Vesilaskut::searchNext() {
    // The selected row has to be read before SearchTxt, which clears the selection first. With
    // nothing selected F3 does nothing.
    const QList<int> selected = vaSpread1->selectedRows();
    if (!selected.isEmpty()) SearchTxt(selected.first());
}

// Collects what the window itself shows; the reference settings, RF choice and progress callback
// are added by runGeneration.
GenerationRun Vesilaskut::runValues() const {
    GenerationRun run;
    run.boxes = Frame1->boxes();
    run.arviotAlkaen = Text1_7->text();
    run.phases.arviolaskutus = cbArviolaskutus->isChecked();
    run.phases.tasauslaskutus = cbTasauslaskutus->isChecked();
    run.phases.perusmaksut = cbPerusmaksut->isChecked();
    run.phases.muutmaksut = cbMuutmaksut->isChecked();
    const QList<int> selected = vaSpread1->selectedRows();
    // Every listed meter is passed on with a flag for its selection, not just the selected ones:
    // three rows with the second selected give three entries, the second flagged true.
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        run.meters.append({vaSpread1->text(1, r), vaSpread1->text(2, r), vaSpread1->text(4, r),
                           vaSpread1->text(5, r), selected.contains(r)});
    run.today = QDate::currentDate();
    return run;
}

void Vesilaskut::runGeneration() {
    GenerationRun run = runValues();
    run.reference = companyReferenceSettings(db_);
    run.rfViite = core::HaeRFviite() == u"1"_s;
    ProgressBar1->setValue(0);
    run.progress = [this](int done, int rows) {
        // The multiplication comes before the division, or integer arithmetic would give 0 until
        // the last row: 30 of 120 rows gives 100 * 30 / 120 = 25. A run of no rows shows 0 instead
        // of dividing by zero.
        ProgressBar1->setValue(rows > 0 ? ProgressBar1->maximum() * done / rows : 0);
    };
    const GenerationOutcome out = MuodostaLaskut(db_, run);
    // Box 0 holds the next invoice number, and it keeps its value when the run returns none.
    if (out.nextNumber) Frame1->setBox(0, QString::number(*out.nextNumber));
}

void Vesilaskut::runDeletion() {
    // The batch is picked by the invoicing period text alone; the grid's selection and the phase
    // boxes play no part.
    const DeletionOutcome out = LaskujenPoisto(db_, Frame1->boxes().ajalta());
    if (out.nextNumber) Frame1->setBox(0, QString::number(*out.nextNumber));
}

bool Vesilaskut::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        searchNext();
        // The key is used up here and does not reach the line edit. The focus event below is
        // passed on, as the edit needs it for its own handling.
        return true;
    }
    if (watched == Text1_7 && event->type() == QEvent::FocusOut) {
        runtime::checkDateBox(Text1_7);
    }
    return QDialog::eventFilter(watched, event);
}

void Vesilaskut::closing() {
    // One ending can come through both closeEvent and done; the flag keeps the second pass from
    // saving again.
    if (saved_) return;
    saved_ = true;
    core::TallennaIkkunanSijainti(kSection, this);
    TallennaMaarittely();
    if (db_.isOpen()) db_.close();
}

void Vesilaskut::closeEvent(QCloseEvent* event) {
    closing();
    event->accept();
}

// Escape ends the dialog without a close event; it is closed all the same.
void Vesilaskut::done(int result) {
    closing();
    QDialog::done(result);
}

namespace {

// The pointer turns null when the window is deleted, so the opener can tell a closed window from a
// living one and build a new one.
QPointer<Vesilaskut>& modelessWindow() {
    static QPointer<Vesilaskut> window;
    return window;
}

dispatch::OpenResult openVesilaskut(const dispatch::OpenRequest& request) {
    dispatch::OpenResult result;
    if (request.show == dispatch::ShowKind::Modal) {
        // Lives on the stack until exec returns, so it must not get WA_DeleteOnClose as the
        // modeless window does.
        Vesilaskut window(QApplication::activeWindow());
        if (!window.loadWindow()) {
            result.latausKeskeytetty = true;
            return result;
        }
        window.exec();
        return result;
    }
    QPointer<Vesilaskut>& window = modelessWindow();
    // A window already on screen is brought forward without loading again, so its selection and
    // typed values remain.
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return result;
    }
    if (!window) {
        window = new Vesilaskut;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!window->loadWindow()) {
        result.latausKeskeytetty = true;
        // Closing, through WA_DeleteOnClose, also deletes the window that failed to load, so the
        // next request starts from a new one.
        window->close();
        return result;
    }
    window->show();
    window->raise();
    return result;
}

}  // namespace

void registerVesilaskut() {
    // The second function closes the modeless window if there is one; a modal window is not held
    // in that pointer and is not reached by it.
    dispatch::registerOpener(kSection, {openVesilaskut, [] {
                                            if (QPointer<Vesilaskut>& w = modelessWindow())
                                                w->close();
                                        }});
}

}  // namespace kx::invoicing::metered
