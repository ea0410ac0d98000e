#pragma once

// "Verkkolaskut": the batch the writer has just written. The user views one
// invoice, checks one or all, and sends the batch; the invoices that went get
// the delivery stamp.

#include "invoicing/einvoice/finvoice_send.h"
#include "invoicing/einvoice/finvoice_writer.h"

#include <QDialog>
#include <QList>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}
namespace kx::runtime {
class webBrowser2;
}

namespace kx::invoicing {

class frmVerkkolaskut : public QDialog {
    Q_OBJECT
  public:
    explicit frmVerkkolaskut(QWidget* parent = nullptr);
    ~frmVerkkolaskut() override;

    // The writer's batch: its file, its condition and one row per invoice.
    void fill(const FinvoiceResult& batch);
    // The invoice numbers of the list, in list order.
    QList<qint64> listedNumbers() const;
    // The invoices the batch file holds, as the writer wrote them: the ones a
    // send stamps, whatever rows the list still shows.
    const QList<qint64>& batchNumbers() const { return written_; }

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtKansio = nullptr;
    QPlainTextEdit* txtWhereEhto = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    platform::grid::SpreadGrid* vaSpread2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdSendFinvoice = nullptr;
    QPushButton* cmdCheck = nullptr;
    QPushButton* cmdCheckAll = nullptr;
    QPushButton* cmdFeedback = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdPoistakaikki = nullptr;

    // The show and check behind "Näytä lasku", "Tarkista lasku" and
    // "Tarkista kaikki": mode 0 shows, any other checks rows first..last.
    void TarkistaVerkkolaskut(int mode, int firstRow, int lastRow);
    void cmdSendFinvoice_Click();
    void cmdFeedback_Click();
    void cmdHelp_Click();
    void cmdPoistakaikki_Click();
    // Removes the active row from the list; no file is deleted.
    void PoistaValittuLasku();

    // The help text's paragraphs.
    QString helpText() const;

    // Where the window asks for the send (frmSendFinvoices by default) and
    // shows a rendered invoice (modally by default); tests give their own.
    std::function<SendChoice(const ServiceAccount&)> askSend;
    std::function<void(runtime::webBrowser2&)> showBrowser;

  private:
    void disableEmptyList();
    FinvoiceSelection selection_;
    QList<qint64> written_;  // the invoices the batch file holds
};

// Opens the window on a batch, modeless; the one window is reused.
frmVerkkolaskut* showBatchWindow(const FinvoiceResult& batch);

}  // namespace kx::invoicing
