#include "runtime/cgzip_code_module.h"
#include "runtime/cgzip_files.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/zip/zip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using kx::runtime::CGZipFiles;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;
namespace ui = kx::platform::ui;

namespace {

int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

QString errorTextOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.text();
    }
    return {};
}

}  // namespace

TEST(CGZipFiles, StartsWithTheDocumentedSettings) {
    CGZipFiles z;
    EXPECT_EQ(z.RootDirectory(), QStringLiteral("/"));
    EXPECT_FALSE(z.RecurseFolders());
    EXPECT_FALSE(z.Encrypted());
    EXPECT_FALSE(z.IncludeSystemFiles());
    EXPECT_FALSE(z.UpdatingZip());
    EXPECT_EQ(z.ZipFileCount(), 0);
    z.setEncrypted(true);
    z.setIncludeSystemFiles(true);
    EXPECT_TRUE(z.Encrypted());
    EXPECT_TRUE(z.IncludeSystemFiles());
}

TEST(CGZipFiles, AFileIsListedOnceWhateverItsLetterCase) {
    CGZipFiles z;
    z.AddFile(QStringLiteral("/DATA/A.TXT"));
    EXPECT_EQ(errorNumberOf([&] { z.AddFile(QStringLiteral("/data/a.txt")); }),
              CGZipFiles::ErrAlreadyListed);
    EXPECT_EQ(errorTextOf([&] { z.AddFile(QStringLiteral("/data/a.txt")); }),
              QStringLiteral("File is already in Zip List"));
    EXPECT_EQ(z.ZipFileCount(), 1);

    EXPECT_EQ(errorNumberOf([&] { z.RemoveFile(QStringLiteral("/data/b.txt")); }),
              CGZipFiles::ErrNotListed);
    EXPECT_EQ(errorTextOf([&] { z.RemoveFile(QStringLiteral("/data/b.txt")); }),
              QStringLiteral("File is not in Zip List"));
    EXPECT_EQ(z.ZipFileCount(), 1);
    z.RemoveFile(QStringLiteral("/Data/a.txt"));
    EXPECT_EQ(z.ZipFileCount(), 0);
}

TEST(CGZipFiles, AnArchiveHoldsTheFileNameAlone) {
    TempFolder dir;
    QDir().mkpath(dir.file("data"));
    writeFileBytes(dir.file("data/x.sql"), "SELECT 1;\r\n");
    CGZipFiles z;
    z.setZipFileName(dir.file("x.zip"));
    z.AddFile(dir.file("data/x.sql"));
    ASSERT_EQ(z.MakeZipFile(), 0) << z.GetLastMessage().toStdString();
    const auto entries = kx::platform::zip::listArchive(dir.file("x.zip"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("x.sql"));

    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        QProcess test;
        test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), dir.file("x.zip")});
        ASSERT_TRUE(test.waitForFinished(30000));
        EXPECT_EQ(test.exitCode(), 0);
    }
}

TEST(CGZipFiles, MoreThanAHundredFilesMakeNoArchive) {
    TempFolder dir;
    CGZipFiles z;
    z.setZipFileName(dir.file("many.zip"));
    for (int i = 0; i < 101; ++i) {
        const QString name = dir.file(QStringLiteral("f%1.txt").arg(i));
        writeFileBytes(name, "x");
        z.AddFile(name);
    }
    EXPECT_EQ(z.MakeZipFile(), kx::runtime::ZipOwnFailure);
    EXPECT_FALSE(z.GetLastMessage().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("many.zip")));
}

TEST(CGZipFiles, AFailureGivesTheLibraryCodeAndItsMessage) {
    TempFolder dir;
    CGZipFiles z;
    z.setZipFileName(dir.file("x.zip"));
    z.AddFile(dir.file("missing.txt"));
    const int result = z.MakeZipFile();
    EXPECT_NE(result, 0);
    EXPECT_NE(result, kx::runtime::ZipOwnFailure);
    EXPECT_TRUE(z.GetLastMessage().contains(QStringLiteral("missing.txt")));
    EXPECT_FALSE(QFile::exists(dir.file("x.zip")));
}

