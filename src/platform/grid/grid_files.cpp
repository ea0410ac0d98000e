// The grid's own files: the layout file (counts, headings, widths, hidden
// flags, cell types, formulas and texts) and the tab file (texts only).
// Both are Windows-1252 with CR LF; a text the code page cannot hold is
// written as UTF-8 with a byte-order mark instead, so nothing is lost.
// A file is read whole and checked before the grid is touched.

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/spread_grid.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace kx::platform::grid {

namespace {

// The run-time's number for a file that is not of the expected form.
constexpr int kInvalidFileFormat = 321;
constexpr char kLayoutMagic[] = "KX4700 grid layout 1";

bool english() { return englishTexts(); }

Error damaged(const QString& path, int line) {
    return Error(
        kInvalidFileFormat,
        english()
            ? QStringLiteral("The grid file %1 is damaged (line %2).").arg(path).arg(line)
            : QStringLiteral("Taulukon tiedosto %1 on viallinen (rivi %2).").arg(path).arg(line));
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            throw Error(errc::FileNotFound, english()
                                                ? QStringLiteral("File not found: ") + path
                                                : QStringLiteral("Tiedostoa ei löydy: ") + path);
        throw Error(errc::PermissionDenied,
                    english() ? QStringLiteral("The file cannot be read: ") + path
                              : QStringLiteral("Tiedostoa ei voi lukea: ") + path);
    }
    return file.readAll();
}

void writeWhole(const QString& path, const QStringList& lines) {
    QString text = lines.join(QStringLiteral("\r\n"));
    if (!lines.isEmpty()) text += QStringLiteral("\r\n");
    writeFileAtomically(path, encodeTextBytes(text));
}

// The file's lines, CR LF or LF; a line end after the last line makes no line.
QStringList linesOf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(u'\n')) t.chop(1);
    if (t.isEmpty()) return {};
    return t.split(u'\n');
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

std::optional<QString> unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i].unicode()) {
            case '\\':
                out += u'\\';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'n':
                out += u'\n';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// ---- cell formats as nine fields ---------------------------------------------------

constexpr int kFormatFields = 9;
const char* const kTypeNames[] = {"Text", "Number", "Digits", "Check", "Combo", "Button"};
const char* const kCharSetNames[] = {"Any", "LettersAndDigits", "Digits"};

QStringList formatFields(const CellFormat& f) {
    return {QString::fromLatin1(kTypeNames[static_cast<int>(f.type)]),
            QString::number(f.maxLength),
            QString::fromLatin1(kCharSetNames[static_cast<int>(f.charSet)]),
            QString::number(f.decimals),
            f.minimum.toText(4),
            f.maximum.toText(4),
            f.grouping ? QStringLiteral("1") : QStringLiteral("0"),
            f.typing ? QStringLiteral("1") : QStringLiteral("0"),
            escaped(f.items.join(u'\t'))};
}

std::optional<int> wholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
}

std::optional<bool> flag(const QString& text) {
    if (text == u"1") return true;
    if (text == u"0") return false;
    return std::nullopt;
}

std::optional<CellFormat> readFormat(const QStringList& fields, int at) {
    if (fields.size() < at + kFormatFields) return std::nullopt;
    CellFormat f;
    int type = -1;
    for (int t = 0; t < 6; ++t)
        if (fields[at] == QLatin1String(kTypeNames[t])) type = t;
    const std::optional<int> maxLength = wholeNumber(fields[at + 1], 0, 1000000);
    const std::optional<int> decimals = wholeNumber(fields[at + 3], 0, 6);
    const std::optional<Money> minimum = Money::parse(fields[at + 4]);
    const std::optional<Money> maximum = Money::parse(fields[at + 5]);
    const std::optional<bool> grouping = flag(fields[at + 6]);
    const std::optional<bool> typing = flag(fields[at + 7]);
    const std::optional<QString> items = unescaped(fields[at + 8]);
    int charSet = -1;
    for (int i = 0; i < 3; ++i)
        if (fields[at + 2] == QLatin1StringView(kCharSetNames[i])) charSet = i;
    if (type < 0 || !maxLength || !decimals || !minimum || !maximum || !grouping || !typing ||
        !items || charSet < 0)
        return std::nullopt;
    f.type = static_cast<CellType>(type);
    f.maxLength = *maxLength;
    f.charSet = static_cast<CharSet>(charSet);
    f.decimals = *decimals;
    f.minimum = *minimum;
    f.maximum = *maximum;
    f.grouping = *grouping;
    f.typing = *typing;
    if (!items->isEmpty()) f.items = items->split(u'\t');
    return f;
}

