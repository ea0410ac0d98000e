#pragma once

// "Käyttöoikeudet": the main user of the hosted remote service sets which
// company databases of the working folder each user may open. The rights are
// the lines of the working folder's rights file that start-up reads; a tick
// in a user's row opens that database (for bookkeeping, every period of the
// company) to the user.

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kx::admin::users {

class frmUserControl : public QWidget {
    Q_OBJECT
  public:
    explicit frmUserControl(QWidget* parent = nullptr);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Lists the users of the rights file and the company databases with each
    // user's rights ticked. Outside remote-service mode, or for a customer
    // user, the loading fails.
    void Form_Load();
    // Adds the typed user as a row without rights; a user already listed is
    // only made current.
    void cmdLisaa_Click();
    // Writes every listed user's line; the window stays open.
    void cmdTallenna_Click();

    QLineEdit* txtKayttaja = nullptr;
    QPushButton* cmdLisaa = nullptr;
    QTableWidget* vaSpread1 = nullptr;  // a row per user, a column per database
    QPushButton* cmdTallenna = nullptr;
    QPushButton* cmdSulje = nullptr;

  private:
    void addUserRow(const QString& user, const QString& access);

    QString tag_;
    QStringList databases_;
};

// "frmUserControl" for the dispatcher: one window, not modal.
void registerUserControlWindow();

}  // namespace kx::admin::users
