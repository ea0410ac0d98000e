#pragma once

// The company-database fixture shared by the database check and compaction
// tests: company files made from the kinds' shipped templates in a fresh
// folder that is also the current folder, scripted prompts, and a main
// window with a tag, a status panel and menu items.

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/main_window_link.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace kx::test {

// The main window as the checks see it: a tag, a status panel and menu items.
class FakeMainWindow : public kx::core::MainWindowLink {
  public:
    QString tagText;
    QString status = QStringLiteral("entinen");
    QList<MenuItem> items;

    QString tag() const override { return tagText; }
    void setStatusText(const QString& text) override { status = text; }
    QList<MenuItem> menuItems() const override { return items; }
    void setMenuItemEnabled(int position, bool enabled) override {
        items[position].enabled = enabled;
    }
    bool enabled(const QString& caption) const {
        for (const MenuItem& m : items)
            if (m.caption == caption) return m.enabled;
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        return false;
    }
};

class CompanyDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kx::core::setMainWindowLink(&window_);
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        kx::core::setMainWindowLink(nullptr);
        kx::core::setStructureUpdate({});
        kx::core::setStructureLack({});
        kx::core::setCompactProgressFactory({});
        kx::core::setServerDatabaseOpener(nullptr);
        kx::core::TietokantaTyyppi = 0;
        kx::core::YhteysMerkkijono.clear();
        kx::core::OdbcDsn.clear();
        kx::core::SkeemaNimi.clear();
        kx::core::SkeemaErotin.clear();
        kx::core::resetContext();
    }

    // A company database of a kind, from the kind's shipped template.
    QString company(const QString& kind, const QString& fileName,
                    const QStringList& statements = {}) {
        const QString path = folder_.file(fileName);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(dataPath("templates/" + kind + ".mdb"), path))
            << kind.toStdString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        kx::platform::db::Database d = kx::platform::db::Database::open(path);
        for (const QString& s : statements) d.execute(s);
        d.close();
        return path;
    }
    void useCompany(const QString& kind, const QString& fileName,
                    const QStringList& statements = {}) {
        kx::core::TietokantaPolku = company(kind, fileName, statements);
        kx::core::OhjelmaKoodi = kind;
    }
    QString storedText(const QString& path, const QString& sql) {
        kx::platform::db::Database d = kx::platform::db::Database::open(path);
        kx::platform::db::Recordset rs =
            d.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        const QString v =
            rs.eof() ? QStringLiteral("<no row>")
                     : (rs.value(0).isNull() ? QStringLiteral("<null>") : rs.value(0).toText());
        rs.close();
        d.close();
        return v;
    }

    TempFolder folder_;
    kx::platform::ui::ScriptedPrompts prompts_;
    FakeMainWindow window_;
    QString previousFolder_;
};

}  // namespace kx::test
