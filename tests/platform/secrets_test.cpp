#include "platform/secrets/secrets.h"
#include "platform/error.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace secrets = kx::platform::secrets;
using kx::platform::Error;

namespace {

class SecretsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        secrets::setKeyFolder(folder_.file(QStringLiteral("config/kx4700/")));
    }
    void TearDown() override { secrets::setKeyFolder({}); }

    static int modeOf(const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return static_cast<int>(info.st_mode & 0777);
    }

    // The protected value with one byte of its decoded form changed.
    static QString withByteFlipped(const QString& value, int index) {
        QByteArray raw = QByteArray::fromBase64(value.mid(5).toLatin1());
        raw[index] = static_cast<char>(raw[index] ^ 0x01);
        return QStringLiteral("kxp1:") + QString::fromLatin1(raw.toBase64());
    }

    static int errorNumberOf(const QString& value) {
        try {
            secrets::unprotect(value);
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    }

    kx::test::TempFolder folder_;
};

TEST_F(SecretsTest, RoundTripsTexts) {
    const QString texts[] = {QString(), QStringLiteral("salasana"),
                             QStringLiteral("Äö å; } = & % + ‰ €"), QString(5000, u'x')};
    for (const QString& text : texts) {
        const QString value = secrets::protect(text);
        EXPECT_TRUE(secrets::isProtected(value));
        EXPECT_TRUE(value.startsWith(QStringLiteral("kxp1:")));
        for (QChar c : value)
            EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << value.toStdString();
        EXPECT_EQ(secrets::unprotect(value), text);
    }
}

TEST_F(SecretsTest, TheSameTextProtectsDifferentlyEachTime) {
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) seen.insert(secrets::protect(QStringLiteral("salasana")));
    EXPECT_EQ(seen.size(), 20);
    for (const QString& value : seen)
        EXPECT_EQ(secrets::unprotect(value), QStringLiteral("salasana"));
}

TEST_F(SecretsTest, PlainValuesOfEarlierVersionsAreRecognised) {
    EXPECT_FALSE(secrets::isProtected(QStringLiteral("salasana")));
    EXPECT_FALSE(secrets::isProtected(QString()));
    EXPECT_FALSE(secrets::isProtected(QStringLiteral("KXP1:abc")));  // the prefix is exact
    EXPECT_TRUE(secrets::isProtected(secrets::protect(QStringLiteral("salasana"))));
}

TEST_F(SecretsTest, EveryChangedByteIsDetected) {
    const QString value = secrets::protect(QStringLiteral("salasana"));
    const int size = static_cast<int>(QByteArray::fromBase64(value.mid(5).toLatin1()).size());
    ASSERT_EQ(size, 12 + 8 + 16);  // nonce, the text, the tag
    for (int i = 0; i < size; ++i)
        EXPECT_EQ(errorNumberOf(withByteFlipped(value, i)), secrets::ErrUnreadableValue)
            << "byte " << i;
}

TEST_F(SecretsTest, MalformedValuesFailClearly) {
    const QString good = secrets::protect(QStringLiteral("salasana"));
    const QString cases[] = {
        QStringLiteral("salasana"),           // plain: not protected form
        QStringLiteral("kxp1:"),              // nothing after the prefix
        QStringLiteral("kxp1:AAAA"),          // too short to hold nonce and tag
        QStringLiteral("kxp1:***notbase64"),  // not Base64
        good.left(good.size() - 4),           // cut short
        good + QStringLiteral("QUJD"),        // bytes added
        QStringLiteral("kxp1:") + good.mid(5).replace(0, 1, QStringLiteral("ä")),
    };
    for (const QString& value : cases)
        EXPECT_EQ(errorNumberOf(value), secrets::ErrUnreadableValue) << value.toStdString();
    try {
        secrets::unprotect(good.left(good.size() - 4));
        FAIL();
    } catch (const Error& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
}

TEST_F(SecretsTest, KeyFileIsPrivateToTheUser) {
    EXPECT_FALSE(QFileInfo::exists(secrets::keyFilePath()));
    secrets::protect(QStringLiteral("x"));
    ASSERT_TRUE(QFileInfo::exists(secrets::keyFilePath()));
    EXPECT_EQ(secrets::keyFilePath(), folder_.file(QStringLiteral("config/kx4700/secret.key")));
    EXPECT_EQ(modeOf(secrets::keyFilePath()), 0600);
    EXPECT_EQ(modeOf(folder_.file(QStringLiteral("config/kx4700"))), 0700);
    EXPECT_EQ(QFileInfo(secrets::keyFilePath()).size(), 32);
}

TEST_F(SecretsTest, KeyFileWithLooserRightsIsTightened) {
    const QString value = secrets::protect(QStringLiteral("x"));
    ASSERT_EQ(::chmod(QFile::encodeName(secrets::keyFilePath()).constData(), 0644), 0);
    EXPECT_EQ(secrets::unprotect(value), QStringLiteral("x"));
    EXPECT_EQ(modeOf(secrets::keyFilePath()), 0600);
}

TEST_F(SecretsTest, AValueOfAnotherKeyIsNotReadable) {
    const QString value = secrets::protect(QStringLiteral("salasana"));
    secrets::setKeyFolder(folder_.file(QStringLiteral("other/")));
    secrets::protect(QStringLiteral("makes the other key"));
    EXPECT_EQ(errorNumberOf(value), secrets::ErrUnreadableValue);
    secrets::setKeyFolder(folder_.file(QStringLiteral("config/kx4700/")));
    EXPECT_EQ(secrets::unprotect(value), QStringLiteral("salasana"));
}

TEST_F(SecretsTest, ReadingWithoutAKeyFileFailsAndMakesNoKey) {
    const QString value = secrets::protect(QStringLiteral("salasana"));
    secrets::setKeyFolder(folder_.file(QStringLiteral("empty/")));
    EXPECT_EQ(errorNumberOf(value), secrets::ErrUnreadableValue);
    EXPECT_FALSE(QFileInfo::exists(secrets::keyFilePath()));
}

TEST_F(SecretsTest, DamagedKeyFileIsReported) {
    secrets::protect(QStringLiteral("x"));
    kx::test::writeFileBytes(secrets::keyFilePath(), QByteArray("short"));
    try {
        secrets::protect(QStringLiteral("x"));
        FAIL() << "a damaged key was used";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), secrets::ErrKeyFile);
        EXPECT_TRUE(e.text().contains(secrets::keyFilePath()));
    }
}

}  // namespace
