#include "platform/zip/zip.h"

#include "common/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace kzip = kx::platform::zip;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;

namespace {

// Writes an archive with the given entries exactly as named, the way a
// hostile or careless tool could; mode 0 leaves the attributes alone.
struct RawEntry {
    QByteArray name;
    QByteArray data;
    zip_uint32_t unixMode = 0;
};

void writeRawArchive(const QString& path, const std::vector<RawEntry>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const RawEntry& e : entries) {
        void* copy = nullptr;
        if (!e.data.isEmpty()) {
            copy = malloc(static_cast<size_t>(e.data.size()));
            memcpy(copy, e.data.constData(), static_cast<size_t>(e.data.size()));
        }
        zip_source_t* src = zip_source_buffer(
            archive, copy, static_cast<zip_uint64_t>(e.data.size()), copy ? 1 : 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(archive, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.unixMode)
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

QStringList filesBelow(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

bool haveTool(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

}  // namespace

TEST(ZipArchive, AnArchiveWeMakeIsAcceptedByTheSystemUnzip) {
    if (!haveTool(QStringLiteral("unzip"))) GTEST_SKIP() << "unzip is not installed";
    TempFolder dir;
    writeFileBytes(dir.file("x.sql"), "CREATE TABLE t (a INTEGER);\r\n");
    QDir().mkpath(dir.file("sub"));
    writeFileBytes(dir.file("sub/kirjat.txt"), QByteArray("\xE4\xF6\r\n", 4));

    const kzip::Outcome made =
        kzip::makeArchive(dir.file("out.zip"), {dir.file("x.sql"), dir.file("sub/kirjat.txt")});
    ASSERT_TRUE(made.ok()) << made.message.toStdString();

    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), dir.file("out.zip")});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    const QString report = QString::fromLocal8Bit(test.readAllStandardOutput());
    EXPECT_TRUE(report.contains(QStringLiteral("No errors detected"))) << report.toStdString();

    // The entries carry the file names alone, and the system unzip gets the
    // same bytes back.
    TempFolder out;
    QProcess extract;
    extract.start(QStringLiteral("unzip"),
                  {QStringLiteral("-q"), dir.file("out.zip"), QStringLiteral("-d"), out.path()});
    ASSERT_TRUE(extract.waitForFinished(30000));
    EXPECT_EQ(extract.exitCode(), 0);
    EXPECT_EQ(filesBelow(out.path()), (QStringList{"kirjat.txt", "x.sql"}));
    EXPECT_EQ(readFileBytes(out.file("kirjat.txt")), QByteArray("\xE4\xF6\r\n", 4));
}

TEST(ZipArchive, ListsAndExtractsWhatItMade) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "alpha");
    writeFileBytes(dir.file("b.txt"), QByteArray(100000, 'b'));
    ASSERT_TRUE(kzip::makeArchive(dir.file("ab.zip"), {dir.file("a.txt"), dir.file("b.txt")}).ok());

    kzip::Outcome listed;
    const std::vector<kzip::EntryInfo> entries = kzip::listArchive(dir.file("ab.zip"), &listed);
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, QStringLiteral("a.txt"));
    EXPECT_EQ(entries[1].size, 100000);
    EXPECT_LT(entries[1].compressedSize, 100000);

    TempFolder out;
    const kzip::Outcome extracted = kzip::extractArchive(dir.file("ab.zip"), out.path());
    ASSERT_TRUE(extracted.ok()) << extracted.message.toStdString();
    EXPECT_EQ(readFileBytes(out.file("a.txt")), QByteArray("alpha"));
    EXPECT_EQ(readFileBytes(out.file("b.txt")), QByteArray(100000, 'b'));
}

TEST(ZipArchive, AMissingListedFileMakesNoArchive) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "alpha");
    const kzip::Outcome made =
        kzip::makeArchive(dir.file("x.zip"), {dir.file("a.txt"), dir.file("missing.txt")});
    EXPECT_EQ(made.code, kzip::code::CannotRead);
    EXPECT_TRUE(made.message.contains(QStringLiteral("missing.txt")));
    EXPECT_FALSE(QFile::exists(dir.file("x.zip")));
}

