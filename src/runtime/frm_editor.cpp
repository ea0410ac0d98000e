/*
 * Shows a plain text in one of two boxes, lets the user edit it and asks about saving when the
 * window closes. The constructor reads the hand-over values, loads the file and picks the box.
 * From then on noteChange() follows both boxes, holding the length limit and recording user edits
 * in the tag and in a flag per box. The menu, Esc and the title bar all go through mayClose(),
 * which decides from those marks. EditoriTila and EditoriTiedosto are read again on later calls,
 * so they must stay unchanged until the window has closed.
 */
#include "runtime/frm_editor.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/handover.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kx::runtime {

namespace ui = kx::platform::ui;

namespace {

// Where the window was last closed, for the rest of the run.
QRect g_lastGeometry;

QFont editorFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPointSizeF(9.75);
    return font;
}

QPlainTextEdit* makeBox(QWidget* parent, const QString& name, bool wrap) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(editorFont());
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

}  // namespace

frmEditor::frmEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEditor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    menuBar = new QMenuBar(this);
    MnuEnd = menuBar->addAction(QStringLiteral("&Sulje"));
    MnuEnd->setObjectName(QStringLiteral("MnuEnd"));
    txtEdit = makeBox(this, QStringLiteral("txtEdit"), false);
    txtEdit2 = makeBox(this, QStringLiteral("txtEdit2"), true);
    // In the wrapping box a window without a file starts with this single space, until the caller
    // fills in its own text.
    txtEdit2->setPlainText(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(txtEdit);
    layout->addWidget(txtEdit2);
    resize(640, 480);

    // Connected before the file is loaded, so loading runs noteChange() as well; the window is
    // still hidden then, and nothing is marked as changed.
    connect(txtEdit, &QPlainTextEdit::textChanged, this, [this] { noteChange(txtEdit); });
    connect(txtEdit2, &QPlainTextEdit::textChanged, this, [this] { noteChange(txtEdit2); });
    connect(MnuEnd, &QAction::triggered, this, [this] {
        if (mayClose()) hide();
    });

    // Load.
    if (g_lastGeometry.width() > 0 && g_lastGeometry.height() > 0) setGeometry(g_lastGeometry);
    setTag(this, QString());
    if (!EditoriTiedosto.isEmpty()) {
        LueTiedostoEditoriin();
        setWindowTitle(EditoriOtsikko.isEmpty() ? EditoriTiedosto : EditoriOtsikko);
    }
    txtEdit->setVisible(EditoriTila == 1);
    txtEdit2->setVisible(EditoriTila != 1);
    // The English caption is set with or without a file. Underscores are replaced after the
    // translation, so TranslText still gets the caption with them in place.
    if (kx::core::englishEdition()) {
        MnuEnd->setText(kx::core::TranslText(QStringLiteral("Close")));
        QString caption =
            kx::core::TranslText(EditoriOtsikko.isEmpty() ? EditoriTiedosto : EditoriOtsikko);
        caption.replace(QLatin1Char('_'), QLatin1Char(' '));
        setWindowTitle(caption);
    }
    txtEditChanged_ = false;
    txtEdit2Changed_ = false;
}

QString frmEditor::tag() const { return tagOf(this); }

QPlainTextEdit* frmEditor::visibleBox() const { return EditoriTila == 1 ? txtEdit : txtEdit2; }

bool frmEditor::changed(const QPlainTextEdit* box) const {
    return box == txtEdit ? txtEditChanged_ : txtEdit2Changed_;
}

void frmEditor::resetChanged(QPlainTextEdit* box) {
    (box == txtEdit ? txtEditChanged_ : txtEdit2Changed_) = false;
}

// Stores the limit without cutting the text already in the boxes; that text is checked at its next
// change.
void frmEditor::setMaxLength(int characters) { maxLength_ = characters; }

