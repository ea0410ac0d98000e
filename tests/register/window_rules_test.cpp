// The register window's decisions without a database: the toolbar mask, the
// check of one field before a write, the close checks, the find conditions.

#include "common/test_support.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "register/find_condition.h"
#include "register/window_rules.h"

#include <gtest/gtest.h>
#include <QLocale>

using namespace kx;
using kx::platform::Value;
using reg::ButtonState;
using reg::FieldCheck;

TEST(ToolbarMask, TheDefinitionsValuesAndDefaults) {
    struct Case {
        reg::MaskValues v;
        const char* mask;
    } cases[] = {
        {{}, "2122222222222221"},
        {{.noDelete = "-1"}, "2022222222222221"},
        {{.noDelete = "2"}, "2222222222222221"},
        {{.report1 = "-1", .report2 = "-1"}, "2122002222222221"},  // no [Report]
        {{.maxRecordCount = 1}, "0000000000000000"},
        {{.twin = true}, "1122222222222221"},  // the twin's NoAdd
        {{.noAdd = "0", .twin = true}, "0122222222222221"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mask);
        EXPECT_EQ(reg::toolbarButtonMask(k.v), k.mask);
    }
}

TEST(ToolbarMask, CharactersBelongToButtonKeysInBothEditions) {
    EXPECT_EQ(reg::toolbarButtons().size(), 31);
    EXPECT_EQ(reg::toolbarButtons()[13].key, "lukitse");
    EXPECT_EQ(reg::toolbarButtons()[24].key, "paivita");
    // The English edition's "lista" has an empty tooltip; "etsi" keeps the
    // fourth character all the same.
    EXPECT_TRUE(reg::englishToolTip("lista", false).isEmpty());
    EXPECT_EQ(reg::maskPosition("uusi"), 1);
    EXPECT_EQ(reg::maskPosition("poista"), 2);
    EXPECT_EQ(reg::maskPosition("etsi"), 4);
    EXPECT_EQ(reg::maskPosition("tulosta"), 5);
    EXPECT_EQ(reg::maskPosition("viimeinen"), 13);
    EXPECT_EQ(reg::maskPosition("lukitse"), 0);
    EXPECT_EQ(reg::maskPosition("help"), 0);
    const QString mask = "2122002222222221";  // no report
    struct Case {
        const char* key;
        bool locked, init;
        ButtonState state;
    } cases[] = {
        {"poista", true, false, ButtonState::Disabled},
        {"poista", false, false, ButtonState::Enabled},
        {"uusi", true, true, ButtonState::Unchanged},
        {"tulosta", false, true, ButtonState::Disabled},
        {"tulosta", false, false, ButtonState::Unchanged},  // "0" only on initialising
        {"etsi", false, true, ButtonState::Unchanged},
        {"paivita", true, false, ButtonState::Disabled},
        {"paivita", false, true, ButtonState::Enabled},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(reg::buttonEffect(mask, k.key, k.locked, k.init), k.state);
    }
    EXPECT_EQ(reg::buttonEffect("0000000000000000", "uusi", false, true), ButtonState::Disabled);
}

TEST(RecordCheck, FieldsByTheirColumnsType) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    struct Case {
        reg::FieldCheckInput in;
        FieldCheck check;
        const char* text;
    } cases[] = {
        {{.columnType = 4, .text = "12a"}, FieldCheck::BadNumber, "12a"},
        {{.columnType = 7, .text = "12,5"}, FieldCheck::Keep, "12,5"},
        {{.columnType = 4, .text = ""}, FieldCheck::SetText, "0"},
        {{.columnType = 4, .text = "", .twin = true}, FieldCheck::SetNull, ""},
        {{.columnType = 8, .text = "31.2.2025"}, FieldCheck::BadDate, "31.2.2025"},
        {{.columnType = 8, .typeCode = "X", .text = "joskus"}, FieldCheck::Keep, "joskus"},
        {{.columnType = 8, .text = "", .storedIsNull = false, .changed = true}, FieldCheck::SetNull, ""},
        {{.columnType = 8, .text = "", .storedIsNull = true, .changed = true}, FieldCheck::Keep, ""},
        {{.columnType = 8, .text = "", .twin = true}, FieldCheck::SetNull, ""},
        {{.columnType = 10, .columnSize = 5, .text = "abcdef"}, FieldCheck::TooLong, "abcdef"},
        {{.columnType = 10, .columnSize = 5, .text = "abcde"}, FieldCheck::Keep, "abcde"},
        {{.columnType = 12, .text = "pitkä muistio"}, FieldCheck::Keep, "pitkä muistio"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.in.text.toStdString());
        const auto r = reg::checkField(k.in);
        EXPECT_EQ(r.check, k.check);
        EXPECT_EQ(r.text, k.text);
    }
    EXPECT_EQ(reg::fieldCheckMessage(FieldCheck::BadNumber, "Asiakasnumero", false),
              "Numerotieto 'Asiakasnumero' on virheellinen.");
    EXPECT_EQ(reg::fieldCheckMessage(FieldCheck::BadDate, "Päiväys", false),
              "Päivämäärä 'Päiväys' on virheellinen.");
    EXPECT_EQ(reg::fieldCheckMessage(FieldCheck::BadNumber, "Total", true), "Error (Total)");
    core::setUserLocale(std::nullopt);
}

