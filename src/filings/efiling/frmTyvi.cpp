#include "filings/efiling/frmTyvi.h"

#include "core/database.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::filings::efiling {

namespace ui = kx::platform::ui;

frmTyvi::frmTyvi(QWidget* parent) : QDialog(parent) {
    setObjectName(u"frmTyvi"_s);
    setWindowTitle(u"Tiedonsiirto"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    struct Box {
        int index;
        const char* label;
        const char* tooltip;
    };
    // Top to bottom as the user fills them; the index is the check order.
    const Box boxes[] = {
        {0, "Palvelu", "Kalvvento ohjelmien tyvi-palvelu"},
        {1, "Y-tunnus", "Yrityksen y-tunnus, jonka aineisto lähetetään"},
        {3, "KATSO -tunnus", "KATSO-tunnus, jolla yritys kirjautuu verottajan palveluihin "},
        {4, "Käyttäjätunnus", "Käyttäjätunnus, jolla kirjaudutaan Kalventon tyvi-palveluun"},
        {2, "Salasana", "Salasana, jolla kirjaudutaan Kalventon tyvi-palveluun"},
    };
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    for (const Box& b : boxes) {
        Label0[b.index] = new QLabel(QString::fromUtf8(b.label), frame);
        Text0[b.index] = new QLineEdit(frame);
        Text0[b.index]->setObjectName(u"Text0_%1"_s.arg(b.index));
        Text0[b.index]->setToolTip(QString::fromUtf8(b.tooltip));
        Text0[b.index]->setMaxLength(50);
        grid->addWidget(Label0[b.index], row, 0);
        grid->addWidget(Text0[b.index], row, 1);
        ++row;
    }
    Text0[0]->setReadOnly(true);
    Text0[0]->setMaxLength(32767);
    Text0[2]->setEchoMode(QLineEdit::Password);
    CheckNaytaSalasana = new QCheckBox(u"Näytä salasana"_s, frame);
    CheckTallennaSalasana = new QCheckBox(u"Tallenna salasana"_s, frame);
    CheckTallennaSalasana->setChecked(true);
    grid->addWidget(CheckNaytaSalasana, row++, 1);
    grid->addWidget(CheckTallennaSalasana, row, 1);

    cmdLaheta = new QPushButton(u"&Lähetä"_s, this);
    cmdTesti = new QPushButton(u"&Tarkista ilmoitus"_s, this);
    cmdTesti->setToolTip(
        u"Aineiston tarkistus ennen lähetystä. Tarkistus ei edellytä kirjaumista."_s);
    cmdNaytaLahetettavat = new QPushButton(u"&Näytä lähetetyt"_s, this);
    cmdPeruuta = new QPushButton(u"&Peruuta"_s, this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdNaytaLahetettavat);
    buttons->addWidget(cmdLaheta);
    buttons->addWidget(cmdTesti);
    buttons->addWidget(cmdPeruuta);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    setSendLayout(true);

    connect(cmdLaheta, &QPushButton::clicked, this, [this] { cmdLaheta_Click(); });
    connect(cmdTesti, &QPushButton::clicked, this, [this] { cmdTesti_Click(); });
    connect(cmdPeruuta, &QPushButton::clicked, this, [this] { cmdPeruuta_Click(); });
    connect(cmdNaytaLahetettavat, &QPushButton::clicked, this,
            [this] { cmdNaytaLahetettavat_Click(); });
    connect(CheckNaytaSalasana, &QCheckBox::toggled, this, [this] { CheckNaytaSalasana_Click(); });

    loadTyviSettings();
    Text0[0]->setText(u"Kalvento: "_s + tyviSettings().palvelu);
    Text0[0]->setCursorPosition(0);
    Text0[0]->setMinimumWidth(Text0[0]->fontMetrics().horizontalAdvance(Text0[0]->text()) + 16);
    showModal = [this] { return exec(); };
    openBrowser = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

void frmTyvi::setSendLayout(bool send) {
    cmdLaheta->setVisible(send);
    cmdTesti->setVisible(send);
    cmdNaytaLahetettavat->setVisible(!send);
}

void frmTyvi::naytaKirjautuminen(const TyviLogin& login) {
    Text0[1]->setText(login.ytunnus);
    Text0[2]->setText(login.salasana);
    Text0[3]->setText(login.katsotunnus);
    Text0[4]->setText(login.kayttajatunnus);
    CheckTallennaSalasana->setChecked(login.tallennaSalasana);
}

TyviLogin frmTyvi::kirjautuminen() const {
    TyviLogin login;
    login.ytunnus = Text0[1]->text();
    login.salasana = Text0[2]->text();
    login.katsotunnus = Text0[3]->text();
    login.kayttajatunnus = Text0[4]->text();
    login.tallennaSalasana = CheckTallennaSalasana->isChecked();
    return login;
}

bool frmTyvi::finishWith(const QString& result, const QString& missing) {
    if (!missing.isEmpty()) {
        ui::MsgBox(missing, ui::style::OkOnly);
        return false;
    }
    result_ = result;
    done(0);
    return true;
}

void frmTyvi::cmdLaheta_Click() { finishWith(u"OK"_s, puuttuvatLahetykselta(kirjautuminen())); }

void frmTyvi::cmdTesti_Click() {
    finishWith(u"TEST"_s, puuttuvatTarkistukselta(kirjautuminen()));
}

void frmTyvi::cmdPeruuta_Click() {
    result_.clear();
    done(0);
}

void frmTyvi::cmdNaytaLahetettavat_Click() {
    done(0);
    openBrowser(QUrl(lahetetytOsoite()));
}

void frmTyvi::CheckNaytaSalasana_Click() {
    Text0[2]->setEchoMode(CheckNaytaSalasana->isChecked() ? QLineEdit::Normal
                                                          : QLineEdit::Password);
}

void frmTyvi::TyviLahetys(const shell::EfilingTransfer& transfer) {
    result_.clear();
    naytaKirjautuminen(lueTyviKirjautuminen());
    showModal();
    if (result_.isEmpty()) return;
    const TyviLogin login = kirjautuminen();
    tallennaTyviKirjautuminen(login);
    platform::db::Database db;
    if (!core::AvaaTietokanta(db) || !db.isOpen()) return;
    const TyviToiminto toiminto =
        result_ == u"TEST" ? TyviToiminto::Tarkista : TyviToiminto::Laheta;
    if (efiling::TyviLahetys(db, transfer, login, toiminto)) openBrowser(QUrl(lahetetytOsoite()));
}

void avaaTyviLahetys(const shell::EfilingTransfer& transfer) {
    frmTyvi window(shell::MDIForm1::instance());
    window.setSendLayout(true);
    window.TyviLahetys(transfer);
}

void avaaTyviLahetetyt() {
    frmTyvi window(shell::MDIForm1::instance());
    window.setSendLayout(false);
    window.naytaKirjautuminen(lueTyviKirjautuminen());
    window.showModal();
}

}  // namespace kx::filings::efiling
