#pragma once

// "Palkkatietoilmoitus tulorekisteriin": the payroll's window for the
// income register. Its first tab files the earnings payment report of one
// pay batch and follows it up (status, invalidation, the reports the relay
// keeps); the second files the employer's separate report of a month. Every
// exchange goes through LahetaXML and is written to the transfer log.

#include "filings/transport/batch_pays.h"
#include "filings/transport/control_messages.h"
#include "filings/transport/message_display.h"
#include "filings/transport/relay_exchange.h"
#include "filings/transport/relay_lists.h"
#include "filings/transport/transfer_log.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QAction;

namespace kx::filings {

// The text of a grid's cell; empty when the cell holds nothing.
QString tableText(const QTableWidget* table, int row, int column);

class PIlmoitusKatre : public QWidget {
    Q_OBJECT
  public:
    explicit PIlmoitusKatre(QWidget* parent = nullptr);
    ~PIlmoitusKatre() override;

    void Form_Load();
    // The tab a command opens on; the window stays as it is otherwise.
    void showTab(int tab);

    // For the developers, started from code only: the procedure's source on
    // the clipboard (else the pay report's procedure kept in the working
    // folder) is put back on the clipboard as a first version in PHP.
    // Returns 0; a missing source reaches the caller's error handling.
    int MuunnaPhpKoodiksi();

    // Tab 0: the pay batch.
    void cboMaksupv_Click();
    void cboMaksuera_Click();
    void haePalkkaeranPalkat();
    void cmdLahetaPalkkailmoitus_Click();
    void cmdMuodostaXML_Click();
    void cmdMitatoiPalkkailmoitus_Click();
    void cmdTarkistaTila_Click();
    void haeLahetetytValityspalvelimelta();
    void mnuNayta2_Click();
    void mnuTarkistaTila2_Click();
    void mnuInvalidate2_Click();
    // The pays grid's pop-up: one pay on its own.
    void mnuLahetaUusi_Click();
    void mnuLahetaKorvaava_Click();
    void mnuTarkistaTilaPalkka_Click();
    // Tab 1: the separate report.
    void cboKk_Click();
    void haeKkYhteensa();
    void haeValityspalvelimeltaEI();
    void cmdMuodostaXmlEI_Click();
    void cmdLahetaErillisilmoitus_Click();
    void cmdMitatoiErillisilmoitus_Click();
    void cmdTarkistaTila_Erillisilmoitus_Click();
    void vaSpreadErillisilm_Click();
    // Both tabs.
    void cmdEcho_Click();
    void cmdNaytaXml_Click();
    void cmdCopyToC_Click();
    void txtSearch_Change(int index);
    void cmdShowLogfile_Click();

    // The window's texts.
    QString LahetettavaXml;
    QString IlmoituksetXml;
    QString TuotantoYmparisto = QStringLiteral("true");
    QString PalkanmaksajanYtunnus;

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, 3> Text0{};  // 1: sender, 2: password
    QCheckBox* CheckTallennaSalasana = nullptr;
    QCheckBox* CheckNaytaSalasana = nullptr;
    std::array<QLabel*, 2> lblAsiointitapa{};
    std::array<QRadioButton*, 2> optionTulolajit{};
    QGroupBox* Frame8 = nullptr;
    QPushButton* cmdEcho = nullptr;
    QCheckBox* chkTest = nullptr;
    QPlainTextEdit* txtTransferLog = nullptr;
    QPushButton* cmdShowLogfile = nullptr;
    QPushButton* cmdOhje = nullptr;
    QPushButton* Command1 = nullptr;

    QComboBox* cboMaksupv = nullptr;
    QComboBox* cboMaksuera = nullptr;
    std::array<QComboBox*, 2> cboPalkanmaksukausi{};
    QPushButton* cmdLahetaPalkkailmoitus = nullptr;
    QPushButton* cmdMuodostaXML = nullptr;
    QPushButton* cmdTarkistaTila = nullptr;
    QPushButton* cmdMitatoiPalkkailmoitus = nullptr;
    std::array<QTableWidget*, 3> vaSpread5{};  // 0, 1: the reports; 2: the pays
    std::array<QLineEdit*, 2> txtSearch{};
    std::array<QPushButton*, 2> cmdNaytaXml{};
    std::array<QPushButton*, 2> cmdCopyToC{};
    QPushButton* cmdHaeIlmoitukset = nullptr;
    QTableWidget* vaSpreadIlmoitukset = nullptr;
    QMenu* mnuAction2 = nullptr;
    QMenu* mnuPalkka = nullptr;  // on the pays grid

