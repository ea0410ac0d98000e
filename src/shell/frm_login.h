#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::shell {

// The login dialog: the local login at start-up, and the change of user name
// and password. The dialog answers through its tag: "Ok" when confirmed,
// empty after Cancel, Esc or the close box; it hides itself, so the opener
// reads the boxes and then deletes it.
class frmLogin : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Login, ChangePassword };
    explicit frmLogin(Mode mode, QWidget* parent = nullptr);

    QString tag() const;
    Mode mode() const { return mode_; }

    QLabel* lblUserName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLabel* lblPassword = nullptr;  // "Nykyinen salasana" when changing
    QLineEdit* txtPassword = nullptr;
    QLabel* lblNewPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QLabel* lblConfirmPassword = nullptr;
    QLineEdit* txtConfirmPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void reject() override;

  private:
    Mode mode_;
};

}  // namespace kx::shell
