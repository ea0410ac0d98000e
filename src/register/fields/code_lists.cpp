#include "register/fields/code_lists.h"

#include "core/context.h"
#include "core/text.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "platform/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QFileInfo>

namespace kx::reg {

namespace db = platform::db;
using platform::Value;

namespace {

struct CodeTable {
    QString table, name, text;
};

CodeTable codeTable() {
    if (core::englishEdition())
        return {QStringLiteral("codes"), QStringLiteral("code_name"), QStringLiteral("code_text")};
    return {QStringLiteral("Koodit"), QStringLiteral("KoodiNimi"), QStringLiteral("KoodiTeksti")};
}

}  // namespace

std::optional<QString> readCodeListText(db::Database& database, const QString& listName) {
    const CodeTable t = codeTable();
    db::Recordset rs = database.openRecordset(
        QStringLiteral("SELECT [%1], [%2] FROM [%3] WHERE [%2] = ?").arg(t.text, t.name, t.table),
        db::RecordsetType::Snapshot, {Value(listName.toUpper())});
    if (rs.eof()) return std::nullopt;
    const Value value = rs.value(0);
    return value.isNull() ? QString() : value.toText();
}

void saveCodeListText(db::Database& database, const QString& listName, const QString& text) {
    const CodeTable t = codeTable();
    const QString name = listName.toUpper();
    db::WriteTransaction transaction(database);
    const qint64 updated = database.execute(
        QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [%3] = ?").arg(t.table, t.text, t.name),
        {Value(text), Value(name)});
    if (updated == 0)
        database.execute(
            QStringLiteral("INSERT INTO [%1] ([%2], [%3]) VALUES (?, ?)").arg(t.table, t.name, t.text),
            {Value(name), Value(text)});
    transaction.commit();
}

QStringList codeListItems(const QString& text) {
    QStringList items;
    if (text.isEmpty()) return items;
    for (const QString& part : text.split(u'\n')) items << core::SiistiTeksti(part);
    return items;
}

int refillSelection(const QStringList& items, const QString& previousText) {
    if (items.isEmpty()) return -1;
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i].compare(previousText, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return 0;
}

QString listFileNameError(const QString& listName) {
    if (listName.contains(u'/') || listName.contains(u'\\') || listName.contains(QStringLiteral("..")))
        return core::englishEdition()
                   ? QStringLiteral("The list file must be a plain file name: ") + listName
                   : QStringLiteral("Valintalistan tiedoston nimessä ei voi olla kansiota: ") +
                         listName;
    return {};
}

QString listFilePath(const QString& listName, const QString& workFolder,
                     const QString& definitionFolder) {
    const QString saved = workFolder + listName;
    if (QFileInfo::exists(saved) || definitionFolder.isEmpty()) return saved;
    const QString shipped = definitionFolder + listName;
    return QFileInfo::exists(shipped) ? shipped : saved;
}

std::optional<QStringList> readListFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return std::nullopt;
    QString text;
    try {
        text = core::readTextFile(path);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    if (text.endsWith(u'\n')) text.chop(1);
    QStringList lines;
    for (const QString& line : text.split(u'\n')) lines << core::SiistiTeksti(line);
    return lines;
}

int editorLimit(qsizetype storedLength, int columnSize) {
    const int limit = columnSize > 0 ? columnSize : 8191;
    return static_cast<int>(std::max<qsizetype>(limit, storedLength));
}

std::optional<QString> checkBoxText(const QString& typeCode, bool checked, const QString& current) {
    const QString wanted = typeCode.mid(checked ? 0 : 1, 1);
    if (current.compare(wanted, Qt::CaseInsensitive) == 0) return std::nullopt;
    return wanted;
}

QString exchangeRateText(double rate) {
    return QString::number(rate, 'f', 6).replace(u'.', core::GetDecimalSeparator());
}

}  // namespace kx::reg
