#pragma once

// The income register's reference tables the filing window carries: the
// Finnish labels of the report elements, the income types' names and the
// error codes' explanations, read from the shipped folder "tulorekisteri"
// once and looked up through maps.

#include "filings/transport/reply_outcome.h"

#include <QHash>
#include <QString>

namespace kx::filings {

struct RegisterReference {
    // The element's label: the first row of the smallest depth (1 to 7) that
    // names it; an element only at depth 8 or 9 has none.
    QHash<QString, QString> labels;
    QHash<QString, QString> incomeTypes;  // code -> Finnish name
    ErrorTexts errorTexts;
    int labelRows = 0, incomeTypeRows = 0, errorRows = 0;

    // The label of an element name, else the name itself.
    QString label(const QString& name) const { return labels.value(name, name); }
};

// The tables of a folder holding "selitteet.txt", "tulolajit.txt" and
// "virhekoodit.txt" (UTF-8, tab-separated, "#" lines are comments).
RegisterReference readRegisterReference(const QString& folder);

// The shipped tables, read on first use.
const RegisterReference& registerReference();

}  // namespace kx::filings
