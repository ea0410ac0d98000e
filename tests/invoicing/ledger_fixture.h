#pragma once

// A sales-ledger company for one test: the LASKU or INVOI template copied
// into a fresh folder (SQLite), or the same schema built in a scratch
// database of the test server (MariaDB); scripted prompts, Finnish
// regional settings, and a second connection of "another workstation".

#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/locale_settings.h"
#include "invoicing/payments/payments_ledger.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_script.h"
#include "platform/db_test_support.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QStringList>
#include <memory>

namespace kx::test {

class Ledger {
  public:
    ~Ledger() {
        if (raw_) sqlite3_close(raw_);
        db = platform::db::Database();
        scratch_.reset();
        core::resetContext();
        core::TietokantaTyyppi = 0;
        core::YhteysMerkkijono.clear();
        core::setUserLocale(std::nullopt);
    }

    // False (with the reason in skip) when the server is not running.
    bool open(Backend backend, const QString& kind, QString* skip = nullptr) {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path() + u'/';
        backend_ = backend;
        if (backend == Backend::SQLite) {
            path = folder.file(kind + "001" + platform::db::databaseExtension());
            if (!QFile::copy(dataPath("templates/" + kind + platform::db::databaseExtension()), path))
                return false;
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            core::TietokantaPolku = path;
            db = platform::db::Database::open(path);
            return true;
        }
        if (!testServerConnectionText()) {
            if (skip) *skip = testServerMissingReason();
            return false;
        }
        scratch_ = std::make_unique<ScratchDatabase>(platform::db::mariadbSessionStatements());
        connectText_ = *testServerConnectionText(scratch_->name());
        db = platform::db::Database::openServer(connectText_);
        const QString schemas = QStringLiteral(KX_SOURCE_DATA_DIR "/schema");
        platform::db::runJetScript(db, QString::fromUtf8(readFileBytes(schemas + "/" + kind + ".sql")),
                                   kind + ".sql", schemas);
        core::TietokantaTyyppi = 1;
        core::YhteysMerkkijono = connectText_;
        return true;
    }

    // A statement run by another workstation, committed at once.
    void elsewhere(const QString& sql) {
        if (backend_ == Backend::SQLite) {
            if (!raw_) sqlite3_open(QFile::encodeName(path).constData(), &raw_);
            char* error = nullptr;
            if (sqlite3_exec(raw_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                ADD_FAILURE() << (error ? error : "sqlite3_exec");
                sqlite3_free(error);
            }
        } else {
            scratch_->connection().execute(sql);
        }
    }

    void run(const QString& sql, const QList<platform::Value>& params = {}) { db.execute(sql, params); }

    QStringList column(const QString& sql, const QList<platform::Value>& params = {}) {
        QStringList out;
        for (platform::db::Recordset rs =
                 db.openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }
    QString one(const QString& sql, const QList<platform::Value>& params = {}) {
        return column(sql, params).value(0);
    }
    platform::Money money(const QString& sql, const QList<platform::Value>& params = {}) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot, params);
        return rs.eof() ? platform::Money() : rs.value(0).toMoney();
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    platform::db::Database db;
    QString path;

  private:
    Backend backend_ = Backend::SQLite;
    std::unique_ptr<ScratchDatabase> scratch_;
    QString connectText_;
    sqlite3* raw_ = nullptr;
};

}  // namespace kx::test
