#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kx::runtime {

// The progress window with an abort button. The opener sets the caption,
// Label1 (the message) and the four panels (two rows of a label and its
// value), shows the window without waiting, and between items of its work
// yields to the event loop and compares tag() with Command1's caption: once
// they are equal the user has asked to stop. The opener deletes the window
// at the end.
class WaitForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit WaitForm1(QWidget* parent = nullptr);

    QString tag() const;
    // The same comparison the openers make: tag() equals Command1's caption.
    bool abortRequested() const;

    QLabel* Label1 = nullptr;
    QLabel* Panel3D1 = nullptr;
    QLabel* Panel3D2 = nullptr;
    QLabel* Panel3D3 = nullptr;
    QLabel* Panel3D4 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Keskeytys", English "&Cancel"
};

}  // namespace kx::runtime