TEST(ZipArchive, AFailedRebuildLeavesTheOldArchiveWhole) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "alpha");
    ASSERT_TRUE(kzip::makeArchive(dir.file("x.zip"), {dir.file("a.txt")}).ok());
    const QByteArray before = readFileBytes(dir.file("x.zip"));
    EXPECT_FALSE(kzip::makeArchive(dir.file("x.zip"), {dir.file("gone.txt")}).ok());
    EXPECT_EQ(readFileBytes(dir.file("x.zip")), before);
}

TEST(ZipArchive, TwoFilesOfOneNameAreRefusedWhenFoldersAreDropped) {
    TempFolder dir;
    QDir().mkpath(dir.file("one"));
    QDir().mkpath(dir.file("two"));
    writeFileBytes(dir.file("one/a.txt"), "1");
    writeFileBytes(dir.file("two/a.txt"), "2");
    const kzip::Outcome made =
        kzip::makeArchive(dir.file("x.zip"), {dir.file("one/a.txt"), dir.file("two/a.txt")});
    EXPECT_EQ(made.code, kzip::code::RepeatedName);
    EXPECT_FALSE(QFile::exists(dir.file("x.zip")));
}

TEST(ZipArchive, RecursionTakesAFolderWithoutItsHiddenFiles) {
    TempFolder dir;
    QDir().mkpath(dir.file("data/deep"));
    writeFileBytes(dir.file("data/a.txt"), "a");
    writeFileBytes(dir.file("data/deep/b.txt"), "b");
    writeFileBytes(dir.file("data/.hidden"), "h");
    kzip::MakeOptions options;
    options.recurseFolders = true;
    ASSERT_TRUE(kzip::makeArchive(dir.file("x.zip"), {dir.file("data")}, options).ok());
    QStringList names;
    for (const kzip::EntryInfo& e : kzip::listArchive(dir.file("x.zip"))) names << e.name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.txt", "b.txt"}));

    // Without recursion a folder adds nothing, so there is nothing to do.
    EXPECT_EQ(kzip::makeArchive(dir.file("y.zip"), {dir.file("data")}).code,
              kzip::code::NothingToDo);
    EXPECT_FALSE(QFile::exists(dir.file("y.zip")));
}

TEST(ZipArchive, UpdateKeepsTheOtherEntries) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "a");
    writeFileBytes(dir.file("b.txt"), "b");
    ASSERT_TRUE(kzip::makeArchive(dir.file("x.zip"), {dir.file("a.txt")}).ok());
    kzip::MakeOptions update;
    update.update = true;
    ASSERT_TRUE(kzip::makeArchive(dir.file("x.zip"), {dir.file("b.txt")}, update).ok());
    EXPECT_EQ(kzip::listArchive(dir.file("x.zip")).size(), 2u);
    // A new archive (no update) holds only what was listed.
    ASSERT_TRUE(kzip::makeArchive(dir.file("x.zip"), {dir.file("b.txt")}).ok());
    EXPECT_EQ(kzip::listArchive(dir.file("x.zip")).size(), 1u);
}

// Every kind of entry that could write outside the target folder refuses
// the whole archive, and nothing at all is written, not even the harmless
// entries that come before it.
TEST(ZipExtract, UnsafeEntriesRefuseTheArchiveWithoutWritingAnything) {
    struct Case {
        const char* label;
        RawEntry bad;
    };
    const std::vector<Case> cases = {
        {"parent step", {"../evil.txt", "x"}},
        {"parent step inside", {"sub/../../evil.txt", "x"}},
        {"windows parent step", {"..\\evil.txt", "x"}},
        {"absolute path", {"/tmp/kx4700-evil.txt", "x"}},
        {"drive", {"C:/evil.txt", "x"}},
        {"link", {"link", "/etc/passwd", S_IFLNK | 0777}},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        TempFolder target;
        writeRawArchive(dir.file("bad.zip"), {{"good.txt", "fine"}, c.bad, {"after.txt", "fine"}});
        const kzip::Outcome outcome = kzip::extractArchive(dir.file("bad.zip"), target.file("out"));
        EXPECT_EQ(outcome.code, kzip::code::BadArchive) << c.label;
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("nothing was extracted"))) << c.label;
        EXPECT_TRUE(filesBelow(target.path()).isEmpty())
            << c.label << ": " << filesBelow(target.path()).join(',').toStdString();
        EXPECT_FALSE(QFile::exists(target.file("evil.txt"))) << c.label;
        EXPECT_FALSE(QFile::exists(dir.file("evil.txt"))) << c.label;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/kx4700-evil.txt")));
}

