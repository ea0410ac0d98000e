/*
 * Checks the error table of the database layer from three sides: the number behind a message, its
 * Finnish and English texts, and the whole error built from both. The first two tests ask for a
 * number or a text directly and name the language themselves. The last one builds errors through
 * dbError, which takes the language from the scope object alive at that moment.
 */
#include "db_test_support.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace kx::platform;
using namespace kx::platform::db;

TEST(DbErrors, TheNumbersCallersTestFor) {
    // A number does not always identify one message: NotDatabase and AccessDatabase both give
    // 3343, and InvalidConnectText and ServerConnectionFailed both give 3151.
    const std::pair<DbMessage, int> numbers[] = {
        {DbMessage::ObjectNotSet, 91},
        {DbMessage::ObjectClosed, 3420},
        {DbMessage::NoCurrentRecord, 3021},
        {DbMessage::DuplicateKey, 3022},
        {DbMessage::TableNotFound, 3078},
        {DbMessage::ItemNotFound, 3265},
        {DbMessage::Locked, 3260},
        {DbMessage::FileNotFound, 3024},
        {DbMessage::NotDatabase, 3343},
        {DbMessage::AccessDatabase, 3343},
        {DbMessage::CannotOpen, 3051},
        {DbMessage::FileInUse, 3045},
        {DbMessage::OpenedExclusively, 3356},
        {DbMessage::RecordDeleted, 3167},
        {DbMessage::FieldTooSmall, 3163},
        {DbMessage::TooFewParameters, 3061},
        {DbMessage::UpdateWithoutEdit, 3020},
        {DbMessage::ReadOnlyDatabase, 3027},
        {DbMessage::InvalidConnectText, 3151},
        {DbMessage::ServerConnectionFailed, 3151},
        {DbMessage::ServerCallFailed, 3146},
    };
    for (const auto& [message, number] : numbers) EXPECT_EQ(dbErrorNumber(message), number);
}

TEST(DbErrors, EveryMessageHasBothTextsWithTheSameBlanks) {
    static const QRegularExpression marks(QStringLiteral("%\\d"));
    // Covers the whole enum only while its values run from 0 without gaps and ServerCallFailed
    // stays the last one.
    for (int i = 0; i <= int(DbMessage::ServerCallFailed); ++i) {
        const auto m = DbMessage(i);
        // Each blank is filled with its own mark, so "%1" comes back as "%1" and can be collected
        // from the finished text below.
        const QString fi = dbErrorText(m, {"%1", "%2", "%3"}, TextLanguage::Finnish);
        const QString en = dbErrorText(m, {"%1", "%2", "%3"}, TextLanguage::English);
        EXPECT_FALSE(fi.isEmpty()) << i;
        EXPECT_FALSE(en.isEmpty()) << i;
        EXPECT_NE(fi, en) << i;
        QStringList fiMarks, enMarks;
        for (auto it = marks.globalMatch(fi); it.hasNext();) fiMarks << it.next().captured();
        for (auto it = marks.globalMatch(en); it.hasNext();) enMarks << it.next().captured();
        // Word order may differ between the languages, so the marks are compared sorted; one used
        // twice in Finnish must still be used twice in English.
        fiMarks.sort();
        enMarks.sort();
        EXPECT_EQ(fiMarks, enMarks) << i;
        // A name stands in apostrophes after a blank, where the error
        // handler looks for it.
        if (fi.contains("'%1'")) {
            EXPECT_TRUE(fi.contains(" '%1'") || fi.startsWith("'%1'")) << i;
        }
    }
}

TEST(DbErrors, TheTextFollowsTheEditionsLanguage) {
    {
        kx::test::TextLanguageScope scope(TextLanguage::Finnish);
        const Error e = dbError(DbMessage::FileNotFound, {"/tmp/001.mdb"});
        EXPECT_EQ(e.number(), 3024);
        EXPECT_EQ(e.text(), "Tiedostoa '/tmp/001.mdb' ei löydy.");
    }
    {
        kx::test::TextLanguageScope scope(TextLanguage::English);
        const Error e = dbError(DbMessage::FileNotFound, {"/tmp/001.mdb"});
        EXPECT_EQ(e.text(), "Could not find file '/tmp/001.mdb'.");
        // A file name with a percent sign stays as it is.
        EXPECT_EQ(dbError(DbMessage::TableNotFound, {"50%2 alennus"}).text(),
                  "The database engine cannot find the input table or query '50%2 alennus'.");
    }
}
