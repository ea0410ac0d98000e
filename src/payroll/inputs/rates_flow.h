#pragma once

// The steps of the yearly rates window that ask the user something: getting
// the rates text (local file or rates server) and the save with its checks.
// They ask through the prompt service, so they run the same under a test.

#include "payroll/inputs/payroll_rates.h"

#include <QDate>
#include <QString>

namespace kx::payroll::inputs {

// HaeLaskentatiedotTiedostosta: asks the year; reads the local rates file of
// the working folder, else the program's shipped file of that year, else,
// when the user agrees, downloads it. Empty when there is nothing.
QString HaeLaskentatiedotTiedostosta(const QString& workFolder,
                                     const QDate& today = QDate::currentDate());
// The same, with where a year's rates are looked for, which the window
// tells when none were found (empty when no year was given).
struct RatesFetch {
    QString text;
    QString where;
};
RatesFetch fetchRatesFromFile(const QString& workFolder, const QDate& today = QDate::currentDate());
// The file and the two folders a year's rates are read from.
QString ratesFileWhere(int year, const QString& workFolder);
// HaeLaskentatiedotNetista: asks the year and downloads its rates text.
QString HaeLaskentatiedotNetista(const QDate& today = QDate::currentDate());
// The download of one year's rates text from the rates server.
QString downloadRatesText(int year);

// VieTiedotTaulukkoon: a rates text into column 4; rows that get nothing keep
// what they had. Shows "Uusia laskentatietoja ei löydy tai ei haettu!" for a
// text without the rates heading, else "Laskentatiedot haettu" with the labels
// that got no value.
// Where the rates were looked for follows the first message when given.
void VieTiedotTaulukkoon(const QString& text, RateColumn& fresh, const QString& where = {});

// The year that names and heads the saved rates file: the loaded rates' year
// in row 1, or today's when row 1 holds no year.
int ratesTextYear(const RateColumn& fresh, const QDate& today);

// The save (cmdSave): the checks and questions, then the company database
// and the rates file of the working folder. True when it was written.
bool saveRatesAsked(platform::db::Database& db, const RateColumn& current, const RateColumn& fresh,
                    const QString& workFolder, const QDate& today = QDate::currentDate());

// The help text.
QString ratesHelpText();

}  // namespace kx::payroll::inputs
