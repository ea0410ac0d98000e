#pragma once

// The maintenance window of the invoicing kinds, "Tietokannan huolto": the
// compaction of the company file, the consistency check of invoices, the
// deletion of invoices by months or numbers and the deletion of customers
// without invoices. The core's compaction borrows it as its progress display.

#include "admin/structure/invoice_deletion.h"

#include <QDialog>
#include <QString>
#include <functional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx::admin {

// True when the file can be opened and is not empty; an empty file is
// deleted. Never creates a file.
bool TiedostoAvattavissa(const QString& fileName);

class CompactForm : public QDialog {
    Q_OBJECT
  public:
    explicit CompactForm(QWidget* parent = nullptr);

    // Asks, then shows the window modally for the Finnish invoicing kinds, or
    // compacts at once for every other kind.
    void CompactStart();
    // Compacts TietokantaTiedosto; True when the compacted copy took its place.
    bool TiivistaTietokanta();

    QString TietokantaTiedosto;
    QString TilapaisTiedosto = QStringLiteral("S2DB.TMP");

    QRadioButton* Option1[2] = {};
    QRadioButton* Option3[2] = {};
    QRadioButton* Option5[2] = {};
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text[9] = {};  // Text[1] .. Text[8]
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAsiakkPoisto = nullptr;

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdAsiakkPoisto_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void optionClicked(QRadioButton* option);
    void deleteByMonths(int option);
    void deleteByNumbers(int option);
    // Asks, runs one of the deletions on the current database and reports.
    void runDeletion(const QString& question, bool paid,
                     const std::function<DeletionResult(platform::db::Database&,
                                                        const DeletionProgress&)>& deletion,
                     const QString& noneFound);
    bool TarkistaLaskukausi(QLineEdit* field);
    void runBusy(const std::function<void()>& work);

    QButtonGroup* options_ = nullptr;
};

// The window as the core's compaction shows its progress.
void installCompactProgress();

}  // namespace kx::admin
