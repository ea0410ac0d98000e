#pragma once

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QObject>
#include <QString>

namespace kx::platform {

// The data-bound form control of a register or payroll window: it names a
// database (a file, or a connection text for the server kind) and a record
// source, and on refresh opens a recordset over them that the window's bound
// fields read and write. Windows set the database and connection before the
// record source and then refresh, as they always have.
class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    QString connect() const { return connect_; }
    void setConnect(const QString& connectText) { connect_ = connectText; }
    // The further option a server connection needs (1: statements pass to
    // the server as they are).
    int options() const { return options_; }
    void setOptions(int options) { options_ = options; }
    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString& source) { recordSource_ = source; }
    db::RecordsetType recordsetType() const { return recordsetType_; }
    void setRecordsetType(db::RecordsetType type) { recordsetType_ = type; }

    // Opens (again) the database and a recordset on the record source, on the
    // first record. Throws kx::platform::Error when either cannot be opened;
    // the recordset open before stays in place then.
    void refresh();
    db::Recordset& recordset() { return recordset_; }
    db::Database& database() { return database_; }

    // The server kind's opener; the file kind opens the named file.
    using ServerOpener = db::Database (*)(const QString& connectText, int options);
    static void setServerOpener(ServerOpener opener);

signals:
    void refreshed();

private:
    bool readOnly_ = false;
    QString databaseName_;
    QString connect_;
    int options_ = 0;
    QString recordSource_;
    db::RecordsetType recordsetType_ = db::RecordsetType::Dynaset;
    db::Database database_;
    db::Recordset recordset_;
};

}  // namespace kx::platform
