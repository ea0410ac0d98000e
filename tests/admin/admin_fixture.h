#pragma once

// What the administration tests stand on: a settings store and working
// folder of their own, scripted answers to every question, and the
// process-wide values put back afterwards.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/schema_script.h"
#include "platform/ui/prompt.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"

#include <QDir>
#include <QFile>
#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

// Runs SQLite's own SQL on a database file, creating the file first when
// there is none.
inline void sqliteFile(const QString& path, const char* sql) {
    if (!QFile::exists(path)) platform::db::Database::create(path).close();
    runInSqliteFile(path, sql);
}

class AdminTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFolder_ = QDir::currentPath();
        configHome_ = std::make_unique<TempFolder>();
        qputenv("XDG_CONFIG_HOME", configHome_->path().toUtf8());
        core::resetContext();
        shell::resetShellContext();
        shell::resetShellHooks();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        prompts_ = std::make_unique<platform::ui::ScriptedPrompts>();
    }
    void TearDown() override {
        prompts_.reset();
        QDir::setCurrent(savedFolder_);
        core::resetContext();
        shell::resetShellContext();
        shell::resetShellHooks();
        core::setUserLocale(std::nullopt);
    }

    platform::ui::ScriptedPrompts& prompts() { return *prompts_; }

    // A company database made from Jet SQL, as the program would have one.
    static void makeDatabase(const QString& path, const QString& script) {
        platform::db::Database db = platform::db::Database::create(path);
        platform::db::runJetScript(db, script, QStringLiteral("fixture"));
        db.close();
    }

  private:
    QString savedFolder_;
    std::unique_ptr<TempFolder> configHome_;
    std::unique_ptr<platform::ui::ScriptedPrompts> prompts_;
};

}  // namespace kx::test