TEST(Closing, TheCloseChecksInOrder) {
    int asked = 0;
    const auto answer = [&](int a) {
        return [&asked, a] {
            ++asked;
            return a;
        };
    };
    using platform::ui::answer::No;
    using platform::ui::answer::Yes;
    // A failed check asks; No keeps the modeless window.
    auto d = reg::closeDecision({.checkFailed = true}, answer(No));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(d.cancel);
    d = reg::closeDecision({.checkFailed = true}, answer(Yes));
    EXPECT_FALSE(d.cancel);
    // After Yes a grid edit still refuses once.
    d = reg::closeDecision({.checkFailed = true, .gridEditing = true}, answer(Yes));
    EXPECT_TRUE(d.cancel);
    EXPECT_TRUE(d.endGridEdit);
    // The twin saves and hides.
    d = reg::closeDecision({.twin = true}, answer(Yes));
    EXPECT_TRUE(d.saveAndHide);
    EXPECT_TRUE(d.cancel);
    d = reg::closeDecision({.twin = true, .emptiedDate = 3}, answer(Yes));
    EXPECT_TRUE(d.markSecondField);
    EXPECT_EQ(d.emptiedDate, -1);
    // After a failed check and Yes the twin is hidden without saving.
    d = reg::closeDecision({.checkFailed = true, .twin = true}, answer(Yes));
    EXPECT_TRUE(d.hideUnsaved);
    EXPECT_FALSE(d.saveAndHide);
    d = reg::closeDecision({.checkFailed = true, .twin = true}, answer(No));
    EXPECT_TRUE(d.cancel);
    EXPECT_FALSE(d.hideUnsaved);
    // A twin its opener closes goes without asking again, even after a failed check.
    asked = 0;
    d = reg::closeDecision({.checkFailed = true, .twin = true, .closingTag = true}, answer(No));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(d.cancel);
    EXPECT_FALSE(d.saveAndHide);
    EXPECT_EQ(reg::closeQuestion(false), "Suljetaanko tallentamatta tietoja.");
    EXPECT_EQ(reg::formSection("Laskut.fld"), "[Laskut]");
    EXPECT_EQ(reg::listSection("Laskut.fld"), "[GLaskut]");
    EXPECT_EQ(reg::formSection("LASKUT"), "[LASKUT]");
    EXPECT_TRUE(reg::lockedSetting("-1"));
    EXPECT_TRUE(reg::lockedSetting("TRUE"));
    EXPECT_FALSE(reg::lockedSetting("0"));
}

TEST(FindConditions, BuiltByTypeAndAppliedBound) {
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    using Op = reg::FindCondition::Op;
    EXPECT_FALSE(reg::findCondition(4, "Nro", "12,50", false));
    auto c = reg::findCondition(7, "Summa", "12.50", false);
    ASSERT_TRUE(c);
    EXPECT_TRUE(reg::meetsCondition(*c, Value(12.5)));
    c = reg::findCondition(10, "Nimi", "oy", false);
    EXPECT_EQ(c->op, Op::Like);
    EXPECT_TRUE(reg::meetsCondition(*c, Value("Alfa OY")));
    c = reg::findCondition(10, "Nimi", "oy", true);
    EXPECT_FALSE(reg::meetsCondition(*c, Value("Alfa OY")));
    c = reg::findCondition(10, "Nimi", "it's", false);
    EXPECT_TRUE(reg::meetsCondition(*c, Value("so it's here")));
    c = reg::findCondition(8, "Paivays", "31.12.2003", false);
    ASSERT_TRUE(c);
    EXPECT_TRUE(reg::meetsCondition(*c, Value(QDate(2003, 12, 31))));
    EXPECT_FALSE(reg::findCondition(8, "Paivays", "31.13.2003", false));
    EXPECT_FALSE(reg::findCondition(12, "Muistio", "x", false));
    // For the web-service peer: literals, apostrophes doubled, numbers checked.
    c = reg::webFindCondition("K", "nimi", "O'Brien", true);
    EXPECT_EQ(reg::webConditionText(*c), "nimi LIKE 'O''Brien%'");
    c = reg::webFindCondition("N2", "summa", "12.5", false);
    EXPECT_EQ(reg::webConditionText(*c), "summa = 12.5");
    EXPECT_FALSE(reg::webFindCondition("I", "nro", "1 OR 1=1", false));
    c = reg::webFindCondition("P", "pvm", "1.3.2025", false);
    EXPECT_EQ(reg::webConditionText(*c), "DATE(pvm) = '2025-03-01'");
    core::setUserLocale(std::nullopt);
}
