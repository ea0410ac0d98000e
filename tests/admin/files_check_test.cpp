// The write-protection check of the working folder's files.

#include "admin/structure/files_check.h"
#include "admin_fixture.h"
#include "common/test_support.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;

namespace {

void readOnly(const QString& path) {
    kx::test::writeFileBytes(path, "x");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
}

bool ownerWrites(const QString& path) {
    return QFile::permissions(path) & QFileDevice::WriteOwner;
}

}  // namespace

TEST(FilesCheckTest, TwoReadOnlyFilesALinkAndADotFile) {
    kx::test::TempFolder folder;
    readOnly(folder.file(u"a.mdb"_s));
    readOnly(folder.file(u"b.ini"_s));
    readOnly(folder.file(u".hidden"_s));
    kx::test::writeFileBytes(folder.file(u"writable.txt"_s), "x");
    readOnly(folder.file(u"target.mdb"_s));
    QDir(folder.path()).mkdir(u"sub"_s);
    readOnly(folder.file(u"sub/inner.mdb"_s));
    // The link to a read-only file is passed over, and so is its target
    // when the check meets it, since it is in the folder on its own.
    ASSERT_TRUE(QFile::link(folder.file(u"target.mdb"_s), folder.file(u"link.mdb"_s)));
    EXPECT_EQ(kx::admin::writeProtectedFiles(folder.path()),
              (QStringList{u"a.mdb"_s, u"b.ini"_s, u"target.mdb"_s}));

    const QString before = QDir::currentPath();
    kx::platform::ui::ScriptedPrompts prompts;
    prompts.answer(answer::Yes);
    prompts.answer(answer::Yes);
    prompts.answer(answer::No);
    kx::admin::TarkistaKirjoitussuojaus(folder.path());
    ASSERT_EQ(prompts.shown().size(), 4u);
    EXPECT_EQ(prompts.shown().front().prompt,
              u"Tiedostossa a.mdb on kirjoitussuojaus. On mahdollista, että kirjoitussuojaus estää "
              "ohjelman toimintaa.\r\n\r\nPoistetaanko kirjoitussuojaus?"_s);
    EXPECT_EQ(prompts.last().prompt,
              u"Tiedostojen kirjoitussuojaus muutettu. Tiedostot:\r\n\r\na.mdb\r\nb.ini\r\n"_s);
    EXPECT_TRUE(ownerWrites(folder.file(u"a.mdb"_s)));
    EXPECT_TRUE(ownerWrites(folder.file(u"b.ini"_s)));
    // Only the owner's write bit was added.
    EXPECT_FALSE(QFile::permissions(folder.file(u"a.mdb"_s)) & QFileDevice::WriteGroup);
    EXPECT_FALSE(ownerWrites(folder.file(u"target.mdb"_s)));
    EXPECT_FALSE(ownerWrites(folder.file(u".hidden"_s)));
    EXPECT_FALSE(ownerWrites(folder.file(u"sub/inner.mdb"_s)));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(FilesCheckTest, NothingChangedGivesTheNoChangesMessage) {
    kx::test::TempFolder folder;
    kx::platform::ui::ScriptedPrompts prompts;
    kx::admin::TarkistaKirjoitussuojaus(folder.path());  // empty
    readOnly(folder.file(u"a.mdb"_s));
    prompts.answer(answer::No);
    kx::admin::TarkistaKirjoitussuojaus(folder.path());
    ASSERT_EQ(prompts.shown().size(), 3u);
    const QString none = u"Tiedostojen kirjoitussuojauksen tarkistus suoritettu. Ei muutoksia"_s;
    EXPECT_EQ(prompts.shown().at(0).prompt, none);
    EXPECT_EQ(prompts.shown().at(2).prompt, none);
    EXPECT_FALSE(ownerWrites(folder.file(u"a.mdb"_s)));
}