TEST(CGZipFiles, RelativeNamesAreTakenFromTheRootDirectory) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "a");
    CGZipFiles z;
    z.setRootDirectory(dir.path());
    z.setZipFileName(QStringLiteral("rel.zip"));
    z.AddFile(QStringLiteral("a.txt"));
    ASSERT_EQ(z.MakeZipFile(), 0) << z.GetLastMessage().toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("rel.zip")));
}

TEST(UnzipArchive, AsksBeforeReplacingAndHonoursTheAnswers) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "new a");
    writeFileBytes(dir.file("b.txt"), "new b");
    ASSERT_TRUE(
        kx::platform::zip::makeArchive(dir.file("x.zip"), {dir.file("a.txt"), dir.file("b.txt")})
            .ok());

    TempFolder target;
    writeFileBytes(target.file("a.txt"), "old a");
    writeFileBytes(target.file("b.txt"), "old b");
    ui::ScriptedPrompts prompts;
    prompts.answer(ui::answer::No);
    prompts.answer(ui::answer::Yes);
    kx::runtime::UnzipFlags flags;
    flags.PromptOverwrite = true;
    ASSERT_EQ(kx::runtime::UnzipArchive(dir.file("x.zip"), target.path(), flags), 0);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt,
              QStringLiteral("Overwrite ") + target.file("a.txt") + QStringLiteral("?"));
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("VBUnZip32 - File Already Exists!"));
    EXPECT_EQ(prompts.shown()[0].style, ui::style::YesNoCancel + ui::style::Exclamation);
    EXPECT_EQ(readFileBytes(target.file("a.txt")), QByteArray("old a"));
    EXPECT_EQ(readFileBytes(target.file("b.txt")), QByteArray("new b"));

    // Cancel leaves this file and every later one, without asking again.
    writeFileBytes(target.file("b.txt"), "old b");
    prompts.clear();
    prompts.answer(ui::answer::Cancel);
    ASSERT_EQ(kx::runtime::UnzipArchive(dir.file("x.zip"), target.path(), flags), 0);
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(readFileBytes(target.file("b.txt")), QByteArray("old b"));
}

TEST(UnzipArchive, AnArchiveThatClimbsOutIsRefusedWithItsMessage) {
    TempFolder dir;
    // An entry named "../escaped.txt", as a crafted archive would carry it.
    writeFileBytes(dir.file("payload.txt"), "x");
    ASSERT_TRUE(kx::platform::zip::makeArchive(dir.file("ok.zip"), {dir.file("payload.txt")}).ok());
    QByteArray bytes = readFileBytes(dir.file("ok.zip"));
    // Same length as "payload.txt" (11), so the archive stays well formed.
    bytes.replace("payload.txt", "../escape.t");
    writeFileBytes(dir.file("bad.zip"), bytes);

    TempFolder target;
    const int result = kx::runtime::UnzipArchive(dir.file("bad.zip"), target.file("in"), {});
    EXPECT_NE(result, 0);
    EXPECT_TRUE(kx::runtime::GetLastMessage().contains(QStringLiteral("../escape.t")));
    EXPECT_FALSE(QFile::exists(target.file("escape.t")));
    EXPECT_FALSE(QFile::exists(target.file("in")));
}

TEST(UnzipArchive, TestModeReportsAndWritesNothing) {
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), "a");
    ASSERT_TRUE(kx::platform::zip::makeArchive(dir.file("x.zip"), {dir.file("a.txt")}).ok());
    TempFolder target;
    kx::runtime::UnzipFlags flags;
    flags.TestZip = true;
    EXPECT_EQ(kx::runtime::UnzipArchive(dir.file("x.zip"), target.file("t"), flags), 0);
    EXPECT_TRUE(kx::runtime::GetLastMessage().contains(QStringLiteral("No errors detected")));
    EXPECT_FALSE(QFile::exists(target.file("t/a.txt")));
}

