#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace kx::runtime {

// The plain-text window, a viewer or editor of a text file or of a text the
// caller fills and reads back. The caller sets EditoriTiedosto, EditoriOtsikko
// and EditoriTila (runtime/handover.h), creates the window (which loads the
// file), may set the caption, the visible box's text, its read-only state,
// its maximum length and caret, shows the window modally, reads tag() and
// the box's text, and deletes the window.
//
// The tag reads "Tekstiä muokattu" once the user has changed the text while
// the window is shown: by typing, and equally by pasting, dropping or cutting
// with the mouse. Closing a changed text asks whether to save: yes writes
// the file (when there is one), no discards, cancel keeps the window open.
class frmEditor : public QDialog {
    Q_OBJECT
  public:
    explicit frmEditor(QWidget* parent = nullptr);

    static inline const QString ChangedTag = QStringLiteral("Tekstiä muokattu");
    QString tag() const;

    // The box of the current display mode: txtEdit in mode 1, txtEdit2 otherwise.
    QPlainTextEdit* visibleBox() const;

    // Each box's changed flag: set when the user changes its text while the
    // window is shown (what the caller fills in before is no change); reset
    // by No to the save question or by the caller.
    bool changed(const QPlainTextEdit* box) const;
    void resetChanged(QPlainTextEdit* box);

    // The most characters the boxes take; 0 for no limit.
    void setMaxLength(int characters);

    // Reads EditoriTiedosto into the box of the current display mode. A
    // missing or empty file (an empty one is deleted) loads nothing; one that
    // cannot be read is reported and loads nothing.
    void LueTiedostoEditoriin();

    // Caret to just after the nearest line break before it; stays when there
    // is none. SiirraTekstinAlkuun first puts the caret at position 1.
    void SiirraRivinAlkuun();
    void SiirraTekstinAlkuun();

    QPlainTextEdit* txtEdit = nullptr;   // no word wrap, both scroll bars
    QPlainTextEdit* txtEdit2 = nullptr;  // word wrap, vertical scroll bar
    QMenuBar* menuBar = nullptr;
    QAction* MnuEnd = nullptr;  // "&Sulje"

  public slots:
    void reject() override;  // Esc closes through the same check

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The close check; true when the window may go (hidden, the caller reads
    // the tag and text), false when it stays open.
    bool mayClose();
    void noteChange(QPlainTextEdit* box);

    bool txtEditChanged_ = false;
    bool txtEdit2Changed_ = false;
    int maxLength_ = 0;
    bool trimming_ = false;
};

}  // namespace kx::runtime
