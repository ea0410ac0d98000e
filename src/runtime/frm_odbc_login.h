#pragma once

// The database login dialog of the server kinds: a data source (a DSN or a
// connection text without one) for the server kind, or the web server's
// address, the script and the database for the web-service kind; the user,
// the password and "Muista salasana". The same texts in every edition.
//
// Start-up for the server kind: LoginDatabase() shows the dialog modally;
// for the web-service kind: PHPLoginDatabase() prepares it and the caller
// shows it modally (exec()). Either way the caller reads bAccepted after the
// dialog is hidden and then deletes it. The work of the OK button is
// acceptLogin (server_login.h).

#include "runtime/server_login.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::runtime {

class frmODBCLogin : public QDialog {
    Q_OBJECT
  public:
    explicit frmODBCLogin(QWidget* parent = nullptr);
    ~frmODBCLogin() override;

    // Prepares the ODBC mode, fills the boxes from the stored "DSN", "UID"
    // and "PWD" and shows the dialog modally; returns when it is hidden.
    void LoginDatabase();
    // Prepares the PHP mode and fills the boxes from "PHPURL", "PHPFile",
    // "MySQLDb", "UID" and "PWD"; does not show the dialog.
    void PHPLoginDatabase();
    // The properties of the current database in an information box (also on
    // a double click on the window's background).
    void ShowConnectInfo();

    // True after a successful OK or the MS Access button, False after
    // Cancel or the close box.
    bool bAccepted = false;

    LoginMode mode() const { return mode_; }

    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDatabase = nullptr;
    QLineEdit* txtURL = nullptr;
    QLabel* lblDatabase2 = nullptr;
    QLineEdit* txtphpFile = nullptr;
    QLabel* lblDatabase3 = nullptr;
    QLineEdit* txtMySQLDb = nullptr;
    QLabel* lblLabels0 = nullptr;  // lblLabels(0)
    QLineEdit* txtUserName = nullptr;
    QLabel* lblLabels1 = nullptr;  // lblLabels(1)
    QLineEdit* txtPassword = nullptr;
    QCheckBox* cbSavepassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdConnectToAccess = nullptr;

    void reject() override;  // Esc: as the Cancel button

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdConnectToAccess_Click();
    void fill(const StoredLogin& stored);
    void savePlacement();

    LoginMode mode_ = LoginMode::None;
    bool placementSaved_ = false;
};

}  // namespace kx::runtime
