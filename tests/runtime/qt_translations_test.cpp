// Qt's own buttons speak the edition's language: Finnish and Swedish from
// the translations the system's Qt ships, English without one.

#include "runtime/qt_translations.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

using kx::runtime::installQtTranslations;
using kx::runtime::qtLanguageOf;

namespace {

QString buttonText(QMessageBox::StandardButton which) {
    QMessageBox box;
    box.setStandardButtons(which);
    return box.button(which)->text();
}

class QtTranslations : public ::testing::Test {
  protected:
    void TearDown() override { installQtTranslations(QStringLiteral("UK")); }
};

}  // namespace

TEST_F(QtTranslations, TheEditionsLanguage) {
    EXPECT_EQ(qtLanguageOf(QStringLiteral("FI")), QStringLiteral("fi"));
    EXPECT_EQ(qtLanguageOf(QStringLiteral("SE")), QStringLiteral("sv"));
    EXPECT_EQ(qtLanguageOf(QStringLiteral("UK")), QString());
}

TEST_F(QtTranslations, QuestionsShowTheEditionsButtons) {
    ASSERT_TRUE(installQtTranslations(QStringLiteral("UK")));
    const QString yes = buttonText(QMessageBox::Yes);
    const QString cancel = buttonText(QMessageBox::Cancel);
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));

    ASSERT_TRUE(installQtTranslations(QStringLiteral("FI")));
    EXPECT_EQ(buttonText(QMessageBox::Cancel), QStringLiteral("Peru"));
    EXPECT_EQ(buttonText(QMessageBox::Yes), QStringLiteral("&Kyllä"));

    // A second edition replaces the first, it does not stack on it. (The
    // system's Swedish catalogue is the older one without the platform's
    // button texts, so only the Finnish ones must be gone.)
    ASSERT_TRUE(installQtTranslations(QStringLiteral("SE")));
    EXPECT_NE(buttonText(QMessageBox::Cancel), QStringLiteral("Peru"));

    ASSERT_TRUE(installQtTranslations(QStringLiteral("UK")));
    EXPECT_EQ(buttonText(QMessageBox::Cancel), cancel);
    EXPECT_EQ(buttonText(QMessageBox::Yes), yes);
}
