#pragma once

// An empty company database of one program kind for the register's plain
// routines: the kind's template copied into a fresh folder, made the current
// database, with Finnish regional settings and scripted prompts.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

namespace kx::test {

class KindCompany : public ::testing::Test {
  protected:
    void open(const QString& kind) {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path() + u'/';
        const QString path = folder.file(kind + "001" + platform::db::databaseExtension());
        ASSERT_TRUE(QFile::copy(dataPath("templates/" + kind + platform::db::databaseExtension()), path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = path;
        db = platform::db::Database::open(path);
    }
    void TearDown() override {
        db = platform::db::Database();
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }
    void run(const QString& sql, const QList<platform::Value>& values = {}) { db.execute(sql, values); }
    // One column of a query as texts, in order.
    QStringList column(const QString& sql) {
        QStringList out;
        for (platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.field(0).value().toText();
        return out;
    }
    // The prompts shown, one text each.
    QStringList shownPrompts() const {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt;
        return out;
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    platform::db::Database db;
};

}  // namespace kx::test
