#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kx::runtime {

// The error text window: the opener creates it with new, sets Text1's text
// and shows it; "Ok" (the default button) unloads it, which deletes it.
class frmError : public QDialog {
    Q_OBJECT
  public:
    explicit frmError(QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;  // read-only
    QPushButton* Command1 = nullptr;  // "Ok"
};

}  // namespace kx::runtime
