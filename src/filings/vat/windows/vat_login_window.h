#pragma once

// What the two windows that file through the VAT REST relay share: the test
// frame and the login frame with their handling (the caption follows the test
// boxes, the password shown on request, the login help), the login kept in
// the company's account file, the connection log, and one call of the relay
// with its answer shown.

#include "filings/vat/vat_relay.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::filings::vat {

class VatLoginWindow : public QWidget {
    Q_OBJECT
  public:
    ~VatLoginWindow() override;

    virtual void cmdOhje_Click();
    void TextToLog(const QString& text);

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // The day the default period and the period lists start from.
    QDate tanaan = QDate::currentDate();

    QGroupBox* frameTestitila = nullptr;
    QCheckBox* chkTest = nullptr;
    QCheckBox* chkPintatesti = nullptr;
    QLineEdit* txtAineistonY = nullptr;
    QLineEdit* txtLahettajanY = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QCheckBox* CheckNaytaSalasana = nullptr;
    QPushButton* cmdOhje = nullptr;
    QPlainTextEdit* txtTransferlog = nullptr;

  protected:
    explicit VatLoginWindow(QWidget* parent);

    // The test frame and the login frame made, the sender's box labelled
    // senderLabel and tipped senderTip; the login frame is returned for the
    // window's layout.
    QGroupBox* makeLoginPart(const QString& senderLabel, const QString& senderTip);
    // The test boxes renew the caption, the show box unmasks the password,
    // the help button shows the login help.
    void connectLoginPart();
    // Whether the business ID typed for the return is refused by its check
    // (told, the focus back in its box): nothing is then fetched or written.
    bool businessIdRefused();
    // The caption; each window names its own.
    virtual void updateCaption() {}

    // The VAT settings read and the surface test box named; true when the
    // test mode file is there, the test frame then shown.
    bool loadTestMode();
    // The sender, the password and its save box from the account file; the
    // sender is the data owner when the file names none.
    void showAccount(const QString& accountFile);
    void saveAccount(const QString& accountFile) const;

    // One call of the relay with the window's login: the answer's log lines
    // and message shown. A fault is shown under errorTitle and gives nullopt.
    std::optional<VatExchange> sendToRelay(VatWindow window, const QString& sKausi,
                                           const QString& data, const QString& method,
                                           const QString& errorTitle);

  private:
    QString tag_;
};

}  // namespace kx::filings::vat
