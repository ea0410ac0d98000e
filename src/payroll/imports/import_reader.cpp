#include "payroll/imports/import_reader.h"

#include "core/date_entry.h"
#include "core/hetu_ytunnus.h"
#include "platform/windows1252.h"

#include <QRegularExpression>

#include <algorithm>

namespace kx::payroll::imports {

namespace {

constexpr int kFieldLimit = 60;

// Blanks only, as the import files pad their fields with spaces.
QString stripBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QChar separatorOf(const QString& firstLine)
{
    for (QChar candidate : {QChar(u'\t'), QChar(u'|'), QChar(u';')})
        if (firstLine.contains(candidate)) return candidate;
    return {};
}

bool lineTaken(ImportKind kind, const QStringList& fields)
{
    const auto count = fields.size();
    if (kind == ImportKind::PayRows)
        return count >= 8 && count <= 25 && kx::core::parseDateText(fields.front()).isValid();
    return count >= 17 && count <= 24 && !fields.front().isEmpty() && fields.front().at(0).isDigit();
}

// A first field written as a date, whether or not the calendar has it.
bool writtenAsDate(const QString& field) {
    static const QRegularExpression date(
        QStringLiteral("^\\s*\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}\\s*$"));
    return date.match(field).hasMatch();
}

}  // namespace

int importColumnCount(ImportKind kind)
{
    // Pay rows: nine fields of the row, then the person's tax card, which a
    // file may carry for new persons (method, base and additional
    // percentage, yearly income limit).
    return kind == ImportKind::PayRows ? 13 : 24;
}

QStringList importColumnHeaders(ImportKind kind)
{
    if (kind == ImportKind::PayRows)
        return {QStringLiteral("Päiväys"), QStringLiteral("Henkilötunnus"), QStringLiteral("Nimi"),
                QStringLiteral("Palkkalajinro"), QStringLiteral("Selite"), QStringLiteral("Tili"),
                QStringLiteral("Kp"), QStringLiteral("Kpl"), QStringLiteral("A-hinta"),
                QStringLiteral("Verolask.tapa"), QStringLiteral("Peruspros"), QStringLiteral("Lisäpros"),
                QStringLiteral("Tuloraja")};
    return {QStringLiteral("Henktunnus"), QStringLiteral("Nimi"), QStringLiteral("Osoite"),
            QStringLiteral("Postinro"), QStringLiteral("Postitoimip"), QStringLiteral("Pankkitili"),
            QStringLiteral("Ottelupäivä"), QStringLiteral("Ottelu"), QStringLiteral("Sarja"),
            QStringLiteral("Kenttä"), QStringLiteral("Kotijoukkue"), QStringLiteral("Vierasjoukkue"),
            QStringLiteral("Taso"), QStringLiteral("Palkkio"), QStringLiteral("Matkakorvaus"),
            QStringLiteral("Km-korv pp"), QStringLiteral("Km-korvaus"),
            QStringLiteral("Km-korvaus, 1 kyyd"), QStringLiteral("Km-korvaus, 2 kyyd"),
            QStringLiteral("Km-korv mp"), QStringLiteral("Km-korv mopo"), QStringLiteral("Päiväraha"),
            QStringLiteral("Osapvraha"), QString()};
}

ImportReading readImportText(const QByteArray& bytes, ImportKind kind, const BadCodeQuestion& askBadCode)
{
    ImportReading reading;
    QString text = kx::platform::decodeTextBytes(bytes);
    if (text.isEmpty()) return reading;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    reading.separator = separatorOf(lines.front());
    if (reading.separator.isNull() && kind == ImportKind::PayRows) {
        reading.separatorMessage = importSeparatorMessage(text);
        return reading;
    }
    const int columns = importColumnCount(kind);
    std::vector<int> longest(static_cast<size_t>(columns), 0);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QStringList fields = reading.separator.isNull()
                                       ? QStringList{lines.at(index)}
                                       : lines.at(index).split(reading.separator);
        if (!lineTaken(kind, fields)) {
            if (kind == ImportKind::PayRows && fields.size() >= 8 && fields.size() <= 25 &&
                writtenAsDate(fields.front()))
                reading.leftOut.push_back(
                    {static_cast<int>(index + 1), 1, stripBlanks(fields.front())});
            continue;
        }
        reading.rows.emplace_back();
        reading.lineNumbers.push_back(static_cast<int>(index + 1));
        QStringList& row = reading.rows.back();
        for (int k = 0; k < columns; ++k) row.append(QString());
        const auto used = std::min<qsizetype>(fields.size(), columns);
        for (qsizetype k = 0; k < used; ++k) {
            const QString field = stripBlanks(fields.at(k).left(kFieldLimit));
            if (kind == ImportKind::RefereeFees && k == 0 && !kx::core::HetuOk(field)) {
                if (!askBadCode || !askBadCode(static_cast<int>(index + 1), field)) {
                    reading.stopped = true;
                    return reading;
                }
            }
            row[k] = field;
            longest[static_cast<size_t>(k)] = std::max(longest[static_cast<size_t>(k)], static_cast<int>(field.size()));
        }
    }
    reading.longest = std::move(longest);
    return reading;
}

