#include "platform/mail/mail_handover.h"

#include "common/test_support.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using kx::platform::mail::handOverToMailProgram;
using kx::platform::mail::HandOverMessage;

namespace {

// A stand-in "xdg-email" first on the PATH: it writes each argument it got
// followed by a NUL, each call ended by a record separator, so that line
// feeds inside a value stay in it; and it
// ends with the code the test asks for.
class MailProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldPath_ = qgetenv("PATH");
        const QString script = bin_.file(u"xdg-email"_s);
        kx::test::writeFileBytes(script, "#!/bin/sh\n"
                                         "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"" +
                                             QFile::encodeName(log()) +
                                             "\"\nprintf '\\036' >> \"" + QFile::encodeName(log()) +
                                             "\"\nexit ${FAKE_XDG_EMAIL_EXIT:-0}\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + oldPath_);
    }
    void TearDown() override {
        qputenv("PATH", oldPath_);
        qunsetenv("FAKE_XDG_EMAIL_EXIT");
    }
    QString log() const { return bin_.path() + u"calls.log"_s; }
    // One list of arguments per hand-over.
    QList<QStringList> calls() const {
        QList<QStringList> out;
        if (!QFile::exists(log())) return out;
        for (const QByteArray& line : kx::test::readFileBytes(log()).split('\036')) {
            if (line.isEmpty()) continue;
            QStringList args;
            for (const QByteArray& a : line.split('\0'))
                args.append(QString::fromUtf8(a));
            args.removeLast();  // after the last NUL
            out.append(args);
        }
        return out;
    }

    kx::test::TempFolder bin_;
    QByteArray oldPath_;
};

TEST_F(MailProgramTest, EveryValueArrivesAsOneArgument) {
    const QString pdf = bin_.file(u"lasku 1.pdf"_s);
    kx::test::writeFileBytes(pdf, "%PDF");
    HandOverMessage m;
    m.recipient = u"asiakas@example.fi"_s;
    m.subject = u"Lasku; $(touch /tmp/x) `id` \"lainaus\" 'heitto' ä"_s;
    m.body = u"Rivi 1\r\nRivi 2 & <b>"_s;
    m.attachment = pdf;
    const auto result = handOverToMailProgram(m);
    EXPECT_TRUE(result.handedOver) << result.error.toStdString();
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0], (QStringList{u"--utf8"_s, u"--subject"_s, m.subject, u"--body"_s,
                                       m.body, u"--attach"_s, pdf, u"asiakas@example.fi"_s}));
}

TEST_F(MailProgramTest, NoAttachmentNoAttachArgument) {
    HandOverMessage m;
    m.recipient = u"a@b.fi"_s;
    m.subject = u"Aihe"_s;
    EXPECT_TRUE(handOverToMailProgram(m).handedOver);
    ASSERT_EQ(calls().size(), 1);
    EXPECT_FALSE(calls()[0].contains(u"--attach"_s));
}

TEST_F(MailProgramTest, FailedHandOverSaysSo) {
    qputenv("FAKE_XDG_EMAIL_EXIT", "3");
    HandOverMessage m;
    m.recipient = u"a@b.fi"_s;
    const auto result = handOverToMailProgram(m);
    EXPECT_FALSE(result.handedOver);
    EXPECT_TRUE(result.error.contains(u"xdg-email"_s)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(u'3'));
}

TEST_F(MailProgramTest, RefusesWhatCannotBeHandedOver) {
    HandOverMessage optionLike;
    optionLike.recipient = u"--attach=/etc/passwd"_s;
    EXPECT_FALSE(handOverToMailProgram(optionLike).handedOver);
    HandOverMessage missingFile;
    missingFile.recipient = u"a@b.fi"_s;
    missingFile.attachment = bin_.file(u"puuttuu.pdf"_s);
    EXPECT_FALSE(handOverToMailProgram(missingFile).handedOver);
    EXPECT_TRUE(calls().isEmpty());
    // No program on the PATH at all.
    qputenv("PATH", "/nonexistent");
    HandOverMessage plain;
    plain.recipient = u"a@b.fi"_s;
    const auto result = handOverToMailProgram(plain);
    EXPECT_FALSE(result.handedOver);
    EXPECT_FALSE(result.error.isEmpty());
}

}  // namespace
