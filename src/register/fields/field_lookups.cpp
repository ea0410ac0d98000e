/*
 * Opens the text editor on code lists and long texts, and works out relation searches and currency
 * changes for the register fields. The editing functions reach the editor only through the
 * TextEditor callback they are given, with runTextEditor as the version that shows a real window.
 * Each passes the stored text in and acts on the answer, where nullopt means nothing was saved and
 * an empty string is a real, emptied text. The last three functions only compute a result and
 * leave applying it to the caller.
 */
#include "register/fields/field_lookups.h"

#include "core/files.h"
#include "core/text.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "register/fields/code_lists.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"

#include <QPlainTextEdit>

namespace kx::reg {

std::optional<QString> runTextEditor(QWidget* parent, const EditorRequest& request) {
    runtime::EditoriTiedosto.clear();
    runtime::EditoriTila = 0;
    runtime::EditoriOtsikko = request.title;
    runtime::frmEditor editor(parent);
    editor.setWindowTitle(request.title);
    QPlainTextEdit* box = editor.visibleBox();
    // The limit never falls below the text already there: a limit of 100 with a stored text of 250
    // characters gives 250.
    editor.setMaxLength(std::max<int>(request.maxLength, static_cast<int>(request.text.size())));
    box->setPlainText(request.text);
    box->setReadOnly(request.readOnly);
    // Filling the box fires its textChanged signal just as typing does, so the changed state is
    // reset after the text is in and before the user gets the window.
    editor.resetChanged(box);
    editor.exec();
    if (request.readOnly || editor.tag() != runtime::frmEditor::ChangedTag) return std::nullopt;
    return box->toPlainText();
}

std::optional<QStringList> maintainCodeList(platform::db::Database& db, const QString& listName,
                                            const TextEditor& editor) {
    const std::optional<QString> stored = readCodeListText(db, listName);
    // A list with no stored text opens as an empty editor, so it can be started from here.
    const QString text = stored.value_or(QString());
    const std::optional<QString> saved =
        editor(EditorRequest{listName, text, editorLimit(text.size()), false});
    if (!saved) return std::nullopt;
    saveCodeListText(db, listName, *saved);
    return codeListItems(*saved);
}

std::optional<QStringList> maintainListFile(const QString& listName, const QString& workFolder,
                                            const QString& definitionFolder,
                                            const TextEditor& editor) {
    // The name is joined straight onto the folder below, so it is checked before a path is built.
    if (const QString refusal = listFileNameError(listName); !refusal.isEmpty()) {
        platform::ui::MsgBox(refusal, platform::ui::style::Exclamation);
        return std::nullopt;
    }
    const QString path = listFilePath(listName, workFolder, definitionFolder);
    QString text;
    if (const auto lines = readListFile(path)) text = lines->join(QStringLiteral("\r\n"));
    const std::optional<QString> saved =
        editor(EditorRequest{listName, text, editorLimit(text.size()), false});
    if (!saved) return std::nullopt;
    // The list is kept as the editor keeps files: trimmed, ending in a line
    // break; an empty text leaves the file as it was.
    QString written = *saved;
    // The folder and the name are joined without a separator, so workFolder must already end in
    // one.
    core::KirjoitaTiedosto(workFolder + listName, written);
    // The path is looked up again because the save may have created a working copy where the text
    // came from the definition folder.
    return readListFile(listFilePath(listName, workFolder, definitionFolder));
}

bool opensTextEditor(const FieldStorage& storage, const QString& typeCode) {
    return storage.daoType == 12 || storage.typeName.compare(u"blob", Qt::CaseInsensitive) == 0 ||
           typeCode.compare(u"M", Qt::CaseInsensitive) == 0;
}

std::optional<QString> editLongText(const QString& title, const QString& storedText,
                                    const FieldStorage& storage, const TextEditor& editor) {
    // Type code "M" does not count here: a text column of size 50 opened by it still passes 50 to
    // editorLimit, while a memo or blob passes 0.
    const bool memo = storage.daoType == 12 || storage.typeName.compare(u"blob", Qt::CaseInsensitive) == 0;
    const bool webService = storage.databaseKind == 2;
    EditorRequest request{title, storedText, editorLimit(storedText.size(), memo ? 0 : storage.size),
                          webService};
    const std::optional<QString> saved = editor(request);
    // Holds for whatever editor was passed in, even one that returns a text for a read-only
    // request.
    if (webService) return std::nullopt;
    return saved;
}

namespace {

// The definitions whose relation 2 lists only the rows of the invoice's
// customer, and the column that holds the customer's number there.
struct CustomerCondition {
    const char* definition;
    const char* column;
};
constexpr CustomerCondition kCustomerConditions[] = {
    {"laskut.fld", "asiakasnumero"},
    {"invoices.fld", "customer_id"},
};

}  // namespace

// Reads only the part of the tag after the first bar. With "A,B|Customers,name,id,city" the table
// is Customers, the column id and the third city; the second item, name, is not used.
std::optional<RelationSearch> relationSearchFor(const QString& labelTag, int relation,
                                                const QString& formCommand,
                                                const QString& definitionName,
                                                const QString& customerText) {
    const qsizetype bar = labelTag.indexOf(u'|');
    if (bar < 0 || formCommand.isEmpty()) return std::nullopt;
    const QStringList items = labelTag.mid(bar + 1).split(u',');
    if (items.size() < 3) return std::nullopt;
    RelationSearch search;
    search.table = items[0].trimmed();
    search.column = items[2].trimmed();
    search.third = items.size() > 3 ? items[3].trimmed() : QString();
    search.formCommand = formCommand;
    if (relation == 2 && items.size() >= 4 && !customerText.trimmed().isEmpty()) {
        for (const CustomerCondition& c : kCustomerConditions) {
            if (definitionName.compare(QLatin1String(c.definition), Qt::CaseInsensitive) != 0) continue;
            // Only a number enters the condition; any other text matches no
            // customer.
            bool ok = false;
            // " 0042 " gives "customer_id = 42" for invoices.fld, while "12a" or a number too
            // large for 64 bits gives "customer_id = -1".
            const qlonglong number = customerText.trimmed().toLongLong(&ok);
            search.condition = QLatin1String(c.column) + QStringLiteral(" = ") +
                               QString::number(ok ? number : -1);
        }
    }
    return search;
}

// Compares texts, not numbers, so the same rate written another way in the field counts as a
// change.
std::optional<QString> exchangeRateChange(double rate, const QString& shownRate) {
    const QString text = exchangeRateText(rate);
    if (text == shownRate) return std::nullopt;
    return text;
}

std::optional<QString> customerCurrencyChange(const platform::Value& customerCurrency,
                                              const QString& shownCode) {
    // Null becomes an empty code: against a shown "EUR" it returns an empty string that clears the
    // field, against an empty field nullopt.
    const QString code = customerCurrency.isNull() ? QString() : customerCurrency.toText();
    if (code == shownCode) return std::nullopt;
    return code;
}

}  // namespace kx::reg
