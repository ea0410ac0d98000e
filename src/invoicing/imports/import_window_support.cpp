#include "invoicing/imports/import_window_support.h"

#include "core/context.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "runtime/remote_drives.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;

namespace kx::invoicing::imports {

bool importFileExists(const QString& path) {
    const QFileInfo info(QString(path).remove(u'"'));
    return !path.trimmed().isEmpty() && info.isFile() && info.size() > 0;
}

QString readImportFile(const QString& path) {
    QFile in(QString(path).remove(u'"'));
    if (!in.open(QIODevice::ReadOnly))
        throw platform::Error(platform::errc::FileNotFound,
                              u"Tiedostoa '"_s + path + u"' ei voi lukea."_s);
    return decodeImportBytes(in.readAll());
}

std::optional<QString> importTextOfFile(QLineEdit* box,
                                        const std::function<void()>& pickWhenEmpty) {
    if (core::EtaPalvelu) {
        QString drive;
        const QString own = runtime::OmanKoneenPolku(box->text(), drive);
        if (own != box->text()) box->setText(own);
    }
    if (pickWhenEmpty) {
        if (box->text().isEmpty()) pickWhenEmpty();
        if (box->text().isEmpty()) return std::nullopt;
    }
    const QString name = box->text();
    if (!importFileExists(name)) {
        ui::MsgBox(u"Tiedostoa '"_s + name + u"' ei löydy."_s, ui::style::Information);
        return std::nullopt;
    }
    try {
        return readImportFile(name);
    } catch (const platform::Error& e) {
        ui::MsgBox(e.text(), ui::style::Information);
        return std::nullopt;
    }
}

QString importTextOfClipboard() { return QGuiApplication::clipboard()->text(); }

void showReadRows(platform::grid::SpreadGrid* grid, const ReadRows& read, int columns) {
    grid->setRedraw(false);
    grid->setRowCount(0);
    grid->setRowCount(int(read.rows.size()));
    for (int r = 0; r < read.rows.size(); ++r)
        for (int c = 1; c <= columns; ++c) grid->setText(c, r + 1, read.rows[r].value(c - 1));
    grid->setRedraw(true);
}

QList<QStringList> gridRowsWithData(const platform::grid::SpreadGrid* grid, int columns) {
    QList<QStringList> rows;
    const int last = grid->lastDataRow();
    for (int r = 1; r <= last; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c) row << grid->text(c, r);
        rows << row;
    }
    return rows;
}

}  // namespace kx::invoicing::imports