TEST(WaitSeconds, ZeroReturnsAtOnce) {
    QElapsedTimer timer;
    timer.start();
    kx::runtime::WaitSeconds(0);
    EXPECT_LT(timer.elapsed(), 500);
    timer.restart();
    kx::runtime::WaitSeconds(0.2);
    EXPECT_GE(timer.elapsed(), 190);
}

// Regression: the seconds were turned into milliseconds unchecked, which is
// undefined for NaN and for values beyond the range; they are now the
// overflow error.
TEST(WaitSeconds, NaNAndOutOfRangeSecondsAreAnOverflow) {
    for (const double bad : {std::nan(""), 1e300, std::numeric_limits<double>::infinity(), 3e6})
        EXPECT_EQ(errorNumberOf([&] { kx::runtime::WaitSeconds(bad); }), 6) << bad;
    QElapsedTimer timer;
    timer.start();
    kx::runtime::WaitSeconds(-5);  // nothing to wait for
    EXPECT_LT(timer.elapsed(), 500);
}

// While an archive is made or opened the windows keep running: timers fire
// and repaints happen between the files. (The user's own input from the
// window system waits meanwhile, as during an HTTP request; Qt gives tests
// no public way to feed such input, so that part is not driven here.)
TEST(UnzipArchive, TheWindowsKeepRunningWhileAnArchiveIsWorkedOn) {
    TempFolder dir;
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        writeFileBytes(dir.file(QString("f%1.txt").arg(i)), QByteArray(1000, char('a' + i)));
        files << dir.file(QString("f%1.txt").arg(i));
    }
    int timers = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timers; });
    timer.start(0);
    CGZipFiles zip;
    zip.setZipFileName(dir.file("x.zip"));
    for (const QString& f : files) zip.AddFile(f);
    ASSERT_EQ(zip.MakeZipFile(), 0);
    EXPECT_GT(timers, 0);
    timers = 0;
    TempFolder target;
    kx::runtime::UnzipFlags flags;
    flags.OverWriteFiles = true;
    ASSERT_EQ(kx::runtime::UnzipArchive(dir.file("x.zip"), target.path(), flags), 0);
    EXPECT_GT(timers, 0);
}

TEST(UnzipArchive, TheSettingBoundsWhatAnExtractionMayWrite) {
    QStandardPaths::setTestModeEnabled(true);
    kx::core::OhjelmaKoodi = QStringLiteral("TESTI-zipbound");
    QFile::remove(kx::core::registryStoreFile());
    ASSERT_EQ(kx::core::WriteSetting(QStringLiteral("HKCU"),
                                     QString::fromLatin1(kx::runtime::kZipSettingsSection),
                                     QString::fromLatin1(kx::runtime::kMaxExtractedBytesKey),
                                     QStringLiteral("S"), QStringLiteral("1500")),
              kx::core::SettingDone);
    TempFolder dir;
    writeFileBytes(dir.file("a.txt"), QByteArray(1000, 'a'));
    writeFileBytes(dir.file("b.txt"), QByteArray(1000, 'b'));
    ASSERT_TRUE(
        kx::platform::zip::makeArchive(dir.file("x.zip"), {dir.file("a.txt"), dir.file("b.txt")})
            .ok());
    TempFolder target;
    EXPECT_NE(kx::runtime::UnzipArchive(dir.file("x.zip"), target.file("t"), {}), 0);
    EXPECT_TRUE(kx::runtime::GetLastMessage().contains(QStringLiteral("1500 bytes allowed")))
        << kx::runtime::GetLastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(target.file("t/a.txt")));
    QFile::remove(kx::core::registryStoreFile());
    QStandardPaths::setTestModeEnabled(false);
    kx::core::resetContext();
    // Without the setting the default bound lets the archive through.
    EXPECT_EQ(kx::runtime::UnzipArchive(dir.file("x.zip"), target.file("t"), {}), 0);
    EXPECT_EQ(readFileBytes(target.file("t/b.txt")), QByteArray(1000, 'b'));
}
