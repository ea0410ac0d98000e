#include "shell/user_rights.h"

#include "core/files.h"
#include "shell_fixture.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace kx::shell;

TEST(UserRights, WhichDatabasesAnAccessTextOpens) {
    struct Case {
        const char* file;
        const char* access;
        bool open;
    };
    const Case cases[] = {
        {"KP012023.mdb", "KP01 KP03", true},  // every period of company 01
        {"kp012024.MDB", "kp01", true},
        {"KP022024.mdb", "KP01 KP03", false},
        {"Laskut002.mdb", "laskut001, LASKUT002", true},
        {"/srv/x/Laskut002.mdb", "Laskut002", true},
        {"Laskut003.mdb", "laskut001, LASKUT002", false},
        {"Laskut001.mdb", "", false},
        {"Palkat001.mdb", "Laskut001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(databaseOpenToUser(QString::fromUtf8(c.file), QString::fromUtf8(c.access)),
                  c.open);
    }
}

class UserRightsFile : public kx::test::ShellTest {};

TEST_F(UserRightsFile, TheUsersLineOfTheRightsFile) {
    kx::core::TyoKansio = workingFolder("MYYNTI");
    kx::core::writeTextFile(kx::core::TyoKansio + "usersdatabases.txt",
                            "[Databases]\r\nasia_kas=Laskut002\r\nmuu_user=Laskut001 "
                            "Laskut003\r\n[Muu]\r\nasia_kas=Laskut001\r\n");
    EXPECT_EQ(userAccessText("ASIA_KAS"), "Laskut002");
    EXPECT_TRUE(userAccessText("tuntematon").isEmpty());
    EXPECT_EQ(databasesOpenToUser({"Laskut001.mdb", "Laskut002.mdb", "Laskut003.mdb"}, "muu_user"),
              QStringList({"Laskut001.mdb", "Laskut003.mdb"}));
    EXPECT_TRUE(databasesOpenToUser({"Laskut001.mdb"}, "tuntematon").isEmpty());

    EXPECT_FALSE(rightsApply());
    kx::core::EtaPalvelu = true;
    EXPECT_FALSE(rightsApply());
    PalveluKayttaja = true;
    EXPECT_TRUE(rightsApply());
}

TEST(UserRights, TheUsersGroupsComeFromTheSystem) {
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    const group* primary = getgrgid(me->pw_gid);
    ASSERT_NE(primary, nullptr);
    const QStringList groups = userGroups(QString::fromLocal8Bit(me->pw_name));
    EXPECT_TRUE(groups.contains(QString::fromLocal8Bit(primary->gr_name)))
        << groups.join(',').toStdString();
    EXPECT_TRUE(userGroups("no-such-user-kx4700").isEmpty());
}
