#pragma once

#include "tools/translation/translator_table.h"

#include <QString>
#include <QStringList>

namespace kx::tools {

// The harvest of quoted texts from our C++ sources into the translator table.
//
// The scanned text is a chunk of whole lines, each ended by CR LF. caret
// stands before the character at index caret; the search for the next quote
// starts one character after it, so a quote right after the caret is passed
// over (the search resumes at the third character after a closing quote).
struct ScanText {
    QString text;
    int caret = 0;
};

// True when the character at index at follows an odd run of backslashes: a
// quote escaped so inside a C++ literal does not close it.
bool isEscaped(const QString& text, qsizetype at);

// The lines whose quoted texts are never program texts: declarations, file
// and dialog calls, settings, comments, includes and compile-time checks.
const QStringList& lineStartExclusions();
// Lines holding settings keys, tags, report file names, connection texts or queries.
const QStringList& lineContentExclusions();

// Moves the caret before the next double quote that opens a string literal;
// false (caret unchanged) when there is none.
bool EtsiTekstista(ScanText& scan);
// Examines the literal whose opening quote is at the caret; appends it to
// FI, UK and CA of a new row with module in Modul when it is a translatable
// text; always moves the caret past what it examined. Returns true when a row
// was appended.
bool SiirraLiteraali(ScanText& scan, TranslatorTable& table, const QString& module,
                     const QString& deleteListText);
// Harvests one chunk from its start; gives the number of rows appended.
int harvestChunk(const QString& chunk, TranslatorTable& table, const QString& module,
                 const QString& deleteListText);
// Reads a source file line by line, harvesting it in chunks of just over
// 10,000 characters, then sorts the table and removes one-character texts and
// repeats of the same text from the same file. An unreadable file appends nothing.
int SiirraTekstit(const QString& path, TranslatorTable& table, const QString& module,
                  const QString& deleteListText);

// The projects: the CMakeLists.txt files under the source folder, relative to it.
QStringList projectFiles(const QString& sourceFolder);
// A project's sources: the .cpp and .h files of its folder and the folders
// below it, relative to its folder, the translation tools themselves left out.
QStringList projectSources(const QString& projectFile);

}  // namespace kx::tools
