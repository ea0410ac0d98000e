#include "common/test_support.h"

#include <QFile>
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

}  // namespace kx::test
