// The version rule: the structure the program ships (every table, field and
// index of the databases built from data/schema) is recorded for the
// program's version in data/schema/structure.txt, and a version's record
// never changes. A change of the structure without a step of the project
// version in the root CMakeLists.txt fails here, so that a company file of
// any earlier version is brought up when it is first opened.

#include "admin/structure/structure_plan.h"
#include "common/test_support.h"
#include "core/database_checks.h"
#include "core/version.h"
#include "platform/db/database.h"

#include <gtest/gtest.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

using namespace Qt::Literals::StringLiterals;
namespace db = kx::platform::db;

namespace {

const QString kRecord = QStringLiteral(KX_SOURCE_DATA_DIR "/schema/structure.txt");
const QString kVersions = QStringLiteral(KX_SOURCE_DATA_DIR "/schema/structure-versions.txt");

// Every database the build makes from data/schema, in the order of its path.
QString shippedStructure() {
    const QDir templates(kx::test::dataPath(u"templates"_s));
    QStringList files;
    for (QDirIterator it(templates.path(), {u"*.mdb"_s}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << templates.relativeFilePath(it.next());
    files.sort();
    QString text;
    // A kind's starter has its reference's structure: it is written once.
    QMap<QString, QString> firstWith;
    for (const QString& file : files) {
        db::Database database = db::Database::open(templates.filePath(file), {.readOnly = true});
        const QString structure = kx::admin::structureText(kx::admin::readCatalogue(database));
        if (firstWith.contains(structure)) {
            text += u"database "_s + file + u" as "_s + firstWith.value(structure) + u'\n';
            continue;
        }
        firstWith.insert(structure, file);
        text += u"database "_s + file + u'\n' + structure;
    }
    return text;
}

// The lines of a record file that are not comments.
QStringList recordLines(const QString& path) {
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.startsWith(u'#') && !line.trimmed().isEmpty()) lines << line;
    return lines;
}

QString hashOf(const QString& structure) {
    return QString::fromLatin1(
        QCryptographicHash::hash(structure.toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct Record {
    QString version;
    QString structure;
};

Record readRecord() {
    QStringList lines = recordLines(kRecord);
    Record r;
    if (!lines.isEmpty() && lines.first().startsWith(u"version "_s))
        r.version = lines.takeFirst().mid(8).trimmed();
    r.structure = lines.join(u'\n') + (lines.isEmpty() ? QString() : u"\n"_s);
    return r;
}

// Where the structure the build ships is written when it differs from the
// record, for the developer to record with the new version.
QString writtenActual(const QString& structure) {
    const QString path = QStringLiteral(KX_BIN_DIR "/../shipped-structure.txt");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((u"version "_s + kx::core::programVersion() + u'\n' + structure).toUtf8());
    return path;
}

}  // namespace

TEST(VersionRule, TheShippedStructureIsTheOneRecordedForTheProgramsVersion) {
    const Record record = readRecord();
    const QString actual = shippedStructure();
    ASSERT_FALSE(actual.isEmpty()) << "no template databases were built";
    EXPECT_EQ(record.version, kx::core::programVersion())
        << "data/schema/structure.txt records the structure of version "
        << record.version.toStdString() << ", but the program is of version "
        << kx::core::programVersion().toStdString();
    if (record.structure != actual) {
        const QString path = writtenActual(actual);
        ADD_FAILURE() << "The shipped structure differs from the one recorded for version "
                      << record.version.toStdString()
                      << ". A change of a table, field or index steps the program's version "
                         "(the project version in the root CMakeLists.txt); then copy "
                      << path.toStdString()
                      << " to data/schema/structure.txt and add the version's line to "
                         "data/schema/structure-versions.txt.";
    }
}

TEST(VersionRule, ARecordedStructureNeverChangesUnderItsVersion) {
    // One line a version, oldest first: the version and the hash of the
    // structure recorded for it.
    const QStringList lines = recordLines(kVersions);
    ASSERT_FALSE(lines.isEmpty());
    QString previous;
    QStringList hashes;
    for (const QString& line : lines) {
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        if (!previous.isEmpty()) {
            EXPECT_EQ(kx::core::compareVersions(parts[0], previous), kx::core::VersionOrder::Older)
                << parts[0].toStdString() << " does not come after " << previous.toStdString();
        }
        previous = parts[0];
        hashes << parts[1];
    }
    const Record record = readRecord();
    EXPECT_EQ(previous, record.version)
        << "the last recorded version is not the one of data/schema/structure.txt";
    EXPECT_EQ(hashes.last(), hashOf(record.structure))
        << "data/schema/structure.txt was changed under version " << record.version.toStdString()
        << ": a changed structure is recorded under a new version, and the structure of "
           "an earlier one stays as it was shipped. The line of a new version's record is: "
        << record.version.toStdString() << ' ' << hashOf(record.structure).toStdString();
}
