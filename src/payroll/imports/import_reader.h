#pragma once

// Reading a pay import file into the rows of an import window's grid. The
// reader only cuts the text into fields: no value is converted and nothing
// is written anywhere; the checks of identity codes, pay types and start
// data come with the save.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include <functional>
#include <vector>

namespace kx::payroll::imports {

// Window 1 takes pay rows, window 2 referee match fees.
enum class ImportKind { PayRows = 1, RefereeFees = 2 };

// The grid's column count and headers of a window (column k is field k).
int importColumnCount(ImportKind kind);
QStringList importColumnHeaders(ImportKind kind);

// Window 2 asks about an identity code that fails HetuOk: true goes on with
// the code as it is, false ends the reading at once.
using BadCodeQuestion = std::function<bool(int lineNumber, const QString& code)>;

struct ImportReading {
    std::vector<QStringList> rows;  // each holds importColumnCount fields
    QChar separator;                // null when line 1 holds none
    // Window 1 without a separator on line 1: importSeparatorMessage of the
    // text, to be shown; the rows stay empty.
    QString separatorMessage;
    bool stopped = false;  // the identity-code question said No
    // The file's line of each row.
    std::vector<int> lineNumbers;
    // Lines left out for a wrong field, told with their count: window 1's
    // lines of a pay row's shape whose date is no date (31.02.2027), and
    // those whose field the window's grid cannot hold.
    struct LeftOut {
        int lineNumber;
        int column;  // 1-based, as the grid's
        QString text;
    };
    std::vector<LeftOut> leftOut;
    // The longest placed text of each column; left empty when stopped,
    // since the column widths are then not set.
    std::vector<int> longest;
};

// Reads the file's bytes (Windows-1252, or UTF-8 with its byte-order mark).
ImportReading readImportText(const QByteArray& bytes, ImportKind kind,
                             const BadCodeQuestion& askBadCode = {});

// The column widths in the grid's character units: the longer of the
// longest placed text and the header gives the length.
double importColumnWidth(ImportKind kind, int length);
std::vector<double> importColumnWidths(ImportKind kind, const std::vector<int>& longest);

// Ctrl+V and Shift+Insert paste only from row 1, column 1 (1-based).
bool importPasteAllowed(int key, Qt::KeyboardModifiers modifiers, int row, int column);

// The messages of the reading.
QString importFileMissingMessage(const QString& path);
QString importSeparatorMessage(const QString& text);
inline constexpr const char* kImportSeparatorTitle = "Palkkojen tuonti";
QString importBadCodeQuestion(int lineNumber, const QString& code);
// The rows read and the lines left out, each named by line, column and
// field, in line order.
QString importLeftOutMessage(ImportKind kind, int rowsRead,
                             std::vector<ImportReading::LeftOut> leftOut);
inline constexpr const char* kImportPasteMessage =
    "Liitä tiedot riviltä 1 ja sarakkeelta 1 alkaen.";
inline constexpr const char* kImportPasteTitle = "Tietojen tuonti leiketaulusta";

}  // namespace kx::payroll::imports
