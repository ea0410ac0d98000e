#pragma once

// A bookkeeping company for one test: the kind's empty starter database (or
// the demo company) copied into a fresh working folder under a period file
// name ("DEMO2025.mdb") and made the current database, with scripted prompts
// and Finnish regional settings. Rows come from the test's own SQL text.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <QWidget>

namespace kx::test {

// Under xvfb-run with KX_SCREENSHOT_DIR set, the window is saved there as an
// image of the given size.
inline void keepPicture(QWidget& w, const char* name, QSize size) {
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.resize(size);
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

class ChartCompany : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
    }
    void TearDown() override {
        db = platform::db::Database();
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }

    // A copy of the kind's starter (or of a demo company) named file, made
    // the current database when current is set.
    platform::db::Database make(const QString& kind, const QString& file, bool current = true,
                                const QString& demo = QString()) {
        const QString source = dataPath((demo.isEmpty() ? QStringLiteral("templates/") + kind
                                                        : QStringLiteral("demo/") + demo) +
                                        platform::db::databaseExtension());
        const QString target = folder.file(file);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (current) {
            core::TietokantaPolku = target;
            core::OhjelmaKoodi = kind;
            core::KieliKoodi =
                kind == QStringLiteral("BOOKK") ? QStringLiteral("UK") : QStringLiteral("FI");
            path = target;
            db = platform::db::Database::open(target);
        }
        return platform::db::Database::open(target);
    }
    void open(const QString& kind, const QString& file = QStringLiteral("DEMO2025.mdb")) {
        make(kind, file);
    }

    // Runs statements separated by ";" at line ends.
    static void run(platform::db::Database& d, const QString& sql) {
        for (const QString& statement : sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty()) d.execute(statement.trimmed());
    }
    void run(const QString& sql) { run(db, sql); }

    // One query's rows, each as its columns' texts joined by "|" (Null "~").
    static QStringList rows(platform::db::Database& d, const QString& sql) {
        QStringList out;
        for (platform::db::Recordset rs =
                 d.openRecordset(sql, platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cols << (rs.value(i).isNull() ? QStringLiteral("~") : rs.value(i).toText());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList rows(const QString& sql) { return rows(db, sql); }

    // Accounts of the chart, each {number, name, "Tase/tulos", usage code},
    // with every total 0.
    void addAccounts(std::initializer_list<std::array<const char*, 4>> accounts) {
        for (const auto& a : accounts)
            db.execute(QStringLiteral("INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], "
                                      "Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi) VALUES "
                                      "(?, ?, ?, 0, 0, 0, 0, ?)"),
                       {QString::fromLatin1(a[0]), QString::fromUtf8(a[1]),
                        QString::fromLatin1(a[2]), QString::fromLatin1(a[3])});
    }

    // The file's SHA-256: the same digest, the same bytes.
    static QByteArray digest(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QStringList promptTexts() const {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt;
        return out;
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    platform::db::Database db;
    QString path;
};

}  // namespace kx::test
