#include "shell/command_line.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

// "-APATH/x", "-APATH=/x" or "-APATH" followed by the folder as the next
// argument. True when the argument is the switch; value gets the folder.
bool folderSwitch(const QString& switchName, const QStringList& args, qsizetype& i,
                  QString& value) {
    const QString& arg = args.at(i);
    if (!arg.startsWith(switchName, Qt::CaseInsensitive)) return false;
    QString rest = arg.mid(switchName.size());
    if (rest.startsWith(u'=')) rest.remove(0, 1);
    if (rest.isEmpty() && i + 1 < args.size()) rest = args.at(++i);
    value = rest.trimmed();
    return true;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& userName) {
    CommandLine line;
    QStringList args;
    for (QString arg : arguments) {
        arg.replace(u"%username%"_s, userName, Qt::CaseInsensitive);
        args << arg;
    }
    line.text = args.join(u' ');
    line.remoteService = line.text.contains(u"-RDP-"_s, Qt::CaseInsensitive);

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString arg = args.at(i).trimmed();
        if (arg.isEmpty()) continue;
        QString folder;
        if (folderSwitch(u"-APATH"_s, args, i, folder)) {
            line.programFolder = folder;
        } else if (folderSwitch(u"-USERPATH"_s, args, i, folder)) {
            line.workingFolder = folder;
        } else if (arg.compare(u"-RDP-"_s, Qt::CaseInsensitive) == 0) {
            // already noted from the whole line
        } else if (arg.compare(u"vorlund"_s, Qt::CaseInsensitive) == 0) {
            line.vorlund = true;
        } else if (arg.compare(u"select language"_s, Qt::CaseInsensitive) == 0) {
            line.selectLanguage = true;
        } else if (arg.compare(u"select"_s, Qt::CaseInsensitive) == 0 && i + 1 < args.size() &&
                   args.at(i + 1).trimmed().compare(u"language"_s, Qt::CaseInsensitive) == 0) {
            line.selectLanguage = true;
            ++i;
        } else if (arg.endsWith(u".mdb"_s, Qt::CaseInsensitive)) {
            line.databaseFile = arg;
        } else if (arg.endsWith(u".txt"_s, Qt::CaseInsensitive)) {
            line.menuFile = arg;
        } else if (line.workingFolder.isEmpty() && QFileInfo(arg).isDir()) {
            line.workingFolder = arg;
        } else {
            line.ignored << arg;
        }
    }
    return line;
}

}  // namespace kx::shell
