#pragma once

// A bookkeeping working folder "KIRJA" with its sister folders "MYYNTI",
// "OSTOT" and "PALKAT" beside it in the test's own folder, each sister
// database a copy of its kind's starter, and a date range on a material's
// date field as the range dialog binds it.

#include "bookkeeping/postings/posting_builder.h"
#include "chart_fixture.h"

#include <QDir>

namespace kx::test {

class SisterFolders {
  public:
    explicit SisterFolders(TempFolder& folder) : folder_(folder) {
        for (const char* word : {"KIRJA", "MYYNTI", "OSTOT", "PALKAT"})
            QDir(folder_.path()).mkpath(QString::fromLatin1(word));
    }
    QString workFolder() const { return folder_.path() + QStringLiteral("KIRJA"); }
    QString path(const QString& word, const QString& file) const {
        return folder_.path() + word + QLatin1Char('/') + file;
    }
    // A copy of kind's starter as word/file with its company row named company
    // (no row for a null company).
    platform::db::Database add(const QString& kind, const QString& word, const QString& file,
                               const std::optional<QString>& company,
                               const QString& receivables = QString()) {
        const QString target = path(word, file);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(dataPath(QStringLiteral("templates/") + kind +
                                         platform::db::databaseExtension()),
                                target));
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::db::Database db = platform::db::Database::open(target);
        if (company) {
            if (kind == QStringLiteral("LASKU"))
                db.execute(QStringLiteral("INSERT INTO Yhtio (Nimi, Myyntisaatavatili) VALUES (?, ?)"),
                           {*company, receivables.isEmpty() ? platform::Value() : receivables});
            else
                db.execute(QStringLiteral("INSERT INTO Yhtio (Nimi) VALUES (?)"), {*company});
        }
        return db;
    }

  private:
    TempFolder& folder_;
};

// The range from..to (both days included) on a table-qualified date field.
inline platform::report::SqlCondition dateRange(const QString& field, QDate from, QDate to) {
    const QString f = QStringLiteral("[") + field.section(QLatin1Char('.'), 0, 0) +
                      QStringLiteral("].[") + field.section(QLatin1Char('.'), 1) +
                      QStringLiteral("]");
    return {f + QStringLiteral(" >= ? AND ") + f + QStringLiteral(" < ?"),
            {from, to.addDays(1)}};
}

}  // namespace kx::test
