/*
 * Collects the login details for a data source or for a web service and passes them to
 * acceptLogin(). The constructor builds one set of controls for both modes; LoginDatabase() or
 * PHPLoginDatabase() then sets the mode and fills the boxes from the stored login. OK hides the
 * dialog when the login is accepted, while Cancel, Esc and the close box hide it with bAccepted
 * false. The caller reads that flag once the dialog is hidden. The window's place is saved once,
 * at the close box or at the latest in the destructor.
 */
#include "runtime/frm_odbc_login.h"

#include "core/database.h"
#include "core/placement.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::runtime {

namespace ui = platform::ui;

namespace {

// Reading and saving the window's place must use this same section name, or the place is not found
// again.
const QString kPlacementSection = QStringLiteral("Login");

// Returns the widget with its own type, so a control can be created, named and stored in one
// expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

frmODBCLogin::frmODBCLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmODBCLogin"));
    setWindowTitle(QString::fromUtf8(kLoginTitle));
    // A fixed dialog: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblTitle = named(new QLabel(QString::fromUtf8(kLoginTitle), this), "lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblDescription = named(
        new QLabel(QStringLiteral("Valitse ODBC tietolähteen nimi sekä anna käyttäjän tiedot."),
                   this),
        "lblDescription");
    lblDescription->setWordWrap(true);

    lblDatabase = named(new QLabel(QStringLiteral("Tietolähde (DSN)"), this), "lblDatabase");
    txtURL = named(new QLineEdit(this), "txtURL");
    lblDatabase2 = named(new QLabel(QStringLiteral("PHP-tiedosto"), this), "lblDatabase2");
    txtphpFile = named(new QLineEdit(this), "txtphpFile");
    lblDatabase3 = named(new QLabel(QStringLiteral("Tietokannan nimi"), this), "lblDatabase3");
    txtMySQLDb = named(new QLineEdit(this), "txtMySQLDb");
    lblLabels0 = new QLabel(QStringLiteral("Käyttäjä"), this);
    // The two labels share one name and are told apart by their index, so named() is not used for
    // them.
    setControlIndex(lblLabels0, QStringLiteral("lblLabels"), 0);
    txtUserName = named(new QLineEdit(this), "txtUserName");
    lblLabels1 = new QLabel(QStringLiteral("Salasana"), this);
    setControlIndex(lblLabels1, QStringLiteral("lblLabels"), 1);
    txtPassword = named(new QLineEdit(this), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cbSavepassword =
        named(new QCheckBox(QStringLiteral("Muista salasana"), this), "cbSavepassword");

    cmdOK = named(new QPushButton(QStringLiteral("&Ok"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("&Peruuta"), this), "cmdCancel");
    cmdCancel->setAutoDefault(false);
    cmdConnectToAccess =
        named(new QPushButton(QStringLiteral("&MS Access"), this), "cmdConnectToAccess");
    cmdConnectToAccess->setToolTip(QStringLiteral("Kirjaudu MS Access kantaan"));
    cmdConnectToAccess->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblDatabase, 0, 0);
    grid->addWidget(txtURL, 0, 1);
    grid->addWidget(lblDatabase2, 1, 0);
    grid->addWidget(txtphpFile, 1, 1);
    grid->addWidget(lblDatabase3, 2, 0);
    grid->addWidget(txtMySQLDb, 2, 1);
    grid->addWidget(lblLabels0, 3, 0);
    grid->addWidget(txtUserName, 3, 1);
    grid->addWidget(lblLabels1, 4, 0);
    grid->addWidget(txtPassword, 4, 1);
    grid->addWidget(cbSavepassword, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdConnectToAccess);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblDescription);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The window follows the layout's size hint: it grows when PHPLoginDatabase() shows its rows
    // and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The PHP rows show only in the PHP mode.
    lblDatabase2->hide();
    txtphpFile->hide();
    lblDatabase3->hide();
    txtMySQLDb->hide();

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdConnectToAccess, &QPushButton::clicked, this,
            [this] { cmdConnectToAccess_Click(); });

    core::LueIkkunanSijainti(kPlacementSection, this);
}

// Covers the ways out that only hide the dialog, such as OK and Cancel, which do not save the
// place themselves.
frmODBCLogin::~frmODBCLogin() { savePlacement(); }

