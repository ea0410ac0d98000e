/*
 * Follows a text through frmEditor: loading, editing, and the question asked on closing. The file,
 * the display mode and the caption arrive through the globals EditoriTiedosto, EditoriTila and
 * EditoriOtsikko, which must be set before the window is built because the constructor uses them.
 * Answers to prompts are queued in ScriptedPrompts before the window runs, since the question
 * comes up while exec is still blocking. The outcome is read from the window's tag, the recorded
 * prompts and the bytes of the file.
 */
#include "runtime/frm_editor.h"
#include "runtime/handover.h"

#include "common/test_support.h"
#include "core/context.h"
#include "common/run_unprivileged.h"
#include "core/translation.h"
#include "dialog_driver.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace core = kx::core;
namespace ui = kx::platform::ui;
using kx::runtime::frmEditor;
using kx::test::pressKey;
using kx::test::readFileBytes;
using kx::test::typeText;
using kx::test::whenShown;
using kx::test::writeFileBytes;

namespace {

// A prompt style is a sum of a button set and an icon, so it can be compared as one number.
const int kQuestion = ui::style::YesNoCancel + ui::style::Question;

// Gives each test its own folder and its own scripted prompts, which both answer and record the
// questions. The handover is reset before and after, so a file name set by one test does not reach
// a test that wants an editor without a file.
class TextEditor : public ::testing::Test {
  protected:
    kx::test::TempFolder folder_;
    ui::ScriptedPrompts prompts_;
    void SetUp() override {
        core::resetContext();
        kx::runtime::resetHandover();
    }
    void TearDown() override {
        kx::runtime::resetHandover();
        core::resetContext();
        core::loadBuiltInTables(kx::test::dataPath(""));
    }
    // Writes the bytes as they are and hands the path to the next editor. It has to be called
    // before the frmEditor is constructed.
    QString logFile(const QByteArray& content) {
        const QString path = folder_.file("verokorttihaku.log");
        writeFileBytes(path, content);
        kx::runtime::EditoriTiedosto = path;
        return path;
    }
    // Shows the editor modally, runs the step in it and closes it from the
    // title bar as the user would.
    void runAndClose(frmEditor& editor, std::function<void()> step) {
        // The step is copied into the queued lambda, while the editor is captured by reference,
        // which holds because exec runs within this call. If the text was changed, close asks its
        // question here, so the answer must already be queued.
        whenShown(&editor, [&editor, step] {
            step();
            editor.close();
        });
        editor.exec();
    }
};

// Drops text onto the box as when it is dragged there with the mouse.
void dropText(QPlainTextEdit* box, const QString& text) {
    // The events below carry only a pointer to this data, so it has to outlive all three of them.
    QMimeData data;
    data.setText(text);
    const QPoint at(5, 5);
    // A drop is preceded by an enter and a move, as in a real drag, and goes to the viewport,
    // where the text box receives its mouse and drag events.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
}

TEST_F(TextEditor, AFileIsLoadedIntoTheWordWrappingBoxWithItsNameAsCaption) {
    // The byte e4 is "ä" in a single-byte Western encoding and would not be valid UTF-8 here. Each
    // carriage return and line feed pair turns into one line break in the box.
    const QString path = logFile("rivi 1\r\nrivi \xe4\r\n");
    frmEditor editor;
    // The window has not been shown yet, so isVisible would be false for both boxes. isVisibleTo
    // tells which one would appear with it.
    EXPECT_TRUE(editor.txtEdit2->isVisibleTo(&editor));
    EXPECT_FALSE(editor.txtEdit->isVisibleTo(&editor));
    EXPECT_EQ(editor.txtEdit2->toPlainText(), QString::fromUtf8("rivi 1\nrivi ä\n"));
    EXPECT_EQ(editor.windowTitle(), path);
    // Loading a file is no change by the user, so no mark is left.
    EXPECT_EQ(editor.tag(), "");
}

TEST_F(TextEditor, DisplayModeOneUsesTheBoxWithoutWordWrap) {
    logFile("a\r\n");
    // Mode 1 moves the text to the other box. A caption given by the caller takes the place of the
    // path in the title.
    kx::runtime::EditoriTila = 1;
    kx::runtime::EditoriOtsikko = "Loki";
    frmEditor editor;
    EXPECT_TRUE(editor.txtEdit->isVisibleTo(&editor));
    EXPECT_FALSE(editor.txtEdit2->isVisibleTo(&editor));
    EXPECT_EQ(editor.txtEdit->toPlainText(), "a\n");
    EXPECT_EQ(editor.txtEdit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(editor.windowTitle(), "Loki");
}

TEST_F(TextEditor, AMissingOrEmptyFileShowsASingleBlankAndTheEmptyFileIsDeleted) {
    const QString path = logFile("");
    frmEditor editor;
    EXPECT_EQ(editor.txtEdit2->toPlainText(), " ");
    // Building the editor is enough to remove the empty file; the window need not be shown or
    // closed.
    EXPECT_FALSE(QFile::exists(path));
    // EditoriTiedosto still names the deleted file, so this editor takes the path for a missing
    // one.
    frmEditor again;  // now missing altogether
    EXPECT_EQ(again.txtEdit2->toPlainText(), " ");
}

TEST_F(TextEditor, ClosingAnUnchangedReadOnlyViewerAsksNothing) {
    logFile("loki\r\n");
    frmEditor editor;
    editor.txtEdit2->setReadOnly(true);
    // The key reaches the box, but a read-only box ignores it, so there is nothing to ask about.
    runAndClose(editor, [&] { typeText(editor.txtEdit2, "x"); });
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(editor.tag(), "");
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditor, TypedChangesAskAndYesSavesTheTrimmedTextWithOneLineBreak) {
    const QString path = logFile("vanha\r\n");
    frmEditor editor;
    prompts_.answer(ui::answer::Yes);
    runAndClose(editor, [&] {
        // The loaded text ends in a line break, so the end is the start of an empty second line,
        // and that is where the typing goes.
        editor.txtEdit2->moveCursor(QTextCursor::End);
        typeText(editor.txtEdit2, "  uusi  ");
        pressKey(editor.txtEdit2, Qt::Key_Return, Qt::NoModifier, "\r");
        pressKey(editor.txtEdit2, Qt::Key_Return, Qt::NoModifier, "\r");
    });
    // Stops the test if nothing was asked, because last() needs a recorded prompt.
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().prompt, "Tallennetaanko muutokset");
    EXPECT_EQ(prompts_.last().title, "Lopetus");
    EXPECT_EQ(prompts_.last().style, kQuestion);
    // The mark stays after saving too, so the caller can tell that the text was changed.
    EXPECT_EQ(editor.tag(), frmEditor::ChangedTag);
    // The trailing blanks and both typed line breaks are trimmed and a single line break is put
    // back, while the blanks before "uusi" stay. The file is written with carriage return and line
    // feed again.
    EXPECT_EQ(readFileBytes(path), QByteArray("vanha\r\n  uusi\r\n"));
}

TEST_F(TextEditor, PastingWithTheMouseCountsAsAChange) {
    // Only key presses used to mark the text as changed: a text pasted from
    // the context menu was thrown away on closing without a question.
    const QString path = logFile("vanha\r\n");
    frmEditor editor;
    prompts_.answer(ui::answer::Yes);
    runAndClose(editor, [&] {
        QGuiApplication::clipboard()->setText("liitetty");
        // With the caret at the start, the pasted word lands right before "vanha", which fixes the
        // expected bytes.
        editor.txtEdit2->moveCursor(QTextCursor::Start);
        editor.txtEdit2->paste();  // what the context menu's Paste does
    });
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(editor.tag(), frmEditor::ChangedTag);
    EXPECT_EQ(readFileBytes(path), QByteArray("liitettyvanha\r\n"));
}

TEST_F(TextEditor, DroppingTextWithTheMouseCountsAsAChange) {
    // The same fault for text dragged into the window.
    logFile("vanha\r\n");
    frmEditor editor;
    prompts_.answer(ui::answer::No);
    QString shown;
    runAndClose(editor, [&] {
        dropText(editor.txtEdit2, "vedetty");
        shown = editor.txtEdit2->toPlainText();
    });
    // Shows that the drop really reached the text, so the count of prompts below speaks about the
    // change mark and not about an ignored drop.
    EXPECT_TRUE(shown.contains("vedetty"));
    EXPECT_EQ(prompts_.shown().size(), 1u);
}

TEST_F(TextEditor, NoLeavesTheFileAndTheChangeMark) {
    const QString path = logFile("vanha\r\n");
    frmEditor editor;
    prompts_.answer(ui::answer::No);
    runAndClose(editor, [&] { typeText(editor.txtEdit2, "x"); });
    // When the editor has a file, No keeps the mark and only leaves the file alone. Without a file
    // the same answer clears the mark, as a later test shows.
    EXPECT_EQ(editor.tag(), frmEditor::ChangedTag);
    EXPECT_EQ(readFileBytes(path), QByteArray("vanha\r\n"));
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditor, CancelKeepsTheWindowOpen) {
    const QString path = logFile("vanha\r\n");
    frmEditor editor;
    // The answers are used in order: Cancel goes to the menu, No to the closing at the end of the
    // step.
    prompts_.answer(ui::answer::Cancel);
    prompts_.answer(ui::answer::No);
    bool openAfterCancel = false;
    whenShown(&editor, [&] {
        typeText(editor.txtEdit2, "x");
        editor.MnuEnd->trigger();  // the menu runs the same check
        // trigger returns after the question has been answered, so the window's state can be read
        // on the next line.
        openAfterCancel = editor.isVisible();
        editor.close();
    });
    editor.exec();
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(readFileBytes(path), QByteArray("vanha\r\n"));
}

TEST_F(TextEditor, WithoutAFileTheChangedFlagDecidesAndYesLeavesTheMarkForTheCaller) {
    frmEditor editor;
    editor.txtEdit2->setPlainText("pitkä teksti");
    // Makes the filled text the starting point, so that only the typed "!" can count as a change.
    editor.resetChanged(editor.txtEdit2);
    prompts_.answer(ui::answer::Yes);
    runAndClose(editor, [&] {
        editor.txtEdit2->moveCursor(QTextCursor::End);
        typeText(editor.txtEdit2, "!");
    });
    EXPECT_EQ(prompts_.shown().size(), 1u);
    // There is no file to write to, so Yes leaves the saving to the caller, who sees the mark and
    // takes the text from the box.
    EXPECT_EQ(editor.tag(), frmEditor::ChangedTag);
    EXPECT_EQ(editor.txtEdit2->toPlainText(), QString::fromUtf8("pitkä teksti!"));
}

TEST_F(TextEditor, WithoutAFileNoClearsTheMarkAndUnchangedAsksNothing) {
    frmEditor editor;
    editor.txtEdit2->setPlainText("teksti");
    editor.resetChanged(editor.txtEdit2);
    // The empty step opens the window and closes it again without touching the text.
    runAndClose(editor, [] {});
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(editor.tag(), "");

    prompts_.answer(ui::answer::No);
    // The same editor runs a second time, now with a change, to show that the question depends on
    // what happened in this run.
    runAndClose(editor, [&] { typeText(editor.txtEdit2, "x"); });
    EXPECT_EQ(prompts_.shown().size(), 1u);
    // Here No means that the text is given up, so both the tag and the flag of the box are cleared
    // and the caller finds nothing to save.
    EXPECT_EQ(editor.tag(), "");
    EXPECT_FALSE(editor.changed(editor.txtEdit2));
}

// A report the caller filled and showed read-only (the e-invoice check's
// result) asked "Tallennetaanko muutokset" on Sulje, as the filling counted
// as a change. Only what the user changes while the window is shown counts:
// the filled text asks nothing, in a read-only box or an editable one.
TEST_F(TextEditor, TextTheCallerFilledAsksNothingOnClose) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        frmEditor editor;
        editor.setMaxLength(0);
        editor.txtEdit2->setPlainText(QString(500, u'x'));
        editor.txtEdit2->setReadOnly(readOnly);
        bool closedBySulje = false;
        whenShown(&editor, [&] {
            // Clicks the menu bar where the action is drawn, as a user would, instead of
            // triggering the action. The rectangle is known only once the bar is on screen, hence
            // inside the step.
            QMenuBar* bar = editor.menuBar;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(editor.MnuEnd).center());
            closedBySulje = !editor.isVisible();
            // Without this a click that missed would leave the window open and exec would never
            // return.
            if (!closedBySulje) editor.close();
        });
        editor.exec();
        EXPECT_TRUE(closedBySulje);
        // The streamed text is evaluated only on failure, when there is a prompt for last() to
        // return.
        EXPECT_TRUE(prompts_.shown().empty()) << prompts_.last().prompt.toStdString();
        EXPECT_EQ(editor.tag(), QString());
    }
}