TEST(ZipExtract, ALinkAlreadyInTheTargetCannotLeadOutOfIt) {
    TempFolder dir;
    TempFolder target;
    TempFolder elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), target.file("sub")));
    writeRawArchive(dir.file("x.zip"), {{"sub/planted.txt", "x"}});
    const kzip::Outcome outcome = kzip::extractArchive(dir.file("x.zip"), target.path());
    EXPECT_EQ(outcome.code, kzip::code::BadArchive);
    EXPECT_TRUE(filesBelow(elsewhere.path()).isEmpty());
}

TEST(ZipExtract, FoldersAreKeptOrDropped) {
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"), {{"top/", ""}, {"top/inner/a.txt", "a"}, {"b c.txt", "b"}});
    TempFolder kept;
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), kept.path()).ok());
    EXPECT_EQ(readFileBytes(kept.file("top/inner/a.txt")), QByteArray("a"));
    EXPECT_TRUE(QFile::exists(kept.file("b c.txt")));

    TempFolder flat;
    kzip::ExtractOptions options;
    options.keepFolders = false;
    options.spacesToUnderscores = true;
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), flat.path(), options).ok());
    EXPECT_EQ(filesBelow(flat.path()), (QStringList{"a.txt", "b_c.txt"}));
}

TEST(ZipExtract, ExistingFilesAreReplacedOnlyWhenAllowed) {
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"),
                    {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
    auto prepare = [](const TempFolder& t) {
        writeFileBytes(t.file("a.txt"), "old a");
        writeFileBytes(t.file("b.txt"), "old b");
        writeFileBytes(t.file("c.txt"), "old c");
    };

    TempFolder untouched;  // nobody to ask: existing files stay
    prepare(untouched);
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), untouched.path()).ok());
    EXPECT_EQ(readFileBytes(untouched.file("a.txt")), QByteArray("old a"));

    TempFolder asked;
    prepare(asked);
    QStringList questions;
    std::vector<kzip::OverwriteAnswer> answers = {kzip::OverwriteAnswer::Overwrite,
                                                  kzip::OverwriteAnswer::Skip,
                                                  kzip::OverwriteAnswer::Overwrite};
    kzip::ExtractOptions options;
    options.askOverwrite = [&](const QString& path) {
        questions << QFileInfo(path).fileName();
        return answers[static_cast<size_t>(questions.size() - 1)];
    };
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), asked.path(), options).ok());
    EXPECT_EQ(questions, (QStringList{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(readFileBytes(asked.file("a.txt")), QByteArray("new a"));
    EXPECT_EQ(readFileBytes(asked.file("b.txt")), QByteArray("old b"));
    EXPECT_EQ(readFileBytes(asked.file("c.txt")), QByteArray("new c"));

    TempFolder none;  // "overwrite none" stops the questions
    prepare(none);
    questions.clear();
    answers = {kzip::OverwriteAnswer::OverwriteNone};
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), none.path(), options).ok());
    EXPECT_EQ(questions, QStringList{"a.txt"});
    EXPECT_EQ(readFileBytes(none.file("c.txt")), QByteArray("old c"));

    TempFolder all;
    prepare(all);
    kzip::ExtractOptions overwrite;
    overwrite.overwriteExisting = true;
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), all.path(), overwrite).ok());
    EXPECT_EQ(readFileBytes(all.file("b.txt")), QByteArray("new b"));
}

