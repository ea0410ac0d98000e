#include "platform/datacontrol/data_control.h"

#include "platform/db/errors.h"
#include "platform/error.h"

namespace kx::platform {

namespace {
DataControl::ServerOpener g_serverOpener = nullptr;
}

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() = default;

void DataControl::setServerOpener(ServerOpener opener) { g_serverOpener = opener; }

void DataControl::refresh() {
    db::Database database;
    if (!databaseName_.isEmpty()) {
        db::OpenOptions options;
        options.readOnly = readOnly_;
        database = db::Database::open(databaseName_, options);
    } else if (!connect_.isEmpty() && g_serverOpener) {
        database = g_serverOpener(connect_, options_);
    } else {
        db::throwDbError(db::DbMessage::CannotOpen, {connect_});
    }
    db::Recordset recordset = database.openRecordset(recordSource_, recordsetType_);
    recordset_ = recordset;
    database_ = database;
    emit refreshed();
}

}  // namespace kx::platform
