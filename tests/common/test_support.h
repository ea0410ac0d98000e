#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

namespace kx::test {

// A fresh temporary folder per test; its path ends with "/" like the
// program's own folder values.
class TempFolder {
public:
    TempFolder();
    QString path() const;                      // ends with "/"
    QString file(const QString& name) const;   // path() + name
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

QString fixturePath(const QString& relative);  // under tests/fixtures/
QString dataPath(const QString& relative);     // the shipped data beside the test binaries

// Runs SQLite's own SQL on a company file from a connection of its own, as
// another program would (a trigger that refuses a write, say); a failure is
// the test's.
void runInSqliteFile(const QString& path, const char* sql);

}  // namespace kx::test

// Failed comparisons of texts print the text itself, not its code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