TEST(ZipExtract, TestAndListWriteNothing) {
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"), {{"a.txt", "a"}});
    TempFolder target;
    kzip::ExtractOptions test;
    test.testOnly = true;
    const kzip::Outcome tested = kzip::extractArchive(dir.file("x.zip"), target.file("t"), test);
    EXPECT_TRUE(tested.ok());
    EXPECT_TRUE(tested.message.contains(QStringLiteral("No errors detected")));
    kzip::ExtractOptions list;
    list.listOnly = true;
    const kzip::Outcome listed = kzip::extractArchive(dir.file("x.zip"), target.file("l"), list);
    EXPECT_TRUE(listed.message.contains(QStringLiteral("a.txt")));
    EXPECT_TRUE(filesBelow(target.path()).isEmpty());
}

TEST(ZipExtract, ADamagedArchiveIsReported) {
    TempFolder dir;
    writeFileBytes(dir.file("x.zip"), "this is not a zip archive");
    TempFolder target;
    EXPECT_EQ(kzip::extractArchive(dir.file("x.zip"), target.path()).code, kzip::code::NotFound);
    EXPECT_EQ(kzip::extractArchive(dir.file("none.zip"), target.path()).code, kzip::code::NotFound);
}

TEST(ZipExtract, EncryptedEntriesAskForThePassword) {
    if (!haveTool(QStringLiteral("zip"))) GTEST_SKIP() << "zip is not installed";
    TempFolder dir;
    writeFileBytes(dir.file("secret.txt"), "top secret");
    QProcess make;
    make.setWorkingDirectory(dir.path());
    make.start(QStringLiteral("zip"),
               {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("pass"),
                QStringLiteral("enc.zip"), QStringLiteral("secret.txt")});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0);

    TempFolder right;
    int asked = 0;
    kzip::ExtractOptions options;
    options.askPassword = [&]() -> std::optional<QByteArray> {
        ++asked;
        return QByteArray("pass");
    };
    ASSERT_TRUE(kzip::extractArchive(dir.file("enc.zip"), right.path(), options).ok());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFileBytes(right.file("secret.txt")), QByteArray("top secret"));

    TempFolder refused;
    options.askPassword = [&]() -> std::optional<QByteArray> { return std::nullopt; };
    const kzip::Outcome outcome =
        kzip::extractArchive(dir.file("enc.zip"), refused.path(), options);
    EXPECT_EQ(outcome.code, kzip::code::BadPassword);
    EXPECT_FALSE(QFile::exists(refused.file("secret.txt")));
}

TEST(ZipEntryNames, SafeAndUnsafeNames) {
    EXPECT_TRUE(kzip::unsafeEntryReason(QStringLiteral("a/b/c.txt")).isEmpty());
    EXPECT_TRUE(kzip::unsafeEntryReason(QStringLiteral("a..b.txt")).isEmpty());
    EXPECT_FALSE(kzip::unsafeEntryReason(QStringLiteral("a/../b")).isEmpty());
    EXPECT_FALSE(kzip::unsafeEntryReason(QStringLiteral("/etc/x")).isEmpty());
    EXPECT_FALSE(kzip::unsafeEntryReason(QStringLiteral("\\x")).isEmpty());
    EXPECT_FALSE(kzip::unsafeEntryReason(QStringLiteral("d:x")).isEmpty());
    EXPECT_FALSE(kzip::unsafeEntryReason(QString()).isEmpty());
}

// ---- bounds of an extraction --------------------------------------------------

namespace {

// Writes over the uncompressed size an entry declares, in its local header
// and in the central directory, as a crafted archive would.
void declareSize(const QString& archive, const QByteArray& name, quint32 size) {
    QByteArray bytes = readFileBytes(archive);
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0;
         at = bytes.indexOf("PK\x03\x04", at + 4))
        if (bytes.mid(at + 30, name.size()) == name) put(at + 22);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0;
         at = bytes.indexOf("PK\x01\x02", at + 4))
        if (bytes.mid(at + 46, name.size()) == name) put(at + 24);
    writeFileBytes(archive, bytes);
}

}  // namespace

