#pragma once

// What every shell test stands on: a temporary world (settings store, key
// file, working folders), scripted answers to every question, and the
// process-wide values put back afterwards.

#include "common/test_support.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/secrets/secrets.h"
#include "platform/ui/prompt.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFolder_ = QDir::currentPath();
        configHome_ = std::make_unique<TempFolder>();
        qputenv("XDG_CONFIG_HOME", configHome_->path().toUtf8());
        platform::secrets::setKeyFolder(configHome_->path() + QStringLiteral("keys"));
        core::resetContext();
        shell::resetShellContext();
        shell::resetShellHooks();
        core::TietokantaTyyppi = 0;
        core::NykyinenYhtio.clear();
        core::TilikausiTeksti.clear();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        shell::setInstanceScope(QStringLiteral("test%1").arg(QCoreApplication::applicationPid()));
        prompts_ = std::make_unique<platform::ui::ScriptedPrompts>();
        // The structure update of the database service stands in as one that
        // succeeds: these tests are about the shell, and a start-up with an
        // update that fails tells the user so.
        core::setStructureUpdate([](QString&, const std::optional<QString>&) { return true; });
    }
    void TearDown() override {
        // The window-system events of the windows this test closed (above
        // all the application's deactivation) are taken here. Left queued,
        // the next test's first modal loop took them, and a pop-up menu it
        // had just shown closed as the application went inactive.
        QCoreApplication::processEvents();
        prompts_.reset();
        QDir::setCurrent(savedFolder_);
        core::resetContext();
        core::TietokantaTyyppi = 0;
        shell::resetShellContext();
        shell::resetShellHooks();
        core::setStructureUpdate({});
        core::setUserLocale(std::nullopt);
        platform::secrets::setKeyFolder({});
        core::loadBuiltInTables(dataPath(QString()));
    }

    platform::ui::ScriptedPrompts& prompts() { return *prompts_; }

    // A working folder of that name inside a fresh temporary folder.
    QString workingFolder(const QString& name) {
        folders_.push_back(std::make_unique<TempFolder>());
        const QString path = folders_.back()->path() + name + QLatin1Char('/');
        QDir().mkpath(path);
        return path;
    }
    QString newFolderPath(const QString& name) {
        folders_.push_back(std::make_unique<TempFolder>());
        return folders_.back()->path() + name + QLatin1Char('/');
    }

    // A company database made from the kind's template with a company name.
    static void makeCompany(const QString& path, const QString& kind, const QString& name) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(
            dataPath(QStringLiteral("templates/") + kind + QStringLiteral(".mdb")), path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString saved = core::TietokantaPolku;
        core::TietokantaPolku = path;
        {
            platform::db::Database db;
            ASSERT_TRUE(core::AvaaTietokanta(db));
            const bool english = kind == QStringLiteral("INVOI");
            db.execute(english ? QStringLiteral("INSERT INTO company (Name) VALUES (?)")
                               : QStringLiteral("INSERT INTO Yhtio (Nimi) VALUES (?)"),
                       {platform::Value(name)});
            db.close();
        }
        core::TietokantaPolku = saved;
    }

    // Runs each step when a visible window of that name next appears (one
    // step per appearance), while the code under test waits in its own
    // event loop. A window that never appears fails the test.
    void onWindow(const QString& objectName, std::function<void(QWidget*)> step) {
        pending_.push_back({objectName, std::move(step)});
        if (!poll_) {
            poll_ = std::make_unique<QTimer>();
            QObject::connect(poll_.get(), &QTimer::timeout, [this] { pollWindows(); });
            poll_->start(5);
        }
    }
    void expectAllWindowsHandled() {
        EXPECT_TRUE(pending_.empty()) << "a window the test waited for was never shown";
        pending_.clear();
    }

  private:
    void pollWindows() {
        // A window counts as handled until it is hidden: shown again, it is
        // a new appearance.
        handled_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        if (pending_.empty()) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->objectName() != pending_.front().name) continue;
            if (handled_.contains(w)) continue;
            handled_.push_back(w);
            auto step = std::move(pending_.front().step);
            pending_.pop_front();
            // Run from the window's own event loop, once its showing is done.
            QTimer::singleShot(0, w, [this, step = std::move(step), target = QPointer<QWidget>(w)] {
                if (target) step(target);
                // The step usually closes the window; it may be shown again
                // before this poll sees it hidden.
                if (target && !target->isVisible()) handled_.removeAll(target);
            });
            return;
        }
    }

    struct Pending {
        QString name;
        std::function<void(QWidget*)> step;
    };
    std::deque<Pending> pending_;
    QList<QPointer<QWidget>> handled_;
    std::unique_ptr<QTimer> poll_;
    QString savedFolder_;
    std::unique_ptr<TempFolder> configHome_;
    std::vector<std::unique_ptr<TempFolder>> folders_;
    std::unique_ptr<platform::ui::ScriptedPrompts> prompts_;
};

}  // namespace kx::test
