#pragma once

// The company database files of the file-per-company program kinds, as the
// company menu and the new-company command see them.

#include <QString>
#include <QStringList>

namespace kx::dispatch {

// The stem of the company database names of a kind ("Laskut" for
// "Laskut004.mdb"); empty for the kinds that create no companies this way.
QString newCompanyStem(const QString& ohjelmaKoodi);

// The number of the next company: one above the largest number that the
// file names of the list carry after the stem (a bare name or a full path
// per line; a line without digits there counts as 0). 1 for an empty list.
int nextCompanyNumber(const QStringList& files, const QString& stem);

// The stem a kind's company files had before they were named for the kind
// (the water kind's files were once "Zavudirezozu001.mdb"); empty for the
// others. Such files still open, and a new company is numbered after them.
QString formerCompanyStem(const QString& ohjelmaKoodi);

// The database a company item falls back to when its own file is missing:
// the first file of the folder whose name begins with the program kind's
// code and ends ".mdb" (letter case aside) and is not a copy ("kopio",
// "copy"); empty when there is none. A full path.
QString fallBackCompanyFile(const QString& folder, const QString& ohjelmaKoodi);

// The file itself, or the file of its folder whose name differs only in
// letter case; the path unchanged when there is neither.
QString companyFileAnyCase(const QString& path);

// The reference database "Update.mdb" (any letter case): the current program
// kind's among the shipped templates (templates/<kind>/), else one in the
// program's definition folder, else the shared one of the templates; empty
// when missing.
QString referenceDatabase();

}  // namespace kx::dispatch