void frmEditor::noteChange(QPlainTextEdit* box) {
    if (trimming_) return;
    if (maxLength_ > 0) {
        // characterCount() also counts the document's closing paragraph separator, so an empty box
        // gives 1 and a length of 0.
        const int length = box->document()->characterCount() - 1;
        if (length > maxLength_) {
            // What did not fit is what was just put in before the caret.
            const QSignalBlocker quiet(box);
            trimming_ = true;
            QTextCursor cursor = box->textCursor();
            const int excess = length - maxLength_;
            const int end = cursor.position();
            // With a limit of 10, pasting 5 characters at position 3 of an 8-character text gives
            // length 13, excess 3 and the caret at 8. Positions 5 to 8 are removed, which keeps
            // the first 2 pasted characters and all of the old text.
            cursor.setPosition(std::max(0, end - excess));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            // The caret can stand too near the start to cover the excess, for instance at 0 after
            // the whole text was set by code. The rest is then cut from the end of the text, down
            // to the limit.
            if (box->document()->characterCount() - 1 > maxLength_) {
                cursor.movePosition(QTextCursor::End);
                cursor.setPosition(maxLength_, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
            trimming_ = false;
        }
    }
    // Only the user changes the text while the window is shown, by whatever
    // means: keys, the context menu's paste, dragging text in. The caller's
    // own filling happens before the window is shown and is no change, so a
    // text only shown (a report, a log) never asks to be saved.
    if (!isVisible() || !box->isVisible() || box->isReadOnly()) return;
    (box == txtEdit ? txtEditChanged_ : txtEdit2Changed_) = true;
    setTag(this, ChangedTag);
}

void frmEditor::LueTiedostoEditoriin() {
    // Returning here leaves the box as it was, and the constructor still sets the caption.
    if (!kx::core::TiedostoOlemassa(EditoriTiedosto)) return;
    try {
        QString text = kx::core::readTextFile(EditoriTiedosto);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        visibleBox()->setPlainText(text);
    } catch (const kx::platform::Error&) {
        ui::MsgBox(QStringLiteral("Virhe.  Tiedoston ") + EditoriTiedosto.toUpper() +
                       QStringLiteral(" avaus"),
                   ui::style::Exclamation, QStringLiteral("Tekstinkäsittely"));
    }
}

void frmEditor::SiirraRivinAlkuun() {
    QPlainTextEdit* box = visibleBox();
    QTextCursor cursor = box->textCursor();
    if (cursor.block().blockNumber() == 0) return;
    // A block is a whole paragraph, so in the wrapping box the caret passes the visual line starts
    // and stops after the real line break.
    cursor.movePosition(QTextCursor::StartOfBlock);
    box->setTextCursor(cursor);
}

void frmEditor::SiirraTekstinAlkuun() {
    QPlainTextEdit* box = visibleBox();
    QTextCursor cursor = box->textCursor();
    // An empty document has a character count of 1, so the minimum gives 0 there; position 1 would
    // not exist.
    cursor.setPosition(std::min(1, box->document()->characterCount() - 1));
    box->setTextCursor(cursor);
    SiirraRivinAlkuun();
}

bool frmEditor::mayClose() {
    // Kept even when the user then cancels; the next window of this run opens at the last stored
    // place.
    g_lastGeometry = geometry();
    QPlainTextEdit* box = visibleBox();
    const bool withFile = !EditoriTiedosto.isEmpty();
    // With a file the tag decides; without one it is the visible box's own flag, which the caller
    // can clear through resetChanged().
    if (withFile ? tag() != ChangedTag : !changed(box)) {
        setTag(this, QString());
        return true;
    }
    const int question = ui::style::YesNoCancel + ui::style::Question;
    const int answer = kx::core::englishEdition()
                           ? kx::core::TranslMsgBox(QStringLiteral("Save changes?"), question)
                           : ui::MsgBox(QStringLiteral("Tallennetaanko muutokset"), question,
                                        QStringLiteral("Lopetus"));
    if (answer == ui::answer::Yes) {
        if (withFile) {
            try {
                kx::core::writeTextFile(
                    EditoriTiedosto,
                    kx::core::SiistiTeksti(box->toPlainText()) + QStringLiteral("\r\n"));
            } catch (const kx::platform::Error& error) {
                // The text stays on the screen rather than being lost.
                kx::core::KasitteleVirhe(error);
                // A failed save counts as a refusal to close.
                return false;
            }
        }
        return true;
    }
    if (answer == ui::answer::No) {
        if (!withFile) {
            // An empty tag tells the caller, who holds the only copy of a text without a file,
            // that the edits were dropped.
            setTag(this, QString());
            resetChanged(box);
        }
        return true;
    }
    // Cancel, or any other answer than yes or no, keeps the window open with its marks untouched.
    return false;
}

void frmEditor::closeEvent(QCloseEvent* event) {
    if (mayClose()) {
        event->accept();
        QDialog::reject();  // hides without running the check again
    } else {
        event->ignore();
    }
}

void frmEditor::reject() {
    // Without the base call the dialog stays visible, and a modal opener keeps waiting.
    if (mayClose()) QDialog::reject();
}

}  // namespace kx::runtime