TEST_F(TextEditor, TheMaximumLengthHoldsForPastedText) {
    frmEditor editor;
    editor.txtEdit2->clear();
    editor.resetChanged(editor.txtEdit2);
    // Typing "abc" leaves room for two more characters, so the paste of "defgh" is cut to "de" and
    // not refused as a whole.
    editor.setMaxLength(5);
    // The typing is a change, so closing will ask, and an answer has to be waiting.
    prompts_.answer(ui::answer::No);
    QString shown;
    runAndClose(editor, [&] {
        typeText(editor.txtEdit2, "abc");
        QGuiApplication::clipboard()->setText("defgh");
        editor.txtEdit2->paste();
        shown = editor.txtEdit2->toPlainText();
    });
    EXPECT_EQ(shown, "abcde");
}

TEST_F(TextEditor, ReopeningInTheSameRunPutsTheWindowWhereItWasClosed) {
    // Declared outside the block because the first editor is destroyed at its end. The position
    // must therefore be remembered somewhere other than in the window.
    QRect closedAt;
    {
        frmEditor editor;
        runAndClose(editor, [&] {
            editor.setGeometry(120, 140, 500, 300);
            // Read back instead of repeating the numbers, in case the window did not take exactly
            // the geometry it was given.
            closedAt = editor.geometry();
        });
    }
    frmEditor again;
    EXPECT_EQ(again.geometry(), closedAt);
}

