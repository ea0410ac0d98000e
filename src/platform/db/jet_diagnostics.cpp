#include "platform/db/jet_diagnostics.h"

#include "platform/db/errors.h"

#include "platform/error.h"

namespace kx::platform::db::jet {

namespace {

QString heading(int number, bool english) {
    switch (number) {
        case jeterr::UndefinedFunction:
            return english ? QStringLiteral("Undefined function in expression")
                           : QStringLiteral("Tuntematon funktio lausekkeessa");
        case jeterr::InvalidStatement:
            return english ? QStringLiteral("Invalid SQL statement")
                           : QStringLiteral("Virheellinen SQL-lause");
        case jeterr::SyntaxInCreateTable:
            return english ? QStringLiteral("Syntax error in CREATE TABLE statement")
                           : QStringLiteral("Syntaksivirhe CREATE TABLE -lauseessa");
        case jeterr::SyntaxInFieldDefinition:
            return english ? QStringLiteral("Syntax error in field definition")
                           : QStringLiteral("Syntaksivirhe kentän määrittelyssä");
        case jeterr::SyntaxInAlterTable:
            return english ? QStringLiteral("Syntax error in ALTER TABLE statement")
                           : QStringLiteral("Syntaksivirhe ALTER TABLE -lauseessa");
        case jeterr::TypeMismatch: {
            // The table's text, which ends in a full stop.
            QString t = dbErrorText(DbMessage::TypeMismatch, {},
                                    english ? TextLanguage::English : TextLanguage::Finnish);
            t.chop(1);
            return t;
        }
        case jeterr::SyntaxInDrop:
            return english ? QStringLiteral("Syntax error in DROP TABLE or DROP INDEX statement")
                           : QStringLiteral("Syntaksivirhe DROP TABLE- tai DROP INDEX -lauseessa");
        default:
            return english ? QStringLiteral("Syntax error in query expression")
                           : QStringLiteral("Syntaksivirhe kyselyn lausekkeessa");
    }
}

}  // namespace

void raise(int number, const QString& statement, const QString& detailFinnish,
           const QString& detailEnglish) {
    const bool english = englishTexts();
    QString text =
        heading(number, english) + QStringLiteral(" '") + statement + QStringLiteral("'");
    const QString& detail = english ? detailEnglish : detailFinnish;
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    text += u'.';
    throw Error(number, text);
}

}  // namespace kx::platform::db::jet
