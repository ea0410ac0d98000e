// The band rows of a document as an Excel workbook: one sheet named after
// the title, one row per band instance, numbers and dates as typed cells
// with the object's format as the number format.

#include "platform/report/report.h"
#include "platform/report/report_errors.h"

#include <xlsxwriter.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace kx::platform::report {

namespace {

// Excel allows 31 characters and none of [ ] : * ? / \ in a sheet's name.
QString sheetName(const QString& title) {
    QString name = title.trimmed().left(31);
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
    return name.isEmpty() ? QStringLiteral("Raportti") : name;
}

[[noreturn]] void cannotWrite(const QString& file, const QString& reason) {
    throw Error(errc::PermissionDenied,
                say("Tiedostoa ei voi tallentaa: %1 (%2)", "The file cannot be written: %1 (%2)")
                    .arg(file, reason));
}

class Formats {
  public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    lxw_format* number(const QString& format) {
        if (format.isEmpty()) return nullptr;
        return get(format);
    }
    lxw_format* date(const QString& format) {
        return get(format.isEmpty() ? QStringLiteral("d.m.yyyy") : format);
    }

  private:
    lxw_format* get(const QString& format) {
        auto found = formats_.find(format);
        if (found != formats_.end()) return found->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, format.toUtf8().constData());
        return formats_.emplace(format, f).first->second;
    }
    lxw_workbook* book_;
    std::map<QString, lxw_format*> formats_;
};

void writeCell(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const TabularCell& cell,
               Formats& formats) {
    const Value& v = cell.value;
    switch (v.kind()) {
        case Value::Kind::Null:
            return;
        case Value::Kind::Bool:
            worksheet_write_boolean(sheet, r, c, v.toBool(), nullptr);
            return;
        case Value::Kind::Int:
        case Value::Kind::Double:
        case Value::Kind::Money:
            worksheet_write_number(sheet, r, c, v.toDouble(), formats.number(cell.format));
            return;
        case Value::Kind::Date: {
            const QDateTime t = v.toDateTime();
            lxw_datetime d{t.date().year(), t.date().month(),  t.date().day(),
                           t.time().hour(), t.time().minute(), double(t.time().second())};
            worksheet_write_datetime(sheet, r, c, &d, formats.date(cell.format));
            return;
        }
        default:
            worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), nullptr);
    }
}

}  // namespace

void writeSpreadsheet(const Document& document, const QString& file) {
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        throw Error(errc::PathNotFound,
                    say("Kansiota ei löydy: %1", "Path not found: %1").arg(file));
    // The workbook is written beside the target and renamed over it when
    // complete, so a failed export leaves no half-written file.
    QTemporaryFile temporary(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw Error(errc::PermissionDenied,
                    say("Tiedostoon ei voi kirjoittaa: %1", "Permission denied: %1").arg(file));
    const QByteArray path = QFile::encodeName(temporary.fileName());
    temporary.close();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book) cannotWrite(file, QStringLiteral("libxlsxwriter"));
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, sheetName(document.title()).toUtf8().constData());
    Formats formats(book);
    lxw_row_t r = 0;
    for (const TabularRow& row : document.rows()) {
        lxw_col_t c = 0;
        for (const TabularCell& cell : row.cells) writeCell(sheet, r, c++, cell, formats);
        ++r;
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) cannotWrite(file, QString::fromUtf8(lxw_strerror(closed)));
    if (std::rename(path.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        cannotWrite(file, QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
}

}  // namespace kx::platform::report