double importColumnWidth(ImportKind kind, int length)
{
    if (kind == ImportKind::PayRows && length <= 5) return 2.0 * length;
    return 0.85 * length;
}

std::vector<double> importColumnWidths(ImportKind kind, const std::vector<int>& longest)
{
    const QStringList headers = importColumnHeaders(kind);
    std::vector<double> widths;
    for (qsizetype k = 0; k < headers.size(); ++k) {
        const int placed = static_cast<size_t>(k) < longest.size() ? longest[static_cast<size_t>(k)] : 0;
        widths.push_back(importColumnWidth(kind, std::max(placed, static_cast<int>(headers.at(k).size()))));
    }
    return widths;
}

bool importPasteAllowed(int key, Qt::KeyboardModifiers modifiers, int row, int column)
{
    const bool paste = (key == Qt::Key_V && modifiers == Qt::ControlModifier) ||
                       (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier);
    return !paste || (row == 1 && column == 1);
}

QString importFileMissingMessage(const QString& path)
{
    return QStringLiteral("Tiedostoa '") + path + QStringLiteral("' ei löydy.");
}

QString importSeparatorMessage(const QString& text)
{
    QString start = text;
    start.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("Tietojen luku epäonnistui. Tiedot on esitettävä riveittäin ja rivillä olevt tiedot "
                          "on erotettava Tab -merkeillä (Ascii koodi 9) tai puolipisteillä eli ;'\n\n"
                          "Tiedoston alku:\n") +
           start.left(200);
}

QString importBadCodeQuestion(int lineNumber, const QString& code)
{
    return QStringLiteral("Rivi ") + QString::number(lineNumber) + QStringLiteral("/Sarake 1. Henkilötunnus: '") +
           code + QStringLiteral("' virheellinen.\n\nJatketaanko?");
}

QString importLeftOutMessage(ImportKind kind, int rowsRead,
                             std::vector<ImportReading::LeftOut> leftOut) {
    std::stable_sort(leftOut.begin(), leftOut.end(),
                     [](const ImportReading::LeftOut& a, const ImportReading::LeftOut& b) {
                         return a.lineNumber < b.lineNumber;
                     });
    const QStringList headers = importColumnHeaders(kind);
    QString text = QStringLiteral("Tiedostosta luettiin ") + QString::number(rowsRead) +
                   QStringLiteral(" riviä. Rivejä jätettiin pois virheellisten tietojen vuoksi ") +
                   QString::number(leftOut.size()) + QStringLiteral(" kpl:\n");
    for (const ImportReading::LeftOut& bad : leftOut)
        text += QStringLiteral("\nRivi ") + QString::number(bad.lineNumber) +
                QStringLiteral("/Sarake ") + QString::number(bad.column) + QStringLiteral(". ") +
                headers.value(bad.column - 1) + QStringLiteral(": '") + bad.text +
                QStringLiteral("' virheellinen.");
    return text;
}

}  // namespace kx::payroll::imports
