#pragma once

// A sales-invoicing company (the LASKU kind) on either engine for the import
// routines, built from the shipped schema and a fixture of SQL text, with
// the scripted prompts every routine here talks to.

#include "core/context.h"
#include "core/locale_settings.h"
#include "generation_fixture.h"
#include "platform/db/schema_script.h"
#include "platform/db/workspace.h"
#include "platform/db_test_support.h"

#include <QDir>

namespace kx::test {

class ImportsDb : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        static int made = 0;
        target = dbs.makeEmpty(QStringLiteral("tuonti%1.mdb").arg(made++));
        db = open(target);
        const QDir schemas(QStringLiteral(KX_SOURCE_DATA_DIR "/schema"));
        platform::db::runJetScript(
            db, QString::fromUtf8(readFileBytes(schemas.filePath(QStringLiteral("LASKU.sql")))),
            QStringLiteral("LASKU.sql"), schemas.path());
    }
    void TearDown() override {
        while (platform::db::Workspace::depth() > 0) platform::db::Workspace::rollback();
        if (db.isOpen()) db.close();
        core::setUserLocale(std::nullopt);
    }
    // Jet SQL text of tests/fixtures/invoicing/imports/<name>, run into the company.
    void runFixture(const QString& name) {
        platform::db::runJetScript(db,
                                   QString::fromUtf8(readFileBytes(
                                       fixturePath(QStringLiteral("invoicing/imports/") + name))),
                                   name);
    }
    QStringList rows(const QString& sql, const QList<int>& whole = {}) {
        return rowsOf(db, sql, whole);
    }

    QString target;
    platform::db::Database db;
};

}  // namespace kx::test
