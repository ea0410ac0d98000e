#include "admin/update/frmUpdate.h"

#include "admin/update/update_rules.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "runtime/window_translation.h"
#include "shell/shutdown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

frmUpdate::frmUpdate(QWidget* parent) : frmUpdate(runningProgramEnvironment(), parent) {}

frmUpdate::frmUpdate(UpdateEnvironment environment, QWidget* parent)
    : QDialog(parent), update_(std::make_unique<ProgramUpdate>(std::move(environment))) {
    setObjectName(u"frmUpdate"_s);
    setWindowTitle(u"Kalvento ohjelmien päivitys"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    update_->changed = [this] {
        showState();
        // The text stands while the query or the download runs.
        if (isVisible()) repaint();
    };
    update_->serveEvents = [] { QCoreApplication::processEvents(); };
}

frmUpdate::~frmUpdate() = default;

void frmUpdate::buildControls() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedSize(518, 269);

    Label2 = new QLabel(u"Kalvento ohjelmat - päivitysten tarkistus"_s, this);
    QFont heading(u"MS Sans Serif"_s, 12);
    heading.setBold(true);
    Label2->setFont(heading);
    Label1 = new QLabel(u"Käytössä versio"_s, this);
    lblVersion = new QLabel(u"-"_s, this);
    lblFTPLoadFile = {new QLabel(u"Saatavana versio"_s, this), new QLabel(u"-"_s, this)};
    lblLastChecked = {new QLabel(u"Tarkistettu viimeksi"_s, this), new QLabel(u"-"_s, this)};
    lblLastDownload0 = new QLabel(u"Ladattu viimeksi"_s, this);
    lblLastDownloaded1 = new QLabel(u"-"_s, this);
    lblLastUpdated = {new QLabel(u"Asennettu viimeksi"_s, this), new QLabel(u"-"_s, this)};
    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    cmdCheckUpdates = new QPushButton(u"Tarkista päivitykset"_s, this);
    cmdInstallUpdates = new QPushButton(u"Asenna päivitykset"_s, this);
    cmdDownloadUpdates = new QPushButton(u"Lataa päivitykset"_s, this);
    cmdDownloadUpdates->setVisible(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setTextVisible(false);

    auto* labels = new QGridLayout;
    const std::array<std::pair<QLabel*, QLabel*>, 5> rows = {
        std::pair{Label1, lblVersion}, std::pair{lblFTPLoadFile[0], lblFTPLoadFile[1]},
        std::pair{lblLastChecked[0], lblLastChecked[1]},
        std::pair{lblLastDownload0, lblLastDownloaded1},
        std::pair{lblLastUpdated[0], lblLastUpdated[1]}};
    for (int r = 0; r < int(rows.size()); ++r) {
        labels->addWidget(rows[size_t(r)].first, r, 0);
        labels->addWidget(rows[size_t(r)].second, r, 1);
    }
    labels->addWidget(lblMessage, int(rows.size()), 0, 1, 2);
    labels->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdCheckUpdates);
    buttons->addWidget(cmdInstallUpdates);
    buttons->addWidget(cmdDownloadUpdates);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(labels, 1);
    middle->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label2);
    all->addLayout(middle, 1);
    all->addWidget(ProgressBar1);

    connect(cmdCheckUpdates, &QPushButton::clicked, this, &frmUpdate::cmdCheckUpdates_Click);
    connect(cmdInstallUpdates, &QPushButton::clicked, this, &frmUpdate::cmdInstallUpdates_Click);
    connect(cmdDownloadUpdates, &QPushButton::clicked, this, &frmUpdate::cmdDownloadUpdates_Click);
}

void frmUpdate::showDay(QLabel* label, int day) {
    if (dayNumberShown(day))
        label->setText(
            core::userLocale().toString(shell::kUpdateDayZero.addDays(day), QLocale::LongFormat));
}

void frmUpdate::Form_Load() {
    lblFTPLoadFile[1]->clear();
    showDay(lblLastChecked[1], update_->checkedDay());
    showDay(lblLastDownloaded1, update_->loadedDay());
    showDay(lblLastUpdated[1], update_->installedDay());
    lblVersion->setText(update_->environment().runningVersion);
    const QString kind = update_->environment().ohjelmaKoodi;
    if (kind == u"BOOKK"_s || kind == u"INVOI"_s) runtime::TranslForm(this);
}

void frmUpdate::showState() {
    lblMessage->setText(update_->message());
    if (!update_->answer().isEmpty()) lblFTPLoadFile[1]->setText(update_->answer());
    showDay(lblLastChecked[1], update_->checkedDay());
    showDay(lblLastDownloaded1, update_->loadedDay());
    showDay(lblLastUpdated[1], update_->installedDay());
    ProgressBar1->setMaximum(update_->progressMaximum());
    ProgressBar1->setValue(update_->progressValue());
    ProgressBar1->setVisible(update_->progressVisible() || ProgressBar1->value() > 0);
}

void frmUpdate::cmdCheckUpdates_Click() { update_->check(); }
void frmUpdate::cmdDownloadUpdates_Click() { update_->download(); }
void frmUpdate::cmdInstallUpdates_Click() { update_->install(); }

void frmUpdate::changeEvent(QEvent* event) {
    // The window stays in its normal state.
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setWindowState(Qt::WindowNoState);
    QDialog::changeEvent(event);
}

}  // namespace kx::admin::update