    QComboBox* cboKk = nullptr;
    QComboBox* cboVuosi = nullptr;
    QLineEdit* txtPalkatYht = nullptr;
    QCheckBox* chkEiPalkkoja = nullptr;
    QLineEdit* txtSvMaksu = nullptr;
    QLineEdit* txtSvMaksuVahennys = nullptr;
    QPushButton* cmdLahetaErillisilmoitus = nullptr;
    QPushButton* cmdMuodostaXmlEI = nullptr;
    QPushButton* cmdTarkistaTila_Erillisilmoitus = nullptr;
    QPushButton* cmdMitatoiErillisilmoitus = nullptr;
    QTableWidget* vaSpreadErillisilm = nullptr;

    // The text viewer (the modal frmEditor); tests put their own in.
    std::function<void(const QString& caption, const QString& text)> viewer;
    // Today as the window sees it (January picks the previous year's month).
    std::function<QDate()> today;

    bool latausKeskeytetty() const { return latausKeskeytetty_; }
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    const TransferLog& transferLog() const { return log_; }
    FilingEnvironment& environment() { return env_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // On activation no list shows its text selected.
    void changeEvent(QEvent* event) override;

  private:
    void buildLayout();
    QWidget* buildWageTab();
    QWidget* buildSeparateTab();
    void connectHandlers();
    void SSTab1_Click();
    void setSenderKind();
    void showRows(int grid, const QList<DisplayRow>& rows);
    // Builds the batch's report (or the one pay's) under the delivery id,
    // checks it against the register's schema, keeps a copy in the working
    // folder and shows it; false when the build stopped or the check failed.
    bool buildAndShowWageReport(const QString& deliveryId, const QString& actionCode = {},
                                const QString& reportId = {}, const QString& palkkaId = {});
    // The build and its schema check alone, into LahetettavaXml.
    bool buildWageReport(const QString& deliveryId, const QString& actionCode = {},
                         const QString& reportId = {}, const QString& palkkaId = {});
    // False after the message when LahetettavaXml fails the register's schema.
    bool schemaAccepted();
    void keepAndShowWageReport(const QString& deliveryId);
    void showWageRows();
    // The batch's delivery as "Näytä ilmoitus" shows it and "Lähetä
    // ilmoitus" sends it: the batch, or of a batch the register has as
    // valid the replacement of its changed pays (with the report ids they
    // replace); ready is false after a stop, a refusal or a Cancel.
    struct WageDelivery {
        bool ready = false;
        QString deliveryId;
        QHash<std::int64_t, QString> replaced;
    };
    WageDelivery buildBatchReport(bool sending);
    WageDelivery replacementOfChanged(const QString& sentId, bool sending);
    // The copy of a sent delivery, once the relay has taken it.
    void keepWhatWasSent(const QString& deliveryId, const QString& message);
    static QString reportFolder();
    void lahetayksittainenPalkka(const QString& actionCode);
    // The pays grid's chosen row; -1 after the message when none is chosen.
    int chosenPayRow() const;
    void refreshBatch();
    void showBatchPays(const QList<BatchPay>& pays);
    void showSentWageReports(const QList<SentWageReport>& rows);
    void showSentSeparateReports(const QList<SentSeparateReport>& rows);
    void TextToLog(const QString& line);
    QStringList payDeliveryIds() const;
    QList<BatchPay> gridPays() const;
    QDate chosenPayDate() const;
    MessageContext messageContext() const;
    // The transport with the window's sender, password and switches.
    FilingResult send(const QString& soapAction, const QString& deliveryId,
                      const QString& actionText, const QString& xml, const QString& dataType,
                      const QString& jobType, const QString& actionCode, bool save = true,
                      const QString& palkkaId = {}, const QList<std::int64_t>& palkkaIds = {});
    QString statusRequestWithRetry(const QString& dataType, const QString& deliveryId,
                                   const QString& actionText, const QString& actionCode,
                                   bool save, const QString& palkkaId = {});
    int activeSentRow() const;
    QStringList listedSeparateIds() const;
    void formatAmountBox(QLineEdit* box);

    TransferLog log_;
    FilingEnvironment env_;
    QString tag_;
    bool latausKeskeytetty_ = false;
    bool disableBatchClick_ = false;
};

}  // namespace kx::filings
