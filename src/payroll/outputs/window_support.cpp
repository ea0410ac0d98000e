#include "payroll/outputs/window_support.h"

#include "core/database.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace kx::payroll::outputs {

namespace db = kx::platform::db;

void fillPayDates(QComboBox* list, int limit) {
    db::Database database;
    core::AvaaTietokanta(database);
    list->clear();
    for (db::Recordset rs = database.openRecordset(
             u"SELECT DISTINCT Maksupv FROM Palkat WHERE Maksetaan > 0 AND Maksupv IS NOT NULL "
             "ORDER BY Maksupv DESC"_s,
             db::RecordsetType::Snapshot);
         !rs.eof() && list->count() < limit; rs.moveNext())
        list->addItem(rs.value(0).toDate().toString(core::GetShortDateFormat()));
}

void fillBatches(QComboBox* list, QDate payDate) {
    list->clear();
    db::Database database;
    core::AvaaTietokanta(database);
    for (db::Recordset rs = database.openRecordset(
             u"SELECT DISTINCT Kuukausi FROM Palkat WHERE Maksetaan > 0 AND Maksupv = ? "
             "ORDER BY Kuukausi"_s,
             db::RecordsetType::Snapshot, {platform::Value(payDate)});
         !rs.eof(); rs.moveNext())
        list->addItem(rs.value(0).isNull() ? QString() : rs.value(0).toText());
}

QPlainTextEdit* newRecordBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    QFont fixed(u"Courier New"_s);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    box->setFont(fixed);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setReadOnly(true);
    return box;
}

}  // namespace kx::payroll::outputs
