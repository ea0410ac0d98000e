// Files are written whole or not at all, and a failure says which file and
// why by the program's numbers.

#include "common/run_unprivileged.h"
#include "platform/atomic_file.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using kx::platform::AtomicFile;
using kx::platform::Error;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The error number the scenario ends with, 0 when none; the text must name the file.
int errorOf(const std::function<void()>& f, const QString& path) {
    try {
        f();
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(AtomicFile, StreamedContentReplacesTheFileOnlyWhenCommitted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("raportti.pdf");
    put(path, "vanha");
    {
        AtomicFile out(path);
        out.device().write("uusi ");
        out.write("sisältö");
        EXPECT_EQ(bytesOf(path), "vanha");  // nothing shows before the end
        out.commit();
    }
    EXPECT_EQ(bytesOf(path), QByteArray("uusi sisältö"));
    {
        AtomicFile abandoned(path);
        abandoned.write("keskeneräinen");
    }  // an error on the way: never committed
    EXPECT_EQ(bytesOf(path), QByteArray("uusi sisältö"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"raportti.pdf"});
}

TEST(AtomicFile, FailuresAreNumberedAndLeaveTheOldFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("ei/ole/kansiota.txt");
    EXPECT_EQ(errorOf([&] { kx::platform::writeFileAtomically(missing, "x"); }, missing),
              kx::platform::errc::PathNotFound);

    const QString path = dir.filePath("tiedosto.txt");
    put(path, "vanha");
    kx::test::openForEveryone(dir.path());
    kx::test::openForEveryone(path);
    // No new file may be made in the folder: the temporary file cannot be.
    chmod(QFile::encodeName(dir.path()).constData(), 0555);
    EXPECT_TRUE(kx::test::runUnprivileged([&] {
        return errorOf([&] { kx::platform::writeFileAtomically(path, "uusi"); }, path) ==
               kx::platform::errc::PermissionDenied;
    }));
    chmod(QFile::encodeName(dir.path()).constData(), 0777);

    // A disk that fills up half-way, as a size limit makes it, through the
    // device as a document writer streams into it.
    EXPECT_TRUE(kx::test::runUnprivileged([&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        return errorOf(
                   [&] {
                       AtomicFile out(path);
                       for (int i = 0; i < 10; ++i) out.device().write(QByteArray(50, 'x'));
                       out.commit();
                   },
                   path) == kx::platform::errc::DiskFull;
    }));
    EXPECT_EQ(bytesOf(path), "vanha");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tiedosto.txt"});
}

// A file that carries a password may be read by its owner only, also when it
// replaces one that others could read, and from its first byte on.
TEST(AtomicFile, OwnerOnlyFilesAreMode0600FromTheStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("siirto.txt");
    put(path, "vanha");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    const auto mode = [](const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? (st.st_mode & 07777) : 0u;
    };
    {
        AtomicFile out(path, kx::platform::FileAccess::OwnerOnly);
        // The temporary file, before the first byte.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            if (name != u"siirto.txt") {
                EXPECT_EQ(mode(dir.filePath(name)), 0600u) << name.toStdString();
            }
        }
        out.write("salasana");
        out.commit();
    }
    EXPECT_EQ(mode(path), 0600u);
    kx::platform::writeFileAtomically(dir.filePath("uusi.txt"), "x", kx::platform::FileAccess::OwnerOnly);
    EXPECT_EQ(mode(dir.filePath("uusi.txt")), 0600u);
}