QString widthText(double chars) {
    QString text = QString::number(chars, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// A layout as read, before anything of it reaches the grid.
struct Layout {
    struct Column {
        double width = 0;
        bool visible = true;
        QString heading;
        QString formula;
        CellFormat format;
    };
    struct Row {
        int row = 0;
        bool visible = true;
        QString heading;
    };
    struct Cell {
        int col = 0, row = 0;
        QString text;
        std::optional<CellFormat> format;
    };
    int cols = 0, rows = 0;
    std::vector<Column> columns;
    std::vector<Row> rowInfo;
    std::vector<Cell> cells;
};

Layout readLayout(const QString& path) {
    const QStringList lines = linesOf(decodeTextBytes(readWhole(path)));
    if (lines.isEmpty() || lines[0] != QLatin1String(kLayoutMagic)) throw damaged(path, 1);
    Layout layout;
    std::vector<bool> columnSeen;
    for (int n = 1; n < lines.size(); ++n) {
        const QStringList f = lines[n].split(u'\t');
        const int lineNo = n + 1;
        if (n == 1) {
            const auto cols =
                f.size() == 3 && f[0] == u"Size" ? wholeNumber(f[1], 0, 100000) : std::nullopt;
            const auto rows = f.size() == 3 ? wholeNumber(f[2], 0, 10000000) : std::nullopt;
            if (!cols || !rows) throw damaged(path, lineNo);
            layout.cols = *cols;
            layout.rows = *rows;
            layout.columns.resize(layout.cols);
            columnSeen.assign(layout.cols, false);
            continue;
        }
        if (f[0] == u"Column" && f.size() == 6 + kFormatFields) {
            const auto col = wholeNumber(f[1], 1, layout.cols);
            bool widthOk = false;
            const double width = f[2].toDouble(&widthOk);
            const auto visible = flag(f[3]);
            const auto heading = unescaped(f[4]);
            const auto formula = unescaped(f[5]);
            const auto format = readFormat(f, 6);
            if (!col || !widthOk || width < 0 || width > 1000 || !visible || !heading || !formula ||
                !format || columnSeen[*col - 1])
                throw damaged(path, lineNo);
            if (!formula->isEmpty() && !Formula::parse(*formula)) throw damaged(path, lineNo);
            columnSeen[*col - 1] = true;
            layout.columns[*col - 1] = {width, *visible, *heading, *formula, *format};
        } else if (f[0] == u"Row" && f.size() == 4) {
            const auto row = wholeNumber(f[1], 1, layout.rows);
            const auto visible = flag(f[2]);
            const auto heading = unescaped(f[3]);
            if (!row || !visible || !heading) throw damaged(path, lineNo);
            layout.rowInfo.push_back({*row, *visible, *heading});
        } else if (f[0] == u"Cell" && (f.size() == 5 || f.size() == 5 + kFormatFields)) {
            const auto col = wholeNumber(f[1], 1, layout.cols);
            const auto row = wholeNumber(f[2], 1, layout.rows);
            const auto own = flag(f[3]);
            const auto text = unescaped(f[4]);
            std::optional<CellFormat> format;
            if (own && *own) format = readFormat(f, 5);
            if (!col || !row || !own || !text || (*own && !format) || (!*own && f.size() != 5))
                throw damaged(path, lineNo);
            layout.cells.push_back({*col, *row, *text, format});
        } else {
            throw damaged(path, lineNo);
        }
    }
    if (lines.size() < 2 ||
        std::find(columnSeen.begin(), columnSeen.end(), false) != columnSeen.end())
        throw damaged(path, lines.size() + 1);
    // Formulas that read each other in a ring cannot be computed.
    GridModel check;
    check.setCols(layout.cols);
    for (int c = 1; c <= layout.cols; ++c)
        if (!layout.columns[c - 1].formula.isEmpty())
            check.column(c).formula = Formula::parse(layout.columns[c - 1].formula);
    if (!check.orderFormulas()) throw damaged(path, 3);
    return layout;
}

}  // namespace

void SpreadGrid::saveLayout(const QString& path) const {
    QStringList lines{QString::fromLatin1(kLayoutMagic),
                      QStringLiteral("Size\t%1\t%2").arg(columnCount()).arg(rowCount())};
    for (int c = 1; c <= columnCount(); ++c) {
        const GridModel::Column& column = model_->column(c);
        QStringList f{QStringLiteral("Column"),
                      QString::number(c),
                      widthText(columnWidthChars(c)),
                      isColumnVisible(c) ? QStringLiteral("1") : QStringLiteral("0"),
                      escaped(column.heading),
                      escaped(formula(c))};
        f += formatFields(*column.format);
        lines.append(f.join(u'\t'));
    }
    for (int r = 1; r <= rowCount(); ++r) {
        const GridModel::Row& row = model_->row(r);
        if (!row.hidden && row.heading.isEmpty()) continue;
        lines.append(QStringLiteral("Row\t%1\t%2\t%3")
                         .arg(r)
                         .arg(row.hidden ? QStringLiteral("0") : QStringLiteral("1"))
                         .arg(escaped(row.heading)));
    }
    for (int r = 1; r <= rowCount(); ++r) {
        const GridModel::Row& row = model_->row(r);
        for (int c = 1; c <= static_cast<int>(row.cells.size()); ++c) {
            const GridModel::Cell& cell = row.cells[c - 1];
            if (!model_->hasData(c, r) && !cell.format) continue;
            // Numbers in the plain form, so that the file reads the same
            // whatever the number characters.
            const QString text = cell.hasNumber ? model_->value(c, r) : cell.text;
            QStringList f{QStringLiteral("Cell"), QString::number(c), QString::number(r),
                          cell.format ? QStringLiteral("1") : QStringLiteral("0"), escaped(text)};
            if (cell.format) f += formatFields(*cell.format);
            lines.append(f.join(u'\t'));
        }
    }
    writeWhole(path, lines);
}

void SpreadGrid::loadLayout(const QString& path) {
    const Layout layout = readLayout(path);
    if (isEditing()) finishEdit(false);
    const bool wasOn = redraw_;
    setRedraw(false);
    model_->setRows(0);
    model_->setCols(0);
    hiddenWidths_.clear();
    model_->setCols(layout.cols);
    model_->setRows(layout.rows);
    for (int c = 1; c <= layout.cols; ++c) {
        const Layout::Column& from = layout.columns[c - 1];
        GridModel::Column& column = model_->column(c);
        column.format = std::make_shared<const CellFormat>(from.format);
        column.heading = from.heading;
        column.formula = from.formula.isEmpty() ? std::nullopt : Formula::parse(from.formula);
        setColumnVisible(c, true);
        setColumnWidthChars(c, from.width);
        setColumnVisible(c, from.visible);
    }
    model_->orderFormulas();
    for (int r = 1; r <= layout.rows; ++r) setRowHidden(r - 1, false);
    for (const Layout::Row& row : layout.rowInfo) {
        model_->row(row.row).heading = row.heading;
        model_->row(row.row).hidden = !row.visible;
        setRowHidden(row.row - 1, !row.visible);
    }
    const QChar decimal = model_->numberChars().decimal;
    for (const Layout::Cell& cell : layout.cells) {
        if (cell.format)
            model_->cellForWrite(cell.col, cell.row).format =
                std::make_shared<const CellFormat>(*cell.format);
        const bool number = model_->formatOf(cell.col, cell.row).type == CellType::Number;
        model_->write(cell.col, cell.row,
                      number ? QString(cell.text).replace(u'.', decimal) : cell.text, nullptr);
    }
    model_->recomputeAll();
    changed_ = true;
    setRedraw(wasOn);
}

void SpreadGrid::saveTabFile(const QString& path) const {
    QStringList lines;
    for (int r = 1; r <= rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= columnCount(); ++c) cells.append(model_->editText(c, r));
        lines.append(cells.join(u'\t'));
    }
    writeWhole(path, lines);
}

void SpreadGrid::loadTabFile(const QString& path) {
    const QByteArray bytes = readWhole(path);
    if (const qsizetype at = bytes.indexOf('\0'); at >= 0)
        throw damaged(path, static_cast<int>(bytes.left(at).count('\n')) + 1);
    const QStringList lines = linesOf(decodeTextBytes(bytes));
    QList<QStringList> rows;
    int widest = columnCount();
    for (const QString& line : lines) {
        rows.append(line.split(u'\t'));
        widest = std::max(widest, static_cast<int>(rows.back().size()));
    }
    if (isEditing()) finishEdit(false);
    const bool wasOn = redraw_;
    setRedraw(false);
    model_->setRows(0);
    model_->setCols(widest);
    model_->setRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= rows.size(); ++r)
        for (int c = 1; c <= rows[r - 1].size(); ++c)
            if (!rows[r - 1][c - 1].isEmpty()) model_->write(c, r, rows[r - 1][c - 1], nullptr);
    changed_ = true;
    setRedraw(wasOn);
}

}  // namespace kx::platform::grid
