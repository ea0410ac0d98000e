#include "platform/mail/mail_handover.h"

#include "common/fake_mail_program.h"
#include "common/test_support.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using kx::platform::mail::handOverToMailProgram;
using kx::platform::mail::HandOverMessage;

namespace {

class MailProgramTest : public ::testing::Test {
  protected:
    QList<QStringList> calls() const { return program_.calls(); }
    kx::test::FakeMailProgram program_;
    kx::test::TempFolder bin_;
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
    program_.failWith(3);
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
