#pragma once

// Helpers of the data-layer tests: databases built from Jet SQL at test
// time, the bytes of a folder to show that nothing on disk changed, and
// another program holding a lock on a file.

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/error.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <functional>

namespace kx::test {

// A new database file with the statements run into it.
inline QString makeDatabase(const TempFolder& folder, const QString& name,
                            const QStringList& statements) {
    const QString path = folder.file(name);
    platform::db::Database db = platform::db::Database::create(path);
    platform::db::Transaction tx;  // one sync of the disk, not one per statement
    for (const QString& s : statements) db.execute(s);
    tx.commit();
    db.close();
    return path;
}

// Every file of a folder by name with its bytes.
inline QMap<QString, QByteArray> folderBytes(const QString& folder) {
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, readFileBytes(dir.filePath(name)));
    return out;
}

// The error number a call throws, 0 when it throws none.
inline int errorOf(const std::function<void()>& call, QString* text = nullptr) {
    try {
        call();
    } catch (const platform::Error& e) {
        if (text) *text = e.text();
        return e.number();
    }
    return 0;
}

// Another program (the sqlite3 shell) holding a lock on a database file
// while the object lives: an exclusive lock, or a shared one (a reader in
// the middle of a transaction).
class LockingProgram {
  public:
    LockingProgram(const QString& path, bool exclusive) {
        process_.start(QStringLiteral("sqlite3"), {path});
        if (!process_.waitForStarted(10000)) {
            ADD_FAILURE() << "the sqlite3 program is needed for the locking tests "
                             "(scripts/setup.sh installs it)";
            return;
        }
        const QByteArray script =
            exclusive ? "PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT 'locked';\n"
                      : "BEGIN;\nSELECT count(*) FROM sqlite_schema;\nSELECT 'locked';\n";
        process_.write(script);
        QByteArray out;
        while (!out.contains("locked") && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        locked_ = out.contains("locked");
        EXPECT_TRUE(locked_) << out.constData();
    }
    ~LockingProgram() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
    }
    bool locked() const { return locked_; }

  private:
    QProcess process_;
    bool locked_ = false;
};

// Sets the language of the error texts for one test.
class TextLanguageScope {
  public:
    explicit TextLanguageScope(platform::TextLanguage l) : saved_(platform::textLanguage()) {
        platform::setTextLanguage(l);
    }
    ~TextLanguageScope() { platform::setTextLanguage(saved_); }

  private:
    platform::TextLanguage saved_;
};

}  // namespace kx::test