void frmODBCLogin::savePlacement() {
    if (placementSaved_) return;
    // Set before the attempt, so a failed write is not repeated by the destructor after the close
    // box. Catching everything also matters there, since an exception leaving a destructor ends
    // the program.
    placementSaved_ = true;
    try {
        core::TallennaIkkunanSijainti(kPlacementSection, this);
    } catch (...) {
        // The window file cannot be written: the next login opens where it
        // opened this time.
    }
}

// The part of the stored login that both modes share; each mode fills its own address boxes.
void frmODBCLogin::fill(const StoredLogin& stored) {
    txtUserName->setText(stored.user);
    txtPassword->setText(stored.password);
    cbSavepassword->setChecked(stored.remembered);
}

// Relies on the labels and hidden rows as the constructor left them. An object prepared by
// PHPLoginDatabase() does not get them back here, so use one object for one mode.
void frmODBCLogin::LoginDatabase() {
    mode_ = LoginMode::Odbc;
    const StoredLogin stored = readStoredLogin();
    txtURL->setText(stored.dsn);
    fill(stored);
    exec();
}

void frmODBCLogin::PHPLoginDatabase() {
    mode_ = LoginMode::Php;
    lblDescription->setText(QStringLiteral("Ilmoita PHP-yhteystiedot sekä käyttäjän tiedot."));
    // txtURL serves both modes, holding the data source in one and the web address in the other,
    // so its label has to change with the mode.
    lblDatabase->setText(QStringLiteral("Domain-osoite http://"));
    lblDatabase2->show();
    txtphpFile->show();
    lblDatabase3->show();
    txtMySQLDb->show();
    const StoredLogin stored = readStoredLogin();
    txtURL->setText(stored.phpUrl);
    txtphpFile->setText(stored.phpFile);
    txtMySQLDb->setText(stored.mySqlDb);
    fill(stored);
}

void frmODBCLogin::ShowConnectInfo() {
    const QString text = connectInfoText();
    if (text.isEmpty()) return;  // nothing could be opened; the opening said why
    ui::MsgBox(text, ui::style::Information);
}

void frmODBCLogin::cmdOK_Click() {
    // Set before the login is tried, so the flag means nothing while the dialog is open. After a
    // refused login the dialog stays up, and Cancel, Esc or the close box sets it back to false.
    bAccepted = true;
    LoginEntry entry;
    entry.mode = mode_;
    entry.address = txtURL->text();
    entry.phpFile = txtphpFile->text();
    entry.database = txtMySQLDb->text();
    entry.user = txtUserName->text();
    entry.password = txtPassword->text();
    entry.remember = cbSavepassword->isChecked();
    LoginOutcome outcome = LoginOutcome::StayOpen;
    try {
        outcome = acceptLogin(entry);
    } catch (...) {
        // A failure by exception is treated like a refusal, so the user can correct the entries
        // and try again; nothing may be thrown out into Qt's event loop.
        outcome = LoginOutcome::StayOpen;
    }
    // The address as it was cleaned ("http://" taken out).
    txtURL->setText(entry.address);
    // Written only when acceptLogin() changed it, because setText() would otherwise move the caret
    // and drop the selection for no reason.
    if (entry.password != txtPassword->text()) txtPassword->setText(entry.password);
    if (outcome == LoginOutcome::Accepted) hide();
}

void frmODBCLogin::cmdCancel_Click() {
    bAccepted = false;
    hide();
}

void frmODBCLogin::cmdConnectToAccess_Click() {
    bAccepted = true;
    // The boxes are ignored and acceptLogin() is not called. As bAccepted is true here as well,
    // this value is what tells the caller that the login was bypassed.
    core::TietokantaTyyppi = 0;
    hide();
}

// Replaces the base method, so Esc sets the flag as well as hiding the window.
void frmODBCLogin::reject() { cmdCancel_Click(); }

void frmODBCLogin::closeEvent(QCloseEvent* event) {
    // The close box unloads the dialog: whoever reads the flag afterwards
    // reads False.
    bAccepted = false;
    // Saved while the window is still on the screen; the base handler then calls reject(), which
    // hides it.
    savePlacement();
    QDialog::closeEvent(event);
}

void frmODBCLogin::mouseDoubleClickEvent(QMouseEvent* event) {
    QDialog::mouseDoubleClickEvent(event);
    ShowConnectInfo();
}

}  // namespace kx::runtime
