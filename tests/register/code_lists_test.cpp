#include "register/fields/code_lists.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>

namespace {

namespace db = kx::platform::db;
using namespace kx::reg;

class CodeLists : public ::testing::Test {
  protected:
    kx::test::TempFolder folder_;
    db::Database db_;

    void open(const QString& kind) {
        const QString path = folder_.file(kind + ".mdb");
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/" + kind + ".mdb"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        kx::core::setEdition(kind == u"INVOI" ? "UK" : "FI");
        db_ = db::Database::open(path);
    }
    void TearDown() override {
        if (db_.isOpen()) db_.close();
        kx::core::resetContext();
    }
};

TEST_F(CodeLists, AListWithoutARowIsCreatedInCapitalsWhenSaved) {
    open("LASKU");
    EXPECT_FALSE(readCodeListText(db_, "yksikot").has_value());
    saveCodeListText(db_, "yksikot", "kpl\r\nh\r\nm2");
    const auto text = readCodeListText(db_, "YKSIKOT");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(codeListItems(*text), (QStringList{"kpl", "h", "m2"}));
    db::Recordset rs = db_.openRecordset("SELECT KoodiNimi FROM Koodit WHERE KoodiNimi = 'YKSIKOT'");
    EXPECT_EQ(rs.value(0).toText(), "YKSIKOT");
    // Saving again replaces the one row.
    saveCodeListText(db_, "Yksikot", "kg");
    EXPECT_EQ(readCodeListText(db_, "yksikot"), QString("kg"));
    db::Recordset count = db_.openRecordset("SELECT COUNT(*) FROM Koodit WHERE KoodiNimi = 'YKSIKOT'");
    EXPECT_EQ(count.value(0).toText(), "1");
}

TEST_F(CodeLists, TheEnglishEditionKeepsItsListsInCodes) {
    open("INVOI");
    saveCodeListText(db_, "units", "pcs");
    db::Recordset rs = db_.openRecordset("SELECT code_text FROM codes WHERE code_name = 'UNITS'");
    EXPECT_EQ(rs.value(0).toText(), "pcs");
}

TEST_F(CodeLists, ALongListIsStoredAndEditedWhole) {
    open("LASKU");
    // Longer than the editor's usual 8191 characters: never cut.
    const QString text = QString(10000, u'a');
    EXPECT_EQ(editorLimit(text.size()), 10000);
    EXPECT_EQ(editorLimit(100), 8191);
    EXPECT_EQ(editorLimit(20, 50), 50);
    EXPECT_EQ(editorLimit(60, 50), 60);
    saveCodeListText(db_, "pitka", text);
    EXPECT_EQ(readCodeListText(db_, "PITKA"), text);
}

TEST(CodeListItems, LinesAreTrimmedAndTheSelectionFollowsTheValue) {
    EXPECT_EQ(codeListItems(" a \r\nb\r\n"), (QStringList{"a", "b", ""}));
    EXPECT_TRUE(codeListItems("").isEmpty());
    EXPECT_EQ(refillSelection({"a", "B", "b"}, "b"), 2);
    EXPECT_EQ(refillSelection({"a", "c"}, "b"), 0);
    EXPECT_EQ(refillSelection({}, "b"), -1);
}

TEST(ListFiles, OnlyBareFileNamesAndOneFileForReaderEditorAndRefill) {
    for (const char* bad : {"../lista.txt", "sub/lista.txt", "sub\\lista.txt", "a..txt"})
        EXPECT_FALSE(listFileNameError(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_TRUE(listFileNameError("lista.txt").isEmpty());

    kx::test::TempFolder work, definitions;
    // Before the user saves, the definition folder's list is read.
    EXPECT_EQ(listFilePath("lista.txt", work.path(), definitions.path()), work.file("lista.txt"));
    kx::test::writeFileBytes(definitions.file("lista.txt"), "a\r\n b \r\n");
    EXPECT_EQ(listFilePath("lista.txt", work.path(), definitions.path()),
              definitions.file("lista.txt"));
    EXPECT_EQ(readListFile(definitions.file("lista.txt")), (QStringList{"a", "b"}));
    // Once saved, the working folder's copy serves all three.
    kx::test::writeFileBytes(work.file("lista.txt"), "c\n");
    EXPECT_EQ(listFilePath("lista.txt", work.path(), definitions.path()), work.file("lista.txt"));
    EXPECT_EQ(readListFile(work.file("lista.txt")), (QStringList{"c"}));
    kx::test::writeFileBytes(work.file("tyhja.txt"), "");
    EXPECT_FALSE(readListFile(work.file("tyhja.txt")).has_value());
    EXPECT_FALSE(readListFile(work.file("puuttuu.txt")).has_value());
}

TEST(CheckBoxes, TheTwoLettersOfTheCode) {
    EXPECT_EQ(checkBoxText("KE", true, ""), QString("K"));
    EXPECT_EQ(checkBoxText("KE", false, "K"), QString("E"));
    EXPECT_EQ(checkBoxText("10", true, "0"), QString("1"));
    EXPECT_EQ(checkBoxText("YN", false, "Y"), QString("N"));
    EXPECT_FALSE(checkBoxText("KE", true, "k").has_value());
}

TEST(ExchangeRate, SixDecimalsWithTheUsersSeparator) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_EQ(exchangeRateText(1.5), "1,500000");
    kx::core::setUserLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(exchangeRateText(1.5), "1.500000");
    kx::core::setUserLocale(std::nullopt);
}

}  // namespace