TEST_F(TextEditor, EnglishEditionTranslatesTheMenuTheCaptionAndTheQuestion) {
    core::setTranslationTable(core::TranslationTable(
        {{"Close", "", "Sulje", "", "", "", ""}, {"Save changes?", "", "Tallennetaanko?", "", "", "", ""}}));
    core::setEdition("UK");
    core::KayttoKieli = "FIN";
    logFile("x\r\n");
    // Underscores in a given caption are shown as blanks. This text has no row in the table, so it
    // stays in English.
    kx::runtime::EditoriOtsikko = "Tax_card_log";
    frmEditor editor;
    EXPECT_EQ(editor.MnuEnd->text(), "Sulje");
    EXPECT_EQ(editor.windowTitle(), "Tax card log");
    prompts_.answer(ui::answer::No);
    runAndClose(editor, [&] { typeText(editor.txtEdit2, "y"); });
    ASSERT_EQ(prompts_.shown().size(), 1u);
    // The translated question is followed by a blank, which is part of the expected text.
    EXPECT_EQ(prompts_.last().prompt, "Tallennetaanko? ");
}

TEST_F(TextEditor, AFileThatCannotBeReadIsReportedAndNotLoaded) {
    const QString path = logFile("salainen\r\n");
    // The folder is opened up so that the unprivileged run can reach it, and mode 0200 then leaves
    // the file without read permission for anyone. Root would read it regardless of the mode,
    // which is why the check does not run with full rights.
    kx::test::openForEveryone(folder_.path());
    ::chmod(QFile::encodeName(path).constData(), 0200);
    EXPECT_TRUE(kx::test::runUnprivileged([&] {
        // Prompts are recorded by an object local to the callback, and all checks are joined into
        // the one bool that it returns. The path appears in capitals in the message, and the box
        // shows the single blank it also shows for a missing file.
        ui::ScriptedPrompts prompts;
        frmEditor editor;
        return prompts.shown().size() == 1 &&
               prompts.last().prompt ==
                   "Virhe.  Tiedoston " + path.toUpper() + " avaus" &&
               prompts.last().style == ui::style::Exclamation &&
               prompts.last().title == QString::fromUtf8("Tekstinkäsittely") &&
               editor.txtEdit2->toPlainText() == " ";
    }));
}

TEST_F(TextEditor, CaretMovesToTheStartOfItsLine) {
    frmEditor editor;
    // The break is at position 3, so the second line starts at 4; position 8 is the blank between
    // its two words.
    editor.txtEdit2->setPlainText("eka\ntoka rivi");
    QTextCursor cursor = editor.txtEdit2->textCursor();
    cursor.setPosition(8);
    // textCursor gives a copy, so moving it does nothing to the box until it is set back.
    editor.txtEdit2->setTextCursor(cursor);
    editor.SiirraRivinAlkuun();
    EXPECT_EQ(editor.txtEdit2->textCursor().position(), 4);
    cursor.setPosition(2);
    editor.txtEdit2->setTextCursor(cursor);
    editor.SiirraRivinAlkuun();  // no line break before it: the caret stays
    EXPECT_EQ(editor.txtEdit2->textCursor().position(), 2);
    editor.SiirraTekstinAlkuun();
    EXPECT_EQ(editor.txtEdit2->textCursor().position(), 1);
}

}  // namespace
