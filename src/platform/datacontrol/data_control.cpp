#include "platform/datacontrol/data_control.h"

#include "platform/db/errors.h"
#include "platform/error.h"

namespace kx::platform {

namespace {

// The server kind's connection text opens through the data layer's server
// backend unless the program installs an opener of its own.
db::Database openServerDatabase(const QString& connectText, int) {
    return db::Database::openServer(connectText);
}

DataControl::ServerOpener g_serverOpener = openServerDatabase;

}  // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() = default;

void DataControl::setServerOpener(ServerOpener opener) { g_serverOpener = opener; }

void DataControl::refresh() {
    db::Database database;
    if (!databaseName_.isEmpty()) {
        db::OpenOptions options;
        options.readOnly = readOnly_;
        database = db::Database::open(databaseName_, options);
    } else if (!connect_.isEmpty()) {
        database = (g_serverOpener ? g_serverOpener : openServerDatabase)(connect_, options_);
    } else {
        db::throwDbError(db::DbMessage::CannotOpen, {connect_});
    }
    db::Recordset recordset = database.openRecordset(recordSource_, recordsetType_);
    recordset_ = recordset;
    database_ = database;
    emit refreshed();
}

}  // namespace kx::platform
