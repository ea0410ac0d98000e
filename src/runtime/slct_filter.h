#pragma once

#include <QDialog>

class QFrame;
class QListWidget;

namespace kx::runtime {

// "Tietojen rajaus", the list selection: the caller fills List1, may select a
// line and set the caption, shows the dialog modally, and then reads
// ValintaTulos (runtime/handover.h) or the list's selected row. ValintaTulos
// is emptied when the dialog loads, becomes the chosen line when the user
// accepts (a click or double click on a line, Enter), and is empty after Esc.
// The dialog hides itself and stays loaded; the title bar's close unloads it,
// which leaves it as freshly loaded (empty ValintaTulos, an empty list).
class SlctFilter : public QDialog {
    Q_OBJECT
  public:
    explicit SlctFilter(QWidget* parent = nullptr);
    ~SlctFilter() override;

    QFrame* Panel3D1 = nullptr;
    QListWidget* List1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void acceptLine();
    void cancel();
    void savePlacement();
};

}  // namespace kx::runtime
