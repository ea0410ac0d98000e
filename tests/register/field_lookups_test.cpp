/*
 * Checks the routines behind register fields: code lists in the database, list files in a folder,
 * long texts, relation searches and currency changes. Most editing tests hand the routine a
 * FakeEditor as its callback, so the request can be inspected without a window; an answer stands
 * for saving, no answer for closing unsaved. Requests are kept in call order, so index 0 is a
 * test's first edit and index 1 its second. One test runs the real modal window instead.
 */
#include "register/fields/field_lookups.h"

#include "common/test_support.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"
#include "register/fields/code_lists.h"
#include "runtime/frm_editor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using namespace kx::reg;

// An editor that records what it was asked to show and answers with a
// saved text, or with none.
struct FakeEditor {
    std::optional<QString> answer;
    std::vector<EditorRequest> asked;
    // The callback holds a pointer to this object, not a copy. The FakeEditor must therefore
    // outlive it and stay in place, and in return a test can change the answer between calls and
    // read the requests afterwards.
    TextEditor editor() {
        return [this](const EditorRequest& request) {
            asked.push_back(request);
            return answer;
        };
    }
};

TEST(CodeListMaintenance, ThreeLinesSavedCreateTheListAndItsItems) {
    kx::test::TempFolder folder;
    const QString path = folder.file("Laskut.mdb");
    ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/LASKU.mdb"), path));
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // copy that cannot be written. Write access has to be set before the database is opened.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database database = db::Database::open(path);
    FakeEditor fake;
    fake.answer = QStringLiteral("kpl\r\nh\r\nm2");
    const auto items = maintainCodeList(database, "Yksikot", fake.editor());
    EXPECT_EQ(items, (QStringList{"kpl", "h", "m2"}));
    ASSERT_EQ(fake.asked.size(), 1u);
    EXPECT_EQ(fake.asked[0].text, "");
    EXPECT_EQ(fake.asked[0].title, "Yksikot");
    // The list was saved as "Yksikot" and is found as "YKSIKOT" here and as "yksikot" below, so
    // list names match without regard to case.
    EXPECT_EQ(readCodeListText(database, "YKSIKOT"), QString("kpl\r\nh\r\nm2"));
    // Closed without saving: the list stays as it was.
    fake.answer.reset();
    EXPECT_FALSE(maintainCodeList(database, "yksikot", fake.editor()).has_value());
    EXPECT_EQ(fake.asked[1].text, "kpl\r\nh\r\nm2");
    EXPECT_EQ(readCodeListText(database, "YKSIKOT"), QString("kpl\r\nh\r\nm2"));
    database.close();
}

TEST(ListFileMaintenance, TheSavedListGoesToTheWorkingFolderAndRefillsFromIt) {
    ui::ScriptedPrompts prompts;
    kx::test::TempFolder work, definitions;
    kx::test::writeFileBytes(definitions.file("maat.txt"), "FI\r\nSE\r\n");
    FakeEditor fake;
    fake.answer = QStringLiteral("FI\r\nSE\r\nNO");
    // The working folder is still empty, so the edit starts from the definitions folder, whose
    // file must stay unchanged. The file ends its last line with CRLF while the editor's text does
    // not: "FI\r\nSE\r\n" is shown as "FI\r\nSE", and the answer ending in "NO" is written with
    // "\r\n" after it.
    EXPECT_EQ(maintainListFile("maat.txt", work.path(), definitions.path(), fake.editor()),
              (QStringList{"FI", "SE", "NO"}));
    EXPECT_EQ(fake.asked[0].text, "FI\r\nSE");
    EXPECT_EQ(kx::test::readFileBytes(definitions.file("maat.txt")), "FI\r\nSE\r\n");
    EXPECT_EQ(kx::test::readFileBytes(work.file("maat.txt")), "FI\r\nSE\r\nNO\r\n");
    // The next edit starts from the saved copy.
    fake.answer.reset();
    EXPECT_FALSE(maintainListFile("maat.txt", work.path(), definitions.path(), fake.editor()));
    EXPECT_EQ(fake.asked[1].text, "FI\r\nSE\r\nNO");
    EXPECT_TRUE(prompts.shown().empty());
    // A name with a folder in it opens nothing.
    EXPECT_FALSE(maintainListFile("../maat.txt", work.path(), definitions.path(), fake.editor()));
    // The count is still two because the name is refused before the editor is called; the user
    // gets one message instead.
    EXPECT_EQ(fake.asked.size(), 2u);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST(LongTexts, AMemoLongerThanTheEditorsLimitIsSavedWhole) {
    const QString memo(10000, u'x');
    FakeEditor fake;
    fake.answer = memo + u'y';
    const FieldStorage storage{12, {}, 0, 0};
    EXPECT_TRUE(opensTextEditor(storage, "K"));
    EXPECT_EQ(editLongText("Lisätiedot", memo, storage, fake.editor()), memo + u'y');
    EXPECT_EQ(fake.asked[0].text.size(), 10000);
    EXPECT_GE(fake.asked[0].maxLength, 10000);
    // A text column shown as a memo field takes the column's size.
    EXPECT_EQ(editLongText("Nimi", "abc", FieldStorage{10, {}, 50, 0}, fake.editor()), memo + u'y');
    // The limit travels in the request and is for the editor to enforce. editLongText does not cut
    // the answer itself: 10001 characters come back whole here against a limit of 50.
    EXPECT_EQ(fake.asked[1].maxLength, 50);
    EXPECT_FALSE(opensTextEditor(FieldStorage{10, {}, 50, 0}, "K"));
    EXPECT_TRUE(opensTextEditor(FieldStorage{10, {}, 50, 0}, "m"));
}

TEST(LongTexts, TheWebServiceKindOnlyShowsTheText) {
    FakeEditor fake;
    fake.answer = QStringLiteral("edited");
    // The editor answers "edited", yet nothing is returned, so a read-only text cannot lead to a
    // save.
    EXPECT_FALSE(editLongText("Memo", "stored", FieldStorage{0, "blob", 0, 2}, fake.editor()));
    EXPECT_TRUE(fake.asked[0].readOnly);
}

TEST(LongTexts, TheEditorWindowShowsAndReturnsTheWholeText) {
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::Yes);  // save the changes
    const QString memo(10000, u'x');
    // runTextEditor blocks in its own event loop until the window closes, so the steps must be
    // queued before the call. They run once that loop is going, when the editor is the active
    // modal widget.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<kx::runtime::frmEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->visibleBox()->toPlainText().size(), 10000);
        // The box holds no more than the stored text's length: an edit
        // within it is kept whole.
        QTextCursor cursor = editor->visibleBox()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
        cursor.insertText(QStringLiteral("y"));
        editor->close();
    });
    const auto saved = runTextEditor(nullptr, EditorRequest{"Memo", memo, 8191, false});
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, QString(9999, u'x') + u'y');
}

