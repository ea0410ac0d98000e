// The per-definition action table: look-up by the definition's name in any
// letter case, merging of later registrations, and the invoices' entries.

#include "register/actions/definition_actions.h"

#include <gtest/gtest.h>
#include <typeinfo>

using namespace kx;
using namespace Qt::Literals::StringLiterals;

namespace {

class DefinitionActionsTest : public ::testing::Test {
  protected:
    void TearDown() override { reg::resetDefinitionActions(); }
};

}  // namespace

TEST_F(DefinitionActionsTest, TheInvoicesDeleteTheirPaymentsWithThem) {
    struct Case {
        const char* definition;
        QVector<reg::DeleteCascade> cascades;
    };
    const Case cases[] = {
        {"LASKUT.FLD", {{u"Maksut"_s, u"Lasku_nro"_s}}},
        {"laskut.fld", {{u"Maksut"_s, u"Lasku_nro"_s}}},
        {"Invoices.Fld", {{u"payments"_s, u"invoice_id"_s}}},
        {"ASIAKK.FLD", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reg::definitionActions(QString::fromLatin1(c.definition)).deleteCascades,
                  c.cascades)
            << c.definition;
}

TEST_F(DefinitionActionsTest, LaterRegistrationsAddToTheEntry) {
    const auto earlier = [](reg::RegisterWindow&) {};
    const auto later = [](reg::RegisterWindow&) {};
    reg::DefinitionActions first;
    first.buttons.insert(u"Paivita"_s, earlier);
    first.shownButtons = {u"paivita"_s};
    first.onOpen = {[](reg::RegisterWindow&) {}};
    reg::addDefinitionActions(u"tyosuhteet.fld"_s, std::move(first));

    reg::DefinitionActions second;
    second.buttons.insert(u"PAIVITA"_s, later);
    second.shownButtons = {u"PAIVITA"_s, u"email"_s};
    second.onOpen = {[](reg::RegisterWindow&) {}};
    second.deleteCascades = {{u"Palkat"_s, u"Nro"_s}};
    reg::addDefinitionActions(u"TYOSUHTEET.FLD"_s, std::move(second));

    const reg::DefinitionActions& entry = reg::definitionActions(u"Tyosuhteet.FLD"_s);
    EXPECT_EQ(entry.buttons.size(), 1);
    EXPECT_EQ(entry.shownButtons, (QStringList{u"paivita"_s, u"email"_s}));
    EXPECT_EQ(entry.onOpen.size(), 2);
    EXPECT_EQ(entry.deleteCascades.size(), 1);
    EXPECT_FALSE(entry.newRecord);

    const auto* command = reg::definitionButton(u"TYOSUHTEET.FLD"_s, u"pAiViTa"_s);
    ASSERT_NE(command, nullptr);
    // The later registration replaced the earlier one.
    EXPECT_EQ(command->target_type(), typeid(later));
    EXPECT_EQ(reg::definitionButton(u"TYOSUHTEET.FLD"_s, u"tulosta"_s), nullptr);
    EXPECT_EQ(reg::definitionButton(u"ASIAKK.FLD"_s, u"paivita"_s), nullptr);
}

TEST_F(DefinitionActionsTest, AResetBringsBackOnlyTheProgramsOwnEntries) {
    reg::DefinitionActions extra;
    extra.deleteCascades = {{u"Extra"_s, u"Nro"_s}};
    reg::addDefinitionActions(u"LASKUT.FLD"_s, std::move(extra));
    EXPECT_EQ(reg::definitionActions(u"LASKUT.FLD"_s).deleteCascades.size(), 2);
    reg::resetDefinitionActions();
    EXPECT_EQ(reg::definitionActions(u"LASKUT.FLD"_s).deleteCascades.size(), 1);
}
