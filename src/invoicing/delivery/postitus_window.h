#pragma once

// "Verkko- ja/tai postilaskujen lähetys": the invoices of a search listed for
// sending by one route, ticked by the user and sent one by one, with the
// relay account, the e-mail texts and the connection log.

#include "invoicing/delivery/finvoice_selection.h"
#include "invoicing/delivery/postitus_run.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing {

class frmPostitus : public QDialog {
    Q_OBJECT
  public:
    explicit frmPostitus(SendRoute route, QWidget* parent = nullptr);
    ~frmPostitus() override;

    QComboBox* cboOperaattori = nullptr;
    QLineEdit* Text0[3] = {};  // 1 user name, 2 password
    QCheckBox* CheckTallennaSalasana = nullptr;
    QCheckBox* CheckNaytaSalasana = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtLaskunro1 = nullptr;
    QLineEdit* txtLaskunro2 = nullptr;
    QLineEdit* txtPaiva1 = nullptr;
    QLineEdit* txtPaiva2 = nullptr;
    QComboBox* cboLaskutustapa = nullptr;
    QPushButton* cmdHaeLaskut = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPushButton* cmdSetDefault = nullptr;
    QCheckBox* cbToSender = nullptr;
    QPlainTextEdit* txtEMailMsg = nullptr;
    QPushButton* cmdCheck[2] = {};  // 0 untick all, 1 tick all
    QPlainTextEdit* txtTransferLog = nullptr;
    QPushButton* cmdShowLogfile = nullptr;
    QPushButton* cmdSendPdfFiles[2] = {};  // 0 send, 1 check the current invoice
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdHelp = nullptr;

    SendRoute route() const { return route_; }
    // The search of the criteria typed; false when it was refused or found
    // nothing.
    bool cmdHaeLaskut_Click();
    // Fills both grids from a search.
    void showInvoices(const OfferedInvoices& offered);
    void cmdCheck_Click(int index);
    void cmdSendPdfFiles_Click(int index);
    void cmdCancel_Click();
    void cmdSetDefault_Click();
    void cmdShowLogfile_Click();
    void cmdHelp_Click();
    void cmdOk_Click();
    void ForminLukitus(bool lock);
    bool running() const { return running_; }
    // Saves the account and the e-mail texts.
    void Form_Unload();

    // Prints one invoice to a PDF file; empty until the report road prints
    // invoices, and sending then says that it is not built.
    PdfMaker makePdf;
    // Shows one invoice in the report window ("&Näytä lasku").
    std::function<void(qint64 invoiceNumber)> showInvoice;
    // The relay upload; empty: Lahetys on the window's route.
    Uploader upload;
    // The run's clock for tests; invalid: now.
    QDateTime runStart;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Form_Load();
    SendingAccount typedAccount() const;
    EmailTexts typedEmail() const;
    SendRoute route_;
    bool LahetysKeskeytetty = false;
    bool running_ = false;
    bool closeAfterRun_ = false;
    std::unique_ptr<SendLog> log_;
};

}  // namespace kx::invoicing
