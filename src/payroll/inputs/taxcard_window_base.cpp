#include "payroll/inputs/taxcard_window_base.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "payroll/inputs/direct_transfer.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/katre_account.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;
using platform::grid::SpreadGrid;

namespace {
const QString kPlacement = u"[VK_Suorasiirto]"_s;
}

TaxCardWindowBase::TaxCardWindowBase(TaxCardWindow kind, QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind) {
    const bool rest = kind == TaxCardWindow::Veroprosentit;
    auto* account = new QGroupBox(
        rest ? u"Verotietojen hakija (yritys itse tai asiointi toisen yrityksen puolesta)"_s
             : u"Suorasiirtopyynnön lähettäjä (yritys itse tai toisen puolesta)"_s);
    auto* accountForm = new QFormLayout(account);
    Text0[1] = new QLineEdit;
    Text0[1]->setObjectName(u"Text0_1"_s);
    Text0[1]->setToolTip(u"Ilmoituksen lähettäjän y-tunnus, jolle on haettu varmenne"_s);
    Text0[2] = new QLineEdit;
    Text0[2]->setObjectName(u"Text0_2"_s);
    Text0[2]->setEchoMode(QLineEdit::Password);
    Text0[2]->setToolTip(u"Varmenteen hakemisessa käytetty siirtoavaimen mukana saatu salasana"_s);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s);
    accountForm->addRow(u"Y-tunnus"_s, Text0[1]);
    accountForm->addRow(u"Salasana"_s, Text0[2]);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CheckNaytaSalasana);
    boxes->addWidget(CheckTallennaSalasana);
    accountForm->addRow(boxes);
    Frame8 = new QGroupBox(u"Tuotanto / testi"_s);
    chkTest = new QCheckBox(u"Testi"_s);
    (new QVBoxLayout(Frame8))->addWidget(chkTest);
    accountForm->addRow(Frame8);

    auto* company = new QGroupBox(rest ? u"Palkanmaksajan / yhtiön y-tunnus ja nimi"_s
                                       : u"Yhtiön y-tunnus ja nimi"_s);
    auto* companyRow = new QHBoxLayout(company);
    txtYTunnus = new QLineEdit;
    txtYTunnus->setToolTip(u"Yhtiön y-tunnus, jolle haetaan verokortit"_s);
    txtYhtionimi = new QLineEdit;
    txtYhtionimi->setReadOnly(true);
    companyRow->addWidget(txtYTunnus, 1);
    companyRow->addWidget(txtYhtionimi, 3);

    vaSpread1 = new SpreadGrid;
    vaSpread1->setObjectName(u"vaSpread1"_s);

    auto* logFrame = new QGroupBox(u"Yhteyspäiväkirja"_s);
    txtTransferLog = new QPlainTextEdit;
    txtTransferLog->setReadOnly(true);
    (new QVBoxLayout(logFrame))->addWidget(txtTransferLog);

    cmdSave = new QPushButton(u"&Tallenna"_s);
    cmdShowLogfile = new QPushButton(u"Näytä yhteyshistoria"_s);
    cmdShowLogfile->setToolTip(u"Näytä yhteyspäiväkirja tältä ja edellisiltä päiviltä"_s);
    cmdHelp = new QPushButton(u"&Ohje"_s);

    inputs_ = new QVBoxLayout;
    buttons_ = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(account);
    left->addWidget(company);
    top->addLayout(left, 2);
    top->addLayout(inputs_, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons_);
    right->addWidget(cmdSave);
    right->addStretch();
    right->addWidget(cmdShowLogfile);
    right->addWidget(cmdHelp);
    top->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(vaSpread1, 3);
    main->addWidget(logFrame, 1);

    connect(CheckNaytaSalasana, &QCheckBox::toggled, this,
            &TaxCardWindowBase::CheckNaytaSalasana_Click);
    connect(cmdSave, &QPushButton::clicked, this, &TaxCardWindowBase::cmdSave_Click);
    connect(cmdShowLogfile, &QPushButton::clicked, this, &TaxCardWindowBase::cmdShowLogfile_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &TaxCardWindowBase::cmdHelp_Click);
}

TaxCardWindowBase::~TaxCardWindowBase() = default;

platform::db::Database& TaxCardWindowBase::database() {
    core::AvaaTietokanta(db_);
    return db_;
}

QString TaxCardWindowBase::logFilePath() const { return log_ ? log_->filePath() : QString(); }

