#include "platform/error.h"
#include "platform/mail/attachment_folder.h"

#include "common/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using kx::platform::mail::attachmentFolder;
using kx::platform::mail::setAttachmentFolder;

namespace {

class AttachmentFolderTest : public ::testing::Test {
  protected:
    void TearDown() override { setAttachmentFolder({}); }
    kx::test::TempFolder temp_;
};

QFile::Permissions ownerOnly() {
    return QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
           QFile::WriteUser | QFile::ExeUser;
}

TEST_F(AttachmentFolderTest, MadePrivateAndKeptPrivate) {
    const QString folder = temp_.path() + u"liitteet"_s;
    setAttachmentFolder(folder);
    EXPECT_EQ(attachmentFolder(), folder + u'/');
    EXPECT_EQ(QFileInfo(folder).permissions(), ownerOnly());
    // Widened by someone: private again.
    QFile::setPermissions(folder, ownerOnly() | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(attachmentFolder(), folder + u'/');
    EXPECT_EQ(QFileInfo(folder).permissions(), ownerOnly());
}

TEST_F(AttachmentFolderTest, RefusesALinkOrAFile) {
    const QString target = temp_.path() + u"muualla"_s;
    QDir().mkpath(target);
    const QString link = temp_.path() + u"linkki"_s;
    ASSERT_TRUE(QFile::link(target, link));
    setAttachmentFolder(link);
    EXPECT_THROW(attachmentFolder(), kx::platform::Error);
    const QString file = temp_.path() + u"tiedosto"_s;
    kx::test::writeFileBytes(file, "x");
    setAttachmentFolder(file);
    EXPECT_THROW(attachmentFolder(), kx::platform::Error);
}

TEST_F(AttachmentFolderTest, DefaultLiesInTheRuntimeFolder) {
    const QString runtime = temp_.path() + u"run"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, ownerOnly());
    const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString folder = attachmentFolder();
    if (had)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(folder, runtime + u"/kx4700-mail/"_s);
    EXPECT_EQ(QFileInfo(folder).permissions(), ownerOnly());
}

}  // namespace
