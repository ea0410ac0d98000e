// The running program's socket keeps room for its path wherever the
// temporary folder lies: under a deep one, the second start of a kind used
// to find no running program, since the socket could not be made.

#include "common/test_support.h"
#include "shell/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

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
