#pragma once

// "Kalvento ohjelmien päivitys": the version in use and the one on offer,
// the days of the last check, download and install, and the buttons that
// check and install.

#include "admin/update/program_update.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kx::admin::update {

class frmUpdate : public QDialog {
    Q_OBJECT
  public:
    explicit frmUpdate(QWidget* parent = nullptr);
    // For tests: the window of an installation elsewhere.
    explicit frmUpdate(UpdateEnvironment environment, QWidget* parent = nullptr);
    ~frmUpdate() override;

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    void cmdCheckUpdates_Click();
    void cmdDownloadUpdates_Click();
    void cmdInstallUpdates_Click();

    ProgramUpdate& update() { return *update_; }

    QPushButton* cmdCheckUpdates = nullptr;
    QPushButton* cmdInstallUpdates = nullptr;
    QPushButton* cmdDownloadUpdates = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<QLabel*, 2> lblFTPLoadFile{};
    std::array<QLabel*, 2> lblLastChecked{};
    QLabel* lblLastDownload0 = nullptr;    // lblLastDownload(0)
    QLabel* lblLastDownloaded1 = nullptr;  // lblLastDownloaded(1)
    std::array<QLabel*, 2> lblLastUpdated{};
    QLabel* lblMessage = nullptr;  // its tag (the token) is update().token()
    QProgressBar* ProgressBar1 = nullptr;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    void showState();
    void showDay(QLabel* label, int day);

    std::unique_ptr<ProgramUpdate> update_;
    QString tag_;
};

}  // namespace kx::admin::update
