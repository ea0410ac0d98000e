#pragma once

#include "platform/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// The look-ups the register window's fields start: code-list maintenance,
// the long-text editor, the relation search and the currency that follows
// a choice.

// What the text editor is asked to show.
struct EditorRequest {
    QString title;
    QString text;
    int maxLength = 8191;
    bool readOnly = false;
};
// Shows the editor modally; the text when the user changed it and chose to
// save it, nullopt otherwise.
using TextEditor = std::function<std::optional<QString>(const EditorRequest& request)>;
// The program's text editor window (frmEditor) for a text in memory.
std::optional<QString> runTextEditor(QWidget* parent, const EditorRequest& request);

// Control-Enter in a code-list field: the list's text in the editor, saved
// whole into its row when the user saves it. The items to refill the list
// with, or nullopt when nothing was saved.
std::optional<QStringList> maintainCodeList(platform::db::Database& db, const QString& listName,
                                            const TextEditor& editor);

// The same for a list kept in a file: the one file that the list is read
// from is edited, and a saved text goes to the working folder's copy, from
// which the list is refilled. A name that is not a bare file name is
// refused with a message and nothing opens.
std::optional<QStringList> maintainListFile(const QString& listName, const QString& workFolder,
                                            const QString& definitionFolder,
                                            const TextEditor& editor);

// How a field's storage is described for the long-text editor.
struct FieldStorage {
    int daoType = 10;   // DAO type number; 12 memo
    QString typeName;   // the web-service kind's type name ("blob")
    int size = 0;       // the column's size
    int databaseKind = 0;
};
// Whether Enter opens the editor: a memo or "blob" column, or type code "M".
bool opensTextEditor(const FieldStorage& storage, const QString& typeCode);
// Enter in such a field: the stored text (shown whole, however long) in the
// editor; the text to store when the user saved an edit, nullopt
// otherwise. In the web-service kind the editor only shows the text.
std::optional<QString> editLongText(const QString& title, const QString& storedText,
                                    const FieldStorage& storage, const TextEditor& editor);

// The record search of a relation key field (Control-Enter or the pick
// button), as the search dialog is to be opened.
struct RelationSearch {
    QString table;
    QString column;  // returned and searched
    QString third;   // shown beside it; empty hides it
    QString formCommand;
    std::optional<QString> condition;
};
// For relation 1 or 2 with its key field's label tag ("SOURCE,REL|SOURCE,
// SEARCH,COLUMN[,THIRD]") and its "RelationForm" value; nullopt when no
// search opens (no "|", fewer than three items, no menu command). Relation
// 2 of a definition that lists only one customer's rows gets the customer
// condition, the number bound as a number.
std::optional<RelationSearch> relationSearchFor(const QString& labelTag, int relation,
                                                const QString& formCommand,
                                                const QString& definitionName,
                                                const QString& customerText);

// The exchange-rate text a currency choice writes, or nullopt when the
// rate field already shows it.
std::optional<QString> exchangeRateChange(double rate, const QString& shownRate);
// The currency code a chosen customer brings (an empty or Null code empties
// the field), or nullopt when the field already shows it.
std::optional<QString> customerCurrencyChange(const platform::Value& customerCurrency,
                                              const QString& shownCode);

}  // namespace kx::reg
