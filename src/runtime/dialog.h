#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace kx::runtime {

// The list pick: the caller sets the caption ("Tiedoston valinta", say),
// fills List1 (kept sorted), calls GetFileName and deletes the dialog after
// it. Callers skip the dialog when the list holds one line (they use it) or
// none.
class Dialog : public QDialog {
    Q_OBJECT
  public:
    explicit Dialog(QWidget* parent = nullptr);

    // Shows the dialog modally. The selected line when the user confirmed
    // (OK, Enter or a double click on a line); the empty text after Cancel,
    // Esc or the title bar's close, and when no line is selected.
    QString GetFileName();

    QString tag() const;

    QListWidget* List1 = nullptr;
    QPushButton* OKButton = nullptr;  // "&Ok", the default button
    QPushButton* CancelButton = nullptr;

  private:
    void confirm();
};

}  // namespace kx::runtime