void TaxCardWindowBase::Form_Load() {
    core::LueIkkunanSijainti(kPlacement, this);
    loadTaxServiceSettings();
    const QString folder = core::TyoKansio.endsWith(u'/') || core::TyoKansio.isEmpty()
                               ? core::TyoKansio
                               : core::TyoKansio + u'/';
    log_ = std::make_unique<runtime::SendLog>(
        folder, u"verokorttihaku.log"_s,
        [this](const QString& line) {
            txtTransferLog->moveCursor(QTextCursor::End);
            txtTransferLog->insertPlainText(line);
            txtTransferLog->moveCursor(QTextCursor::End);
            txtTransferLog->repaint();
        },
        runtime::SendLog::Clock(), runtime::SendLog::Rotation::HoursAndSeconds);
    accountFile_ = runtime::katreAccountFile();
    transferFile_ = inputs::directTransferFile();
    const runtime::KatreAccount account = runtime::readKatreAccount(accountFile_);
    Text0[1]->setText(account.user);
    chkTest->setChecked(false);
    Frame8->hide();
    if (taxServiceSettings().testAccounts.contains(account.user)) {
        Frame8->show();
        chkTest->setChecked(true);
    }
    Text0[2]->setText(account.password);
    CheckTallennaSalasana->setChecked(account.savePassword);
    txtYhtionimi->setText(core::HaeYhtionNimi());
    txtYTunnus->setText(core::HaeYtunnus());
    afterLoad();
}

void TaxCardWindowBase::CheckNaytaSalasana_Click() {
    Text0[2]->setEchoMode(CheckNaytaSalasana->isChecked() ? QLineEdit::Normal
                                                          : QLineEdit::Password);
}

void TaxCardWindowBase::showTable(const TaxCardTable& table) {
    vaSpread1->setRedraw(false);
    vaSpread1->setRowCount(0);
    vaSpread1->setColumnCount(taxcol::Count);
    for (int c = 1; c <= taxcol::Count; ++c) {
        vaSpread1->setText(c, 0, taxCardHeading(c));
        // At least the heading's width, so every heading can be read.
        vaSpread1->setColumnWidthChars(
            c, std::max(taxCardWidth(c), static_cast<double>(taxCardHeading(c).size()) + 1));
    }
    vaSpread1->setRowCount(static_cast<int>(table.size()));
    for (int r = 1; r <= static_cast<int>(table.size()); ++r)
        for (int c = 1; c <= taxcol::Count; ++c)
            vaSpread1->setText(c, r, table[static_cast<size_t>(r - 1)][c]);
    vaSpread1->setRedraw(true);
}

TaxCardTable TaxCardWindowBase::table() const {
    TaxCardTable table(static_cast<size_t>(vaSpread1->rowCount()));
    for (int r = 1; r <= vaSpread1->rowCount(); ++r)
        for (int c = 1; c <= taxcol::Count; ++c)
            table[static_cast<size_t>(r - 1)][c] = vaSpread1->text(c, r);
    return table;
}

void TaxCardWindowBase::TextToLog(const QString& message) {
    if (log_) log_->TextToLog(message);
}

void TaxCardWindowBase::cmdShowLogfile_Click() {
    runtime::EditoriTiedosto = logFilePath();
    runtime::EditoriTila = 0;
    runtime::frmEditor editor(this);
    editor.setWindowTitle(u"Verokorttien suorasiirto yhteyspäiväkirja"_s);
    editor.visibleBox()->setReadOnly(true);
    editor.visibleBox()->moveCursor(QTextCursor::End);
    editor.exec();
}

void TaxCardWindowBase::cmdHelp_Click() { ui::MsgBox(helpText(), ui::style::Information); }

void TaxCardWindowBase::cmdSave_Click() {
    try {
        const TaxCardSaveResult result = saveTaxCards(database(), table(), kind_, transferFile_);
        if (result.refused || result.endedEarly) return;
        afterSave(result.stored);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void TaxCardWindowBase::closeEvent(QCloseEvent* event) {
    try {
        core::TallennaIkkunanSijainti(kPlacement, this);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    runtime::KatreAccount account;
    account.user = Text0[1]->text();
    account.password = Text0[2]->text();
    account.savePassword = CheckTallennaSalasana->isChecked();
    try {
        runtime::writeKatreAccount(accountFile_, account);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    event->accept();
}

}  // namespace kx::payroll::inputs
