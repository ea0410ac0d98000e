// The running program's socket keeps room for its path wherever the
// temporary folder lies: under a deep one, the second start of a kind used
// to find no running program, since the socket could not be made.

#include "shell/single_instance.h"
#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Whether a start, asking from another thread as a second program asks,
// finds a running program, while this thread's event loop answers for the
// servers it owns.
bool answeredFromAnotherStart(const QString& kind, const QString& folder, int timeoutMs) {
    std::atomic<int> answered{-1};
    std::thread start(
        [&] { answered = kx::shell::activateRunningInstance(kind, folder, timeoutMs) ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    while (answered < 0 && clock.elapsed() < timeoutMs + 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    start.join();
    return answered == 1;
}

}  // namespace

TEST(SingleInstance, ADeepTemporaryFolderStillLeavesTheSocketRoom) {
    kx::test::TempFolder folder;
    const QString deep = folder.path() + QString(120, u'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    ScopedVariable runtime("XDG_RUNTIME_DIR", QByteArray());
    ScopedVariable temporary("TMPDIR", deep.toLocal8Bit());
    kx::shell::setInstanceScope(u"deep-tmp-test"_s);
    const QString name = kx::shell::instanceServerName(u"LASKU"_s, folder.path());
    EXPECT_LE(name.size(), 100) << name.toStdString();
    kx::shell::InstanceServer server;
    ASSERT_TRUE(server.listen(u"LASKU"_s, folder.path()));
    // A second start finds it: its connection is taken on the same path.
    QLocalSocket second;
    second.connectToServer(kx::shell::instanceServerName(u"LASKU"_s, folder.path()));
    EXPECT_TRUE(second.waitForConnected(3000));
    server.close();
    kx::shell::setInstanceScope(QString());
}

// A runtime folder others may read (mode 0755, which Qt warns of) made the
// very first start in a new working folder say that a program already ran
// there. A start tells the program's own socket from another running one,
// whatever the folder's mode: its own main window's never counts, another
// program of the user's still does.
TEST(SingleInstance, TheProgramsOwnSocketIsNoOtherRunningProgram) {
    kx::test::TempFolder runtime;
    ASSERT_TRUE(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    kx::shell::setInstanceScope(u"own-socket-test"_s);
    kx::test::TempFolder working;
    {
        kx::shell::InstanceServer own(nullptr, true);
        ASSERT_TRUE(own.listen(u"KIRJA"_s, working.path()));
        EXPECT_TRUE(
            kx::shell::instanceServerName(u"KIRJA"_s, working.path()).startsWith(runtime.path()));
        EXPECT_FALSE(kx::shell::activateRunningInstance(u"KIRJA"_s, working.path(), 300));
    }
    // Another program of the same user in the folder still answers.
    kx::shell::InstanceServer other;
    ASSERT_TRUE(other.listen(u"KIRJA"_s, working.path()));
    EXPECT_TRUE(answeredFromAnotherStart(u"KIRJA"_s, working.path(), 3000));
    other.close();
    kx::shell::setInstanceScope(QString());
}

// A program left running in a working folder that was then removed, or
// moved away, and made again, empty, under the same path answered the first
// start in the new folder: that start said "Ohjelma on jo käynnissä tässä
// työkansiossa" and ended, though no program ran in the new folder. The
// folder itself, not only its path, names the running program.
TEST(SingleInstance, AFolderMadeAgainUnderTheSamePathHasNoRunningProgram) {
    kx::test::TempFolder runtime;
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    kx::shell::setInstanceScope(u"remade-folder-test"_s);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved away" : "removed");
        kx::test::TempFolder parent;
        const QString working = parent.path() + u"/PALKA_x"_s;
        ASSERT_TRUE(QDir().mkpath(working));
        kx::shell::InstanceServer old;
        ASSERT_TRUE(old.listen(u"PALKA"_s, working));
        const QString before = kx::shell::instanceServerName(u"PALKA"_s, working);
        if (moved)
            ASSERT_TRUE(QDir().rename(working, parent.path() + u"/PALKA_x_old"_s));
        else
            ASSERT_TRUE(QDir(working).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(working));
        EXPECT_NE(kx::shell::instanceServerName(u"PALKA"_s, working), before);
        EXPECT_FALSE(answeredFromAnotherStart(u"PALKA"_s, working, 1000));
        // Any spelling of the one folder still gives the one name, and a
        // second start in it still finds the program running there.
        EXPECT_EQ(kx::shell::instanceServerName(u"PALKA"_s, working + u"/../PALKA_x/"_s),
                  kx::shell::instanceServerName(u"PALKA"_s, working));
        kx::shell::InstanceServer running;
        ASSERT_TRUE(running.listen(u"PALKA"_s, working));
        EXPECT_TRUE(answeredFromAnotherStart(u"PALKA"_s, working + u"/"_s, 1000));
    }
    kx::shell::setInstanceScope(QString());
}
