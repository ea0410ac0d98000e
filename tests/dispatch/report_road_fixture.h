#pragma once

// What the report-road tests stand on: the dispatcher's world, a company
// database of the kind in the working folder, a program folder whose
// shipped reports are the test's own definitions, and the road registered.

#include "common/test_support.h"
#include "core/context.h"
#include "core/database.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/report_road.h"
#include "dispatch/report_runner.h"
#include "dispatch_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace kx::test {

class ReportRoadTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        program = workingFolder(QStringLiteral("ohjelma"));
        core::SovellusKansio = program;
        core::IkkunaTiedosto = folder + QStringLiteral("kx4700.wnd");
        dispatch::registerReportRoad();
        dispatch::TulostusKopiot = 0;
        dispatch::ToimintoKaynnissa = false;
        useKind(QStringLiteral("LASKU"), QStringLiteral("Myynti"));
    }
    void TearDown() override {
        dispatch::RptRajaus::unload();
        DispatchTest::TearDown();
    }

    // The current company: a database of the kind's template, named as the
    // kinds name their files.
    void useKind(const QString& kind, const QString& reportFolder) {
        core::OhjelmaKoodi = kind;
        kindFolder = program + QStringLiteral("data/reports/") + reportFolder + u'/';
        QDir().mkpath(kindFolder);
        database = folder + QStringLiteral("Laskut001.mdb");
        if (kind == u"KIRJA") {
            // A bookkeeping company keeps its name in its definitions.
            QFile::remove(database);
            QFile::copy(dataPath(QStringLiteral("templates/KIRJA.mdb")), database);
            QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            makeCompany(database, kind, QStringLiteral("Testi Oy"));
        }
        core::TietokantaPolku = database;
    }

    // A definition among the kind's reports.
    void writeReport(const QString& name, const QString& text) const {
        writeFileBytes(kindFolder + name, text.toUtf8());
    }
    // The shipped definition of that name.
    void useShippedReport(const QString& name) const {
        QFile::copy(dataPath(QStringLiteral("reports/Myynti/") + name), kindFolder + name);
    }

    platform::db::Database openCompany() const {
        platform::db::Database db;
        core::AvaaTietokanta(db);
        return db;
    }

    static QString fileText(const QString& path) {
        return QString::fromLatin1(readFileBytes(path));
    }

    QString program;
    QString kindFolder;
    QString database;
};

}  // namespace kx::test
