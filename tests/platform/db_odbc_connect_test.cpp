// Connection texts of the server kind: typed values braced so that nothing
// typed can add or change an attribute, texts read back attribute by
// attribute, and passwords kept out of everything shown.

#include "db_test_support.h"
#include "platform/db/errors.h"
#include "platform/db/odbc_connect.h"

#include <gtest/gtest.h>

using namespace kx::platform;
using namespace kx::platform::db;
using kx::test::errorOf;

namespace {

QStringList keysOf(const QList<OdbcAttribute>& attributes) {
    QStringList keys;
    for (const OdbcAttribute& a : attributes) keys << a.key;
    return keys;
}

}  // namespace

TEST(DbOdbcConnect, TypedValuesAreBracedWithTheirClosingBracesDoubled) {
    struct Case {
        QString value;
        const char* braced;
    };
    const Case cases[] = {
        {"Yritys", "{Yritys}"},
        {"", "{}"},
        {"a;b", "{a;b}"},
        {"a}b", "{a}}b}"},
        {"}", "{}}}"},
        {"{x}", "{{x}}}"},
        {"x;DATABASE=muu", "{x;DATABASE=muu}"},
        {" reunat ", "{ reunat }"},
        {"ääkköset=ok", "{ääkköset=ok}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(odbcBracedValue(c.value), QString::fromUtf8(c.braced)) << c.value.toStdString();
        // Read back, the value is the one typed and nothing else.
        const QList<OdbcAttribute> back =
            parseOdbcConnectionText("UID=" + odbcBracedValue(c.value) + ";X=1");
        ASSERT_EQ(back.size(), 2) << c.value.toStdString();
        EXPECT_EQ(back[0].value, c.value);
        EXPECT_EQ(back[1].key, "X");
    }
    EXPECT_EQ(errorOf([] { (void)odbcBracedValue(QString("a") + QChar(0) + "b"); }), 3151);
}

TEST(DbOdbcConnect, NothingTypedAddsOrChangesAnAttribute) {
    // Each typed value tries to end its attribute and add one of its own.
    OdbcLogin login;
    login.dsn = "Kirjanpito;DRIVER=/tmp/evil.so";
    login.database = "yritys};DATABASE={muu";
    login.user = "matti;UID=root";
    login.password = "sala}};PWD=x;DSN=y";
    const QString text = buildOdbcConnectionText(login);
    const QList<OdbcAttribute> back = parseOdbcConnectionText(text);
    EXPECT_EQ(keysOf(back), (QStringList{"DSN", "DATABASE", "UID", "PWD"}));
    EXPECT_EQ(odbcAttribute(back, {"DSN"}), login.dsn);
    EXPECT_EQ(odbcAttribute(back, {"DATABASE"}), login.database);
    EXPECT_EQ(odbcAttribute(back, {"UID"}), login.user);
    EXPECT_EQ(odbcAttribute(back, {"PWD"}), login.password);
}

TEST(DbOdbcConnect, ALoginBuildsItsConnectionText) {
    struct Case {
        OdbcLogin login;
        const char* text;
    };
    const Case cases[] = {
        {{"Yritys", "", "", "matti", "salasana"}, "DSN={Yritys};UID={matti};PWD={salasana}"},
        // A user with an empty password still says so; no user leaves the
        // data source's own.
        {{"Yritys", "", "", "matti", ""}, "DSN={Yritys};UID={matti};PWD={}"},
        {{"Yritys", "", "", "", ""}, "DSN={Yritys}"},
        {{"Yritys", "", "kirja", "m", "p"}, "DSN={Yritys};DATABASE={kirja};UID={m};PWD={p}"},
        // Without a data source name: the attributes as given, the typed
        // values in place of their own.
        {{"", "DRIVER={MariaDB Unicode};SERVER=db.example.fi;UID=vanha;PWD=vanha;DB=vanha", "uusi",
          "matti", "p;w"},
         "DRIVER={MariaDB Unicode};SERVER={db.example.fi};DATABASE={uusi};UID={matti};PWD={p;w}"},
        {{"", "DRIVER={MariaDB Unicode};SOCKET=/run/mysqld/mysqld.sock", "", "", ""},
         "DRIVER={MariaDB Unicode};SOCKET={/run/mysqld/mysqld.sock}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildOdbcConnectionText(c.login), QString::fromUtf8(c.text)) << c.text;
}

TEST(DbOdbcConnect, TextsAreReadAttributeByAttribute) {
    const QList<OdbcAttribute> a =
        parseOdbcConnectionText("DSN=a; UID = b ;PWD={c;d}}e};;DRIVER={MariaDB Unicode} ;");
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(keysOf(a), (QStringList{"DSN", "UID", "PWD", "DRIVER"}));
    EXPECT_EQ(a[1].value, "b");
    EXPECT_EQ(a[2].value, "c;d}e");
    EXPECT_EQ(a[3].value, "MariaDB Unicode");
    EXPECT_TRUE(parseOdbcConnectionText("").isEmpty());
    EXPECT_TRUE(isOdbcPasswordKey("password"));
    EXPECT_TRUE(isOdbcUserKey("User"));
    EXPECT_TRUE(isOdbcDatabaseKey("db"));
    EXPECT_FALSE(isOdbcPasswordKey("PWDX"));
}

TEST(DbOdbcConnect, AMalformedTextIsRefusedWithoutShowingItsValues) {
    const char* bad[] = {
        "DSN={Yritys;PWD={salainen",  // a brace never closed
        "DSN=Yritys;salainen",        // an attribute without "="
        "=salainen",                  // no key
        "PWD={salainen}x",            // text after the closing brace
        "DS N=x;P[W]D=salainen",      // a key with a reserved mark
    };
    for (const char* text : bad) {
        QString message;
        EXPECT_EQ(errorOf([&] { (void)parseOdbcConnectionText(text); }, &message), 3151) << text;
        EXPECT_FALSE(message.contains("salainen")) << message.toStdString();
        OdbcLogin login;
        login.attributes = text;
        EXPECT_EQ(errorOf([&] { (void)buildOdbcConnectionText(login); }), 3151) << text;
    }
}

TEST(DbOdbcConnect, PasswordsNeverShow) {
    const QString secret = "Sa;la}isuus";
    const QString texts[] = {
        "DSN=Yritys;UID=matti;PWD=" + odbcBracedValue(secret),
        "ODBC;DSN=Yritys;uid=matti;pwd=" + odbcBracedValue(secret),  // a DAO connect string
        "DRIVER={MariaDB Unicode};Password=" + odbcBracedValue(secret) + ";DATABASE=x",
        "DSN=Yritys;PWD={" + secret,  // never closed
    };
    for (const QString& text : texts) {
        const QString masked = maskOdbcPassword(text);
        EXPECT_FALSE(masked.contains("la}is")) << masked.toStdString();
        EXPECT_FALSE(masked.contains("isuus")) << masked.toStdString();
        EXPECT_TRUE(masked.contains("***")) << masked.toStdString();
        const QString scrubbed = scrubOdbcSecrets("yhteys epäonnistui: " + text);
        EXPECT_FALSE(scrubbed.contains("isuus")) << scrubbed.toStdString();
    }
    EXPECT_EQ(maskOdbcPassword("DSN=Yritys;UID=matti;PWD={x}"), "DSN=Yritys;UID=matti;PWD=***");
    // What is not a password stays readable.
    EXPECT_EQ(maskOdbcPassword("DRIVER={MariaDB Unicode};SOCKET={/tmp/a;b}"),
              "DRIVER=MariaDB Unicode;SOCKET={/tmp/a;b}");
    EXPECT_EQ(scrubOdbcSecrets("Access denied for user 'm' (using password: YES)"),
              "Access denied for user 'm' (using password: YES)");
}
