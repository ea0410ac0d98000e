#include "register/fields/decimals.h"
#include "core/locale_settings.h"
#include "runtime/controls.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

using kx::reg::formatFieldDecimals;

TEST(Decimals, FinnishLocale) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    struct Case {
        const char* code;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"N2", "12,5", "12,50"}, {"n2", "12,5", "12,50"}, {"N2", "0,00", ""},
        {"N2", "abc", ""},       {"N0", "12,6", "13"},    {"X4", "1", "1,0000"},
        {"N6", "2", "2,000000"}, {"N2", "", ""},          {"K", "12,5", "12,5"},
        {"X", "7,1", "7,1"},     {"N7", "1", "1"},        {"N2 KeyField", "3", "3,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFieldDecimals(QString::fromLatin1(c.code), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.shown))
            << c.code << " " << c.text;
    kx::core::setUserLocale(std::nullopt);
}

TEST(Decimals, FormattingNeverMarksAFieldChanged) {
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    QWidget window;
    auto* amount = new QLineEdit(&window);
    kx::runtime::setControlIndex(amount, QStringLiteral("Text1"), 0);
    kx::runtime::setTag(amount, QStringLiteral("N2"));
    amount->setText(QStringLiteral("12,5"));
    amount->setModified(false);
    auto* related = new QLineEdit(&window);
    kx::runtime::setControlIndex(related, QStringLiteral("Text2"), 0);
    related->setText(QStringLiteral("0"));
    related->setModified(true);
    kx::reg::Desimaalit(&window);
    EXPECT_EQ(amount->text(), QStringLiteral("12,50"));
    EXPECT_FALSE(amount->isModified());
    EXPECT_TRUE(related->text().isEmpty());
    EXPECT_TRUE(related->isModified());
    kx::core::setUserLocale(std::nullopt);
}
