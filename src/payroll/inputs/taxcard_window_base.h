#pragma once

// What the two tax-card windows share: the web-service account and test
// selector, the company fields, the tax-card table, the connection log with
// its viewer, and the save button. VeroprosenttiHaku and VerokorttienHaku add
// their own fetch.

#include "payroll/inputs/taxcard_save.h"
#include "payroll/inputs/taxcard_table.h"
#include "platform/db/database.h"
#include "runtime/send_log.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::payroll::inputs {

class TaxCardWindowBase : public QWidget {
    Q_OBJECT
  public:
    explicit TaxCardWindowBase(TaxCardWindow kind, QWidget* parent = nullptr);
    ~TaxCardWindowBase() override;

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void TextToLog(const QString& message);
    void cmdShowLogfile_Click();
    void cmdHelp_Click();
    void cmdSave_Click();

    // The table as the grid shows it (the user may edit the new values).
    TaxCardTable table() const;
    void showTable(const TaxCardTable& table);
    QString logFilePath() const;

    std::array<QLineEdit*, 3> Text0{};  // 1 user name, 2 password
    QCheckBox* CheckNaytaSalasana = nullptr;
    QCheckBox* CheckTallennaSalasana = nullptr;
    QGroupBox* Frame8 = nullptr;
    QCheckBox* chkTest = nullptr;
    QLineEdit* txtYTunnus = nullptr;
    QLineEdit* txtYhtionimi = nullptr;
    QPlainTextEdit* txtTransferLog = nullptr;
    QPushButton* cmdShowLogfile = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdSave = nullptr;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's own inputs (above the table) and buttons.
    QVBoxLayout* inputsArea() const { return inputs_; }
    QVBoxLayout* buttonsArea() const { return buttons_; }
    platform::db::Database& database();
    QString directTransferFile() const { return transferFile_; }
    runtime::SendLog& log() { return *log_; }
    virtual QString helpText() const = 0;
    virtual void afterLoad() {}
    virtual void afterSave(int stored) = 0;

  private:
    void CheckNaytaSalasana_Click();
    TaxCardWindow kind_;
    QString tag_;
    QString accountFile_;
    QString transferFile_;
    platform::db::Database db_;
    std::unique_ptr<runtime::SendLog> log_;
    QVBoxLayout* inputs_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
};

}  // namespace kx::payroll::inputs
