#include "runtime/json_script.h"

#include "common/test_support.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <functional>

#include <gtest/gtest.h>

using kx::runtime::cJSONScript;
namespace ui = kx::platform::ui;

namespace {

int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

struct ScriptCase {
    const char* script;
    const char* output;
};

// Scripts without questions: what a fresh instance gives for each.
const ScriptCase kScripts[] = {
    {"['a', 'b']", "ab"},
    {"['a', null, 12.5, 'b']", "anull12.5b"},
    {"[['x', ['y']], 'z']", "xyz"},
    {"[{'set': {'name': 'x', 'value': '5'}}, {'get': {'name': 'x'}}]", "5"},
    {"[{'get': {'name': 'y', 'default': 'none'}}]", "none"},
    {"[{'SET': {'name': 'v', 'value': ['a', 'b']}}, {'Get': {'name': 'v'}}]", "ab"},
    {"[{'if': {'value1': 'B', 'value2': 'a', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
    {"[{'if': {'value1': 'A', 'value2': 'a', 'type': 'eq', 'true': 'yes', 'false': 'no'}}]", "yes"},
    {"[{'if': {'value1': 'b', 'value2': 'a', 'type': 'GT', 'true': 'yes', 'false': 'no'}}]", "yes"},
    {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]",
     "yes"},
    {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "no"},
    {"[{'if': {'value1': 'a', 'value2': 'b', 'type': 'lte', 'true': 'yes', 'false': 'no'}}]",
     "yes"},
    {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'like', 'true': 'yes', 'false': 'no'}}]",
     "no"},
    {"[{'switch': {'case': 'Two', 'default': 'other', 'items': [{'case': 'one', 'return': '1'}, "
     "{'case': 'two', 'return': '2'}]}}]",
     "2"},
    {"[{'switch': {'case': 'three', 'default': 'other', 'items': [{'case': 'one', 'return': "
     "'1'}]}}]",
     "other"},
    {"[{'return': 'as it stands'}]", "as it stands"},
    {"[{'today': {'fmt': 'd', 'lang': 'fi'}}]", "<%TODAY(d,fi)%>"},
    {"[{'now': 'x'}]", "<%NOW(x)%>"},
    {"[{'list': ['a', 'b']}]", "<%LIST()%>"},
    {"[{'a': 'x', 'b': 'y'}]", "<%A(x)%><%B(y)%>"},
    {"{'return': 'one command'}", "one command"},
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class JsonScriptTable : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(JsonScriptTable, GivesTheExpectedOutput) {
    ui::ScriptedPrompts prompts;
    cJSONScript script;
    EXPECT_EQ(script.Eval(QString::fromUtf8(GetParam().script)),
              QString::fromUtf8(GetParam().output));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(script.depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, JsonScriptTable, ::testing::ValuesIn(kScripts));

// count arrays nested around one text, as a script's only element.
QString nestedScript(int count) {
    return u'[' + QString(count, u'[') + QStringLiteral("'x'") + QString(count, u']') + u']';
}

}  // namespace

TEST(JsonScript, VariablesOutliveARunButNotTheInstance) {
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral("[{'set': {'name': 'x', 'value': '5'}}]")), QString());
    EXPECT_EQ(script.Eval(QStringLiteral("[{'get': {'name': 'x', 'default': 'none'}}]")), u"5");
    cJSONScript fresh;
    EXPECT_EQ(fresh.Eval(QStringLiteral("[{'get': {'name': 'x', 'default': 'none'}}]")), u"none");
    // Reading a variable that was never set creates it, empty.
    EXPECT_TRUE(fresh.variables().contains(QStringLiteral("x")));
    EXPECT_EQ(fresh.variables().value(QStringLiteral("x")), QString());
}

