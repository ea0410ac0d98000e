#pragma once

#include <QString>
#include <QStringList>

namespace kx::shell {

// What the command line asks of the start-up. Every argument may carry the
// placeholder "%username%" (any letter case), which stands for the user name.
struct CommandLine {
    QString databaseFile;   // an argument ending ".mdb" (any case)
    QString menuFile;       // an argument ending ".txt" (any case)
    QString programFolder;  // "-APATH" and the folder (next argument, or after "=" or directly)
    QString workingFolder;  // "-USERPATH" likewise, or an argument naming an existing folder
    bool remoteService = false;   // "-RDP-" anywhere on the line
    bool vorlund = false;         // "vorlund": the customer's variant of the English invoicing menu
    bool selectLanguage = false;  // "select language": the translation editor
    QStringList ignored;          // arguments that mean nothing to the program
    QString text;                 // the whole line as given, for the start-up's diagnostics
    bool empty() const { return text.trimmed().isEmpty(); }
};

// Reads the arguments (without the program's own name). Paths are taken as
// given; the start-up completes relative ones.
CommandLine parseCommandLine(const QStringList& arguments, const QString& userName);

}  // namespace kx::shell