TEST(RelationSearches, TheSearchOfARelationKeyField) {
    const QString customers = QStringLiteral("ASIAKK,ASIAKASNUM,NIMI|ASIAKK,NIMI,ASIAKASNUM,NIMI");
    // The result is taken from the half after the bar: its first item is the table, its third the
    // column and its fourth the extra column. Without a third item there is no search at all;
    // without a fourth, the extra column is just empty.
    const auto search = relationSearchFor(customers, 1, "Asiakkaat", "LASKUT.FLD", "12");
    ASSERT_TRUE(search.has_value());
    EXPECT_EQ(search->table, "ASIAKK");
    EXPECT_EQ(search->column, "ASIAKASNUM");
    EXPECT_EQ(search->third, "NIMI");
    EXPECT_FALSE(search->condition.has_value());
    EXPECT_FALSE(relationSearchFor(customers, 1, "", "LASKUT.FLD", "").has_value());
    EXPECT_FALSE(relationSearchFor("ASIAKK,NIMI|ASIAKK,NIMI", 1, "A", "LASKUT.FLD", ""));
    EXPECT_EQ(relationSearchFor("A|ASIAKK,NIMI,ASIAKASNUM", 1, "A", "x.fld", "")->third, "");
}

TEST(RelationSearches, DeliveryAddressesOfTheInvoicesCustomerOnly) {
    const QString addresses =
        QStringLiteral("DELIVERY_ADDRESSES,ID|DELIVERY_ADDRESSES,NAME,ID,NAME");
    // The condition's column depends on the definition name: customer_id for invoices.fld,
    // asiakasnumero for Laskut.fld. It needs the setting 2 and a customer number; otherwise the
    // search still exists but has no condition.
    EXPECT_EQ(relationSearchFor(addresses, 2, "Addresses", "invoices.fld", "12")->condition,
              QString("customer_id = 12"));
    EXPECT_EQ(relationSearchFor(addresses, 2, "Toim", "Laskut.fld", "7")->condition,
              QString("asiakasnumero = 7"));
    EXPECT_FALSE(relationSearchFor(addresses, 2, "Addresses", "invoices.fld", "")->condition);
    EXPECT_FALSE(relationSearchFor(addresses, 1, "Addresses", "invoices.fld", "12")->condition);
    // The field's text never enters the condition as written.
    EXPECT_EQ(relationSearchFor(addresses, 2, "A", "invoices.fld", "12 OR 1=1")->condition,
              QString("customer_id = -1"));
}

TEST(Currencies, TheRateAndTheCustomersCurrencyChangeOnlyWhenDifferent) {
    kx::core::resetContext();
    EXPECT_EQ(exchangeRateChange(1.5, "1,000000").value_or(""), exchangeRateText(1.5));
    EXPECT_FALSE(exchangeRateChange(1.5, exchangeRateText(1.5)).has_value());
    EXPECT_EQ(customerCurrencyChange(kx::platform::Value("SEK"), "EUR"), QString("SEK"));
    // An empty value differs from "EUR", so it is a change to a blank currency. That is not the
    // same as no result, which means nothing to change.
    EXPECT_EQ(customerCurrencyChange(kx::platform::Value(), "EUR"), QString(""));
    EXPECT_FALSE(customerCurrencyChange(kx::platform::Value("EUR"), "EUR").has_value());
}

}  // namespace