// Regression: every entry was read whole into memory before it was written,
// and nothing bounded what an archive could expand to, so a small archive
// could take gigabytes of memory and disk. An archive whose entries declare
// more than the bound, or a ratio only zip bombs reach, is now refused
// before anything is written.
TEST(ZipExtract, AnArchiveThatWouldExpandTooFarIsRefusedBeforeWriting) {
    struct Case {
        const char* what;
        quint32 declaredSize;  // 0: as written
        qint64 maxTotal;
        qint64 maxRatio;
        const char* message;
    };
    const Case cases[] = {
        {"over the total", 0, 2000, kzip::kDefaultMaxCompressionRatio,
         "more than the 2000 bytes allowed"},
        {"over the default 2 GB", 3000000000u, kzip::kDefaultMaxExtractedBytes, 0,
         "more than the 2147483648 bytes allowed"},
        {"a bomb's ratio", 200000000u, 0, kzip::kDefaultMaxCompressionRatio,
         "more than 1000 to 1 as in a zip bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        writeRawArchive(dir.file("x.zip"), {{"a.txt", QByteArray(900, 'a')},
                                            {"b.bin", QByteArray(900, 'b')},
                                            {"c.txt", QByteArray(900, 'c')}});
        if (c.declaredSize) declareSize(dir.file("x.zip"), "b.bin", c.declaredSize);
        kzip::ExtractOptions options;
        options.maxTotalBytes = c.maxTotal;
        options.maxRatio = c.maxRatio;
        TempFolder target;
        const kzip::Outcome outcome =
            kzip::extractArchive(dir.file("x.zip"), target.path(), options);
        EXPECT_EQ(outcome.code, kzip::code::BadArchive);
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.message)))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains("nothing was extracted"));
        EXPECT_EQ(filesBelow(target.path()), QStringList());
    }
    // Within the bounds the same archive goes through.
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"), {{"a.txt", QByteArray(900, 'a')}});
    TempFolder target;
    kzip::ExtractOptions options;
    options.maxTotalBytes = 900;
    EXPECT_TRUE(kzip::extractArchive(dir.file("x.zip"), target.path(), options).ok());
    EXPECT_EQ(readFileBytes(target.file("a.txt")), QByteArray(900, 'a'));
}

TEST(ZipExtract, AnEntryGivingMoreThanItsStatedSizeIsNotWritten) {
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"), {{"a.txt", QByteArray(5000, 'a')}});
    declareSize(dir.file("x.zip"), "a.txt", 100);
    TempFolder target;
    const kzip::Outcome outcome = kzip::extractArchive(dir.file("x.zip"), target.path());
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(filesBelow(target.path()), QStringList());
}

// Entries are written piece by piece; a line end split between two pieces
// still gets one carriage return, and a large entry comes out whole.
TEST(ZipExtract, StreamedEntriesComeOutWholeWithTheirLineEnds) {
    QByteArray text(65535, 'a');
    text += "\r\n";  // the CR ends the first piece, the LF begins the next
    text += QByteArray(70000, 'b') + "\n" + "c\n";
    QByteArray binary(3 * 1024 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i) binary[i] = char((i * 7919) % 251);
    TempFolder dir;
    writeRawArchive(dir.file("x.zip"), {{"t.txt", text}, {"b.bin", binary}});
    TempFolder target;
    kzip::ExtractOptions options;
    options.convertLineEnds = true;
    ASSERT_TRUE(kzip::extractArchive(dir.file("x.zip"), target.path(), options).ok());
    QByteArray expected = text;
    expected.replace("b\nc\n", "b\r\nc\r\n");
    EXPECT_EQ(readFileBytes(target.file("t.txt")), expected);
    EXPECT_EQ(readFileBytes(target.file("b.bin")), binary);  // not text: left as it is
}
