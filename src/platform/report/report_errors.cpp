#include "platform/report/report_errors.h"

namespace kx::platform::report {

QString formulaProblemText(const QString& file, const QString& what, const FormulaProblem& p) {
    QString where = file.isEmpty() ? what : file + QStringLiteral(": ") + what;
    return where +
           say(", rivi %1, sarake %2: ", ", line %1, column %2: ").arg(p.line()).arg(p.column()) +
           p.message();
}

Error formulaError(const QString& file, const QString& what, const FormulaProblem& p) {
    return Error(p.number(), formulaProblemText(file, what, p));
}

}  // namespace kx::platform::report
