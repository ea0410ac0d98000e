#pragma once

// The engine's error texts, in the language of the error texts
// (platform::textLanguage()), and the errors made of them.

#include "platform/error.h"
#include "platform/report/formula_syntax.h"

#include <QString>

namespace kx::platform::report {

inline QString say(const char* finnish, const char* english) {
    return englishTexts() ? QString::fromUtf8(english) : QString::fromUtf8(finnish);
}

// "LASKVK1.RPT: {@Avoinna}, line 1, column 17: unknown field {Laskut.Yht_mkk}"
QString formulaProblemText(const QString& file, const QString& what, const FormulaProblem& p);
Error formulaError(const QString& file, const QString& what, const FormulaProblem& p);

}  // namespace kx::platform::report
