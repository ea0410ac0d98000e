#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx::runtime {

// "Etsi", the find dialog of the register and payroll windows. The caller
// sets Label1's caption (the field searched), may preset Text1, shows the
// dialog modally and reads the window's tag: "Ok" when the user chose to find,
// then Text1 and whether Option1_0 (from the beginning) is chosen. Label1's
// tag is the caller's own: it keeps its last criterion there for find-next.
//
// Find hides the dialog, which keeps everything for the next time. Cancel and
// the title bar's close unload it: the caller holds on to the same object,
// so unloading puts it back as freshly loaded (designed texts, empty tag,
// empty text, Label1's tag cleared), and a cancel never reads as "Ok".
class frmEtsi : public QDialog {
    Q_OBJECT
  public:
    explicit frmEtsi(QWidget* parent = nullptr);

    QString tag() const;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1_0 = nullptr;  // "Tekstin alusta"
    QRadioButton* Option1_1 = nullptr;  // "Tekstistä", preselected
    QPushButton* OKButton = nullptr;    // "Etsi seuraava", the default button
    QPushButton* CancelButton = nullptr;

  public slots:
    void reject() override;  // Esc and the cancel button

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void load();
    void unload();
};

}  // namespace kx::runtime
