// Puts the demo company of the kind a working folder's name gives into that
// folder, under the name start-up looks for, unless the folder holds a
// company already; prints the kind's edition ("FI" or "UK") so the run
// command can start the program with matching regional settings.
//
//   kx_demo_folder <working folder> <shipped data folder>

#include "platform/db/database_file.h"
#include "shell/program_kinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool holdsCompany(const QDir& folder) {
    return !folder.entryList({u"*.mdb"_s, u"*.MDB"_s, u"*.Mdb"_s}, QDir::Files).isEmpty();
}

bool copyWritable(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) {
        err() << "kx_demo_folder: cannot copy " << from << " to " << to << Qt::endl;
        return false;
    }
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

// A bookkeeping folder gets the demo company's periods and the standard
// chart's template a new folder would get beside them.
bool copyBookkeeping(const QString& code, const QDir& data, const QDir& folder) {
    const bool english = kx::shell::editionOf(code) == u"UK";
    const QDir demo(data.filePath(u"demo/bookkeeping"_s));
    const QStringList periods =
        demo.entryList({english ? u"BK01*.MDB"_s : u"KP01*.MDB"_s}, QDir::Files, QDir::Name);
    if (periods.isEmpty()) {
        err() << "kx_demo_folder: no demo company of " << code << " in " << demo.path() << Qt::endl;
        return false;
    }
    for (const QString& period : periods)
        if (!copyWritable(demo.filePath(period), folder.filePath(period))) return false;
    const QString standard = kx::shell::standardTemplateName(code);
    return copyWritable(data.filePath(u"templates/"_s + code + u'/' + standard),
                        folder.filePath(standard));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err() << "usage: kx_demo_folder <working folder> <shipped data folder>" << Qt::endl;
        return 2;
    }
    const QDir folder(args[1]);
    const QDir data(args[2]);
    const QString code = kx::shell::kindOfFolderName(folder.dirName());
    if (code.isEmpty()) {
        err() << "kx_demo_folder: the folder name " << folder.dirName()
              << " names no program; it must begin with KIRJA, BOOKK, MYYNT, SOPIM, JASEN, "
                 "VESIL, KAUKO, VUOKR, OSTOT, PALKA or INVOI"
              << Qt::endl;
        return 2;
    }
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err() << "kx_demo_folder: cannot make " << folder.path() << Qt::endl;
        return 1;
    }
    if (!holdsCompany(folder)) {
        const kx::shell::ProgramKind* kind = kx::shell::programKind(code);
        const bool ok =
            kind->bookkeeping
                ? copyBookkeeping(code, data, folder)
                : copyWritable(data.filePath(u"demo/"_s + code + u"_demo"_s +
                                             kx::platform::db::databaseExtension()),
                               folder.filePath(kx::shell::starterDatabaseName(code)));
        if (!ok) return 1;
    }
    QTextStream(stdout) << kx::shell::editionOf(code) << Qt::endl;
    return 0;
}
