#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kx::runtime {

// The information text window: the opener sets the caption and Text1's text
// (for instance the stored content of a sent e-filing, "Lähetetyt tiedot"),
// shows it modally and deletes it afterwards.
class frmTiedot : public QDialog {
    Q_OBJECT
  public:
    explicit frmTiedot(QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;  // read-only, both scroll bars, fills the window
};

}  // namespace kx::runtime
