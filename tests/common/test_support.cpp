#include "common/test_support.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace kx::test {

TempFolder::TempFolder() : dir_(QDir::tempPath() + "/kx4700-test-XXXXXX") {}

QString TempFolder::path() const { return dir_.path() + "/"; }

QString TempFolder::file(const QString& name) const { return path() + name; }

QByteArray readFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

QString fixturePath(const QString& relative) { return QStringLiteral(KX_TEST_FIXTURES "/") + relative; }

QString dataPath(const QString& relative) { return QStringLiteral(KX_DATA_DIR "/") + relative; }

void runInSqliteFile(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        sqlite3_close_v2(raw);
        return;
    }
    char* error = nullptr;
    if (sqlite3_exec(raw, sql, nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << (error ? error : "sqlite3_exec");
    sqlite3_free(error);
    sqlite3_close_v2(raw);
}

}  // namespace kx::test
