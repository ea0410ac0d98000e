#pragma once

// Pay slips by e-mail: the pays of a pay date (and batch) with each
// earner's address; the ticked pay slips are printed one by one into PDF
// files of the private attachment folder, mailed over SMTP and marked sent
// in the pay. A cancel button is polled between the rows.

#include <QDateTime>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::outputs {

class frmPalkkaerittelyEM : public QWidget {
    Q_OBJECT
  public:
    explicit frmPalkkaerittelyEM(QWidget* parent = nullptr);

    // Refuses to open (LatausKeskeytetty) when mail goes through the
    // desktop mail program: pay slips leave only over SMTP.
    void Form_Load();
    QString tag() const { return tag_; }  // the pay slip's report file
    void setTag(const QString& tag) { tag_ = tag; }

    void Combo1_Click();
    void Combo2_Click();
    void NaytaPalkat();
    // Prints the current list's pay slip by the selection; True only when
    // the runner made it (and, for a file, the file is there and not empty).
    bool luoPdf(int destination, const QString& outputFile, const QString& selection);
    void ForminLukitus(bool lock);

    void cmdShow_Click();
    void cmdSendPdfFiles_Click();
    void cmdCancel_Click() { Keskeytetty = true; }
    void cmdCheckAll_Click();
    void cmdCheckNone_Click();

    // The grid's columns.
    enum Column { Sent = 1, Send, Identity, Name, Address, Gross, Withheld, Paid, Id };

    bool Keskeytetty = false;
    // The clock of the file names; the current time unless a test sets it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // What runs between two rows of a send run: the event loop once, so that
    // a press of the cancel button is seen. Tests press it here.
    std::function<void()> betweenRows;

    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtEMailMsg = nullptr;
    QComboBox* Combo1 = nullptr;  // pay date
    QComboBox* Combo2 = nullptr;  // batch
    QComboBox* Combo3 = nullptr;  // the pay slip variant
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdSendPdfFiles = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCheckAll = nullptr;
    QPushButton* cmdCheckNone = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadPayDates();
    void sendRun();
    QString pdfFileName(const QString& payId) const;
    QString settingsPath() const;

    QString tag_;
    bool loaded_ = false;  // the settings were read, so closing writes them back
    bool selectingBatch_ = false;
};

// The settings text of the window, made company-specific.
inline const QString kPaySlipMailSettings = QStringLiteral("email_settings_palkat.txt");

// The two pay slip variants of the window's form list.
QStringList paySlipVariants();

void registerPaySlipMailWindow();

}  // namespace kx::payroll::outputs