TEST(JsonScript, AlertAndInputGoThroughThePromptService) {
    ui::ScriptedPrompts prompts;
    prompts.type(QStringLiteral("Matti"));
    cJSONScript script;
    const QString out = script.Eval(QStringLiteral(
        "[{'alert': {'message': 'Hello', 'title': 'Greeting'}},"
        " {'set': {'name': 'who', 'value': {'input': {'prompt': 'Name?', 'title': 'Ask',"
        " 'default': 'nobody'}}}},"
        " 'Hi ', {'get': {'name': 'who'}}]"));
    EXPECT_EQ(out, u"Hi Matti");
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Hello");
    EXPECT_EQ(prompts.shown()[0].title, u"Greeting");
    EXPECT_EQ(prompts.shown()[0].style, ui::style::OkOnly | ui::style::Information);
    EXPECT_EQ(prompts.shown()[1].prompt, u"Name?");  // the input box
    EXPECT_EQ(prompts.shown()[1].title, u"Ask");

    prompts.type(std::nullopt);  // cancelled
    EXPECT_EQ(script.Eval(QStringLiteral("['[', {'input': {'prompt': 'Name?'}}, ']']")), u"[]");
}

TEST(JsonScript, SwitchEvaluatesItsDefaultAlways) {
    ui::ScriptedPrompts prompts;
    cJSONScript script;
    const QString out = script.Eval(QStringLiteral(
        "[{'switch': {'case': 'one', 'default': {'alert': {'message': 'default ran'}},"
        " 'items': [{'case': 'ONE', 'return': '1'}]}}]"));
    EXPECT_EQ(out, u"1");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"default ran");
}

TEST(JsonScript, IfEvaluatesOnlyTheBranchTaken) {
    ui::ScriptedPrompts prompts;
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral(
                  "[{'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': 'same',"
                  " 'false': {'alert': {'message': 'not taken'}}}}]")),
              u"same");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST(JsonScript, TheFortyFirstNestedEvaluationRunsTheFortySecondDoesNot) {
    cJSONScript script;
    // The outer array of the script is not an evaluation; each inner array
    // and the text are one each.
    EXPECT_EQ(script.Eval(nestedScript(40)), u"x");                           // 41 nested
    EXPECT_EQ(script.Eval(nestedScript(41)), cJSONScript::kNestingExceeded);  // 42nd
    EXPECT_EQ(script.depth(), 0);
    // The run goes on after the too-deep element.
    const QString mixed = u'[' + nestedScript(41).mid(1).chopped(1) + QStringLiteral(", 'after']");
    EXPECT_EQ(script.Eval(mixed), cJSONScript::kNestingExceeded + QStringLiteral("after"));
}

TEST(JsonScript, AScriptWithASyntaxErrorIsNotRun) {
    ui::ScriptedPrompts prompts;
    cJSONScript script;
    EXPECT_EQ(script.Eval(QStringLiteral("[{'set': {'name': 'x', 'value': '5'}}, {'b': tru}]")),
              QString());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().title, u"Parser Error");
    EXPECT_EQ(prompts.last().style, ui::style::OkOnly | ui::style::Exclamation);
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Invalid Boolean at position 46")));
    EXPECT_TRUE(script.variables().isEmpty());

    EXPECT_EQ(script.Eval(QStringLiteral("not a script")), QString());
    EXPECT_EQ(prompts.last().prompt, u"Invalid JSON");
    EXPECT_EQ(script.Eval(QStringLiteral("['cut off")), QString());
    EXPECT_TRUE(prompts.last().prompt.startsWith(QStringLiteral("Missing ']': ")));
}

// A run that failed inside a command left the instance's depth raised, so
// every later run on it had less room for nesting; the depth now goes back
// down however the run ends.
TEST(JsonScript, RunTimeFailuresReachTheCallerAndLeaveTheDepthAtZero) {
    cJSONScript script;
    EXPECT_EQ(errorNumberOf([&] { script.Eval(QStringLiteral("['a', true]")); }), 13);
    EXPECT_EQ(errorNumberOf([&] { script.Eval(QStringLiteral("[[[{'return': {'a': 'b'}}]]]")); }),
              13);
    EXPECT_EQ(errorNumberOf([&] { script.Eval(QStringLiteral("[{'macro': {'p': ['x']}}]")); }), 13);
    EXPECT_EQ(script.depth(), 0);
    EXPECT_EQ(script.Eval(nestedScript(40)), u"x");
}
