#include "runtime/json_reader.h"

#include "common/test_support.h"
#include "platform/error.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using kx::runtime::JsonParseErrors;
using kx::runtime::JsonValue;
using kx::runtime::ParseJson;
using kx::runtime::readJsonRecords;
using kx::runtime::readJsonText;

namespace {

int errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const kx::platform::Error& e) {
        return e.number();
    }
    return 0;
}

QString u8(const char* text) { return QString::fromUtf8(text); }

// The records of a tree as a listing holds them: every dictionary at the top
// or inside collections only, in order.
void recordsOf(const JsonValue& v, QStringList& out) {
    if (v.isDictionary()) {
        out << v.describe();
    } else if (v.isCollection()) {
        for (const JsonValue& e : v.collection()) recordsOf(e, out);
    }
}

// The records read one by one from the text, or nothing when it was refused.
std::optional<QStringList> streamedRecords(const QString& text) {
    QStringList out;
    if (!readJsonRecords(text, [&](JsonValue&& r) { out << r.describe(); })) return std::nullopt;
    return out;
}

// Texts the reader accepts: the tree it gives, in the compact form of
// JsonValue::describe().
struct Accepted {
    const char* name;
    const char* json;
    const char* tree;
};

const Accepted kAccepted[] = {
    {"empty object", "{}", "{}"},
    {"empty array", "[]", "[]"},
    {"single-quoted key and value", "{'a':'b'}", R"({"a":"b"})"},
    {"unquoted key", "{a:'b'}", R"({"a":"b"})"},
    {"double quotes", R"({"a":"b"})", R"({"a":"b"})"},
    {"missing comma between members", "{'a':1 'b':2}", R"({"a":"1","b":"2"})"},
    {"numbers stay as written", "{'n': 12.50, 'm': -3, 'e': 1e5, 'z': 0, 'x': -0.5E-3}",
     R"({"n":"12.50","m":"-3","e":"1e5","z":"0","x":"-0.5E-3"})"},
    {"literals", "[true, false, null]", "[true,false,null]"},
    {"a listing in a listing, with a dictionary inside a record",
     R"([[{"a":1},{"b":2}],3,{"c":[{"d":3}]}])",
     R"([[{"a":"1"},{"b":"2"}],"3",{"c":[{"d":"3"}]}])"},
    {"nested objects and arrays", R"({"a":{"b":[1,{"c":true}],"d":null},"e":[]})",
     R"({"a":{"b":["1",{"c":true}],"d":null},"e":[]})"},
    {"keys keep the order of the text", "{'z':1,'a':2,'m':3}", R"({"z":"1","a":"2","m":"3"})"},
    {"keys differ by letter case", "{'a':1,'A':2}", R"({"a":"1","A":"2"})"},
    {"unicode escape and line feed", R"({'s':'\u00e4\n'})", R"({"s":"ä\n"})"},
    {"every named escape", R"({"s":"\"\\\/\'\b\f\r\t"})", R"({"s":"\"\\/'\u0008\u000c\r\t"})"},
    {"surrogate pair", R"({"e":"\ud83d\ude00"})", R"({"e":"😀"})"},
    {"the other quote is ordinary", R"({"s":'say "hi"', "t":"it's"})",
     R"({"s":"say \"hi\"","t":"it's"})"},
    {"block comment before a key, line comment before a value",
     "{/* note: 'x' */ 'a': // to the end\n 'b'}", R"({"a":"b"})"},
    {"blanks in keys are dropped", "{'first name': 'Matti'}", R"({"firstname":"Matti"})"},
    {"colon inside a quoted key", "{'a:b': 1}", R"({"a:b":"1"})"},
    {"parentheses around the text", "({'a':1})", R"({"a":"1"})"},
    {"blanks and comments after the top-level value", "{'a':1} \r\n// end\n", R"({"a":"1"})"},
    {"missing comma between elements", "[1 2 'x']", R"(["1","2","x"])"},
    {"letters outside ASCII", "{'ä':'ö€'}", R"({"ä":"ö€"})"},
    {"control characters in a string", "{'s':'a\tb\r\nc'}", R"({"s":"a\tb\r\nc"})"},
    // Keys used to be read literally, so the "ä" that standard writers send
    // as \u00e4 stayed six characters, and a key with an escaped quote was
    // refused. Keys now decode like values.
    {"unicode escapes in a key", R"({"p\u00e4iv\u00e4ys":"1.1.2024"})",
     R"({"päiväys":"1.1.2024"})"},
    {"escaped quote in a key", R"({"say \"hi\"":1})", R"({"say\"hi\"":"1"})"},
    {"the other quote inside a quoted key", R"({"it's":1,'a"b':2})", R"({"it's":"1","a\"b":"2"})"},
    // The blank stays escaped in the compact form, which the reader takes
    // back as the same key; written bare it would be dropped.
    {"an escaped blank in a key is kept", R"({"a\u0020b":1})", R"({"a\ b":"1"})"},
    {"a backslash-blank in a key is kept", R"({"a\ b":"c d"})", R"({"a\ b":"c d"})"},
    {"bare keys of letters, digits, _ and $", "{a_1:1, $b:2, ä:3}",
     R"({"a_1":"1","$b":"2","ä":"3"})"},
    // Records of a listing share their keys' texts: a key written another
    // way in a later record (bare, with a blank, escaped) is still its own.
    {"the same keys written differently in each record",
     R"([{"a b":1,'c':2,"id":3},{ab:4,"\u0063":5,"i d":6},{"ab":7,c:8,"i\u0020d":9}])",
     R"([{"ab":"1","c":"2","id":"3"},{"ab":"4","c":"5","id":"6"},{"ab":"7","c":"8","i\ d":"9"}])"},
    {"values of escapes only and ending in one", R"({"a":"\r\n","b":"x\t","c":"\\"})",
     R"({"a":"\r\n","b":"x\t","c":"\\"})"},
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class JsonAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(JsonAccepted, GivesTheExpectedTreeAndNoErrors) {
    const Accepted& c = GetParam();
    const JsonValue value = ParseJson(u8(c.json));
    EXPECT_EQ(JsonParseErrors(), QString()) << c.json;
    EXPECT_EQ(value.describe(), u8(c.tree)) << c.json;

    // Read record by record, the text gives the records of the whole tree.
    QStringList records;
    recordsOf(value, records);
    EXPECT_EQ(streamedRecords(u8(c.json)), std::optional<QStringList>(records)) << c.json;
    EXPECT_EQ(JsonParseErrors(), QString()) << c.json;
}

INSTANTIATE_TEST_SUITE_P(Table, JsonAccepted, ::testing::ValuesIn(kAccepted));

// Texts the reader finds fault with: the exact error text, and the tree it
// had read when it stopped (which ParseJson does not give out).
struct Refused {
    const char* name;
    const char* json;
    const char* errors;
    const char* partialTree;
};

const Refused kRefused[] = {
    {"not JSON at all", "x", "Invalid JSON", "<empty>"},
    {"empty text", "", "Invalid JSON", "<empty>"},
    {"only a comment", "// nothing", "Invalid JSON", "<empty>"},
    {"comma before the closing brace", "{'a':1,}", "Invalid Key at position 8 : }\r\n",
     R"({"a":"1"})"},
    {"misspelt true", "{'b': tru}", "Invalid Boolean at position 7 : tru}\r\n", "{}"},
    {"misspelt null", "{'b': nul, 'c': 1}", "Invalid null value at position 7 : nul, 'c': 1}\r\n",
     "{}"},
    {"no colon after a quoted key", "{'a' 'b'}", "Invalid Key at position 6 : a\r\n", "{}"},
    {"member without a value", R"({"a":})", "Invalid value at position 6 : }\r\n", "{}"},
    {"short unicode escape", R"({"s":"\u00e"})", "Invalid escape at position 7 : \\u00e\"\r\n",
     R"({"s":"\u000e"})"},
    // Escapes JSON does not have used to give their letter as if escaped
    // ("\a" as "a", "\0" as "0"); they are refused now.
    {"an unknown escape", R"({'s':'\q'})", "Invalid escape at position 7 : \\q\r\n",
     R"({"s":"q"})"},
    {"a bell escape", R"({"s":"\a"})", "Invalid escape at position 7 : \\a\r\n", R"({"s":"a"})"},
    {"a zero escape", R"({"s":"\0"})", "Invalid escape at position 7 : \\0\r\n", R"({"s":"0"})"},
    {"an escape escape", R"({"s":"x\e"})", "Invalid escape at position 8 : \\e\r\n",
     R"({"s":"xe"})"},
    // A comma before the first member or element was skipped over.
    {"a leading comma in an object", R"({,"a":1})", "Invalid Key at position 2 : ,\"a\":1}\r\n",
     "{}"},
    {"a leading comma in an array", "[,1]", "Invalid value at position 2 : ,1]\r\n", "[]"},
    {"truncated inside a string", R"({"name":"Oy Ab)", "Missing '}': {\"name\":\"Oy Ab\r\n",
     R"({"name":"Oy Ab"})"},
    {"truncated inside a number", R"({"a":12)", "Missing '}': {\"a\":12\r\n", R"({"a":<empty>})"},
    {"truncated after a key", R"({"a")", "Missing '}': {\"a\"\r\n", R"({"a":<empty>})"},
    {"truncated in nested containers", R"({"r":[{"s":"Katu 1")",
     "Missing '}': {\"r\":[{\"s\":\"Katu 1\"\r\n"
     "Missing ']': {\"r\":[{\"s\":\"Katu 1\"\r\n"
     "Missing '}': {\"r\":[{\"s\":\"Katu 1\"\r\n",
     R"({"r":[{"s":"Katu 1"}]})"},
    {"truncated array", "[1, 2", "Missing ']': [1, 2\r\n", R"(["1",<empty>])"},
    {"unterminated block comment", "{'a':1 /* open", "Missing '}': {'a':1 /* open\r\n",
     R"({"a":"1"})"},
    {"comma before the closing bracket", "[1,]", "Invalid value at position 4 : ]\r\n", R"(["1"])"},
    {"two commas in an array", "[1,,2]", "Invalid value at position 4 : ,2]\r\n", R"(["1"])"},
    {"misspelt literal in an array ends it", "[1, tru, 2]",
     "Invalid Boolean at position 5 : tru, 2]\r\n", R"(["1"])"},
    {"unquoted value", "{'a': b}", "Invalid value at position 7 : b}\r\n", "{}"},
    // Single-character corruptions that used to come back as a tree: a
    // malformed number, a stray character taken into a key or skipped over,
    // a missing "}" between two objects.
    {"doubled decimal point", R"({"a":-152..0})", "Invalid number at position 6 : -152..0}\r\n",
     "{}"},
    {"two decimal points", "{'odd': 1.2.3}", "Invalid number at position 9 : 1.2.3}\r\n", "{}"},
    {"a lone minus sign", "[-]", "Invalid number at position 2 : -]\r\n", "[]"},
    {"a lone exponent", "[1e]", "Invalid number at position 2 : 1e]\r\n", "[]"},
    {"a leading zero", "[012]", "Invalid number at position 2 : 012]\r\n", "[]"},
    {"a point without decimals", "[1.]", "Invalid number at position 2 : 1.]\r\n", "[]"},
    {"a stray character before a quoted key", R"({"a":1,x"b":2})",
     "Invalid Key at position 9 : x\r\n", R"({"a":"1"})"},
    {"a stray character after a value", R"({"a":"b"x,"c":1})",
     "Missing ',' at position 9 : x,\"c\":1}\r\n", R"({"a":"b"})"},
    {"a comma turned into a digit", R"({"id":121"ok":true})",
     "Missing ',' at position 10 : \"ok\":true}\r\n", R"({"id":"121"})"},
    {"a stray star between tokens", R"({"a":1 * "b":2})",
     "Invalid character at position 8 : * \"b\":2}\r\n", R"({"a":"1"})"},
    {"a stray slash between tokens", R"({"a":1,/"b":2})",
     "Invalid character at position 8 : /\"b\":2}\r\n", R"({"a":"1"})"},
    {"a brace that closes the answer early", R"({"a":1}"b":2})",
     "Text after the end at position 8 : \"b\":2}\r\n", R"({"a":"1"})"},
    {"text after the top-level value", "{'a':1} and more",
     "Text after the end at position 9 : and more\r\n", R"({"a":"1"})"},
    {"a missing brace between two objects", R"([{"a":1,{"b":2}])",
     "Invalid Key at position 9 : {\"b\":2}]\r\n", "[]"},
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class JsonRefused : public ::testing::TestWithParam<Refused> {};

// A truncated or malformed text used to come back as the part of the tree
// read so far, with the problem only in an error text nobody but the script
// evaluator looked at: callers saw a tree that looked complete. The caller
// now gets no tree and the reasons.
TEST_P(JsonRefused, GivesNoTreeButTheErrors) {
    const Refused& c = GetParam();
    const JsonValue value = ParseJson(u8(c.json));
    EXPECT_TRUE(value.isEmpty()) << c.json << " gave " << value.describe().toStdString();
    EXPECT_EQ(JsonParseErrors(), u8(c.errors)) << c.json;

    const kx::runtime::JsonReadResult read = readJsonText(u8(c.json));
    EXPECT_FALSE(read.complete());
    EXPECT_EQ(read.errors, u8(c.errors)) << c.json;
    EXPECT_EQ(read.value.describe(), u8(c.partialTree)) << c.json;

    // Read record by record it is refused as a whole, with the same reasons,
    // whatever records came before the fault.
    EXPECT_EQ(streamedRecords(u8(c.json)), std::nullopt) << c.json;
    EXPECT_EQ(JsonParseErrors(), u8(c.errors)) << c.json;
}

INSTANTIATE_TEST_SUITE_P(Table, JsonRefused, ::testing::ValuesIn(kRefused));

}  // namespace

// A repeated key used to end the object and throw the whole answer away with
// it. The tree is kept, with the later value in the key's first place, and
// the repeat is reported.
TEST(JsonReader, ARepeatedKeyKeepsTheTreeWithTheLastValue) {
    const JsonValue value = ParseJson(QStringLiteral("{'a':1,'b':2,'a':3}"));
    EXPECT_EQ(value.describe(), u8(R"({"a":"3","b":"2"})"));
    EXPECT_EQ(JsonParseErrors(),
              u8("This key is already associated with an element of this collection: a\r\n"));
    const kx::runtime::JsonReadResult read = readJsonText(QStringLiteral("{'a':{'x':1},'a':[]}"));
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(read.value.describe(), u8(R"({"a":[]})"));
    // A fault elsewhere in the same text still refuses it.
    EXPECT_TRUE(ParseJson(QStringLiteral("{'a':1,'a':2,'c':1.2.3}")).isEmpty());
}

// A dictionary of many keys finds each of them by its exact text, keeps
// the order of the text and reports a repeat, as a small one does.
TEST(JsonReader, ALargeDictionaryFindsEveryKeyAndKeepsItsOrder) {
    for (const int keys : {3, 15, 16, 17, 40}) {
        QString text = QStringLiteral("{");
        QStringList expected;
        for (int i = 0; i < keys; ++i) {
            text += QStringLiteral("'k%1':%1,").arg(i);
            expected << QStringLiteral("k%1").arg(i);
        }
        text += QStringLiteral("'K0':'upper','k1':'again'}");
        expected << QStringLiteral("K0");
        const JsonValue value = ParseJson(text);
        ASSERT_TRUE(value.isDictionary()) << keys;
        EXPECT_EQ(value.dictionary().keys(), expected) << keys;
        for (int i = 0; i < keys; ++i)
            EXPECT_EQ(value[QStringLiteral("k%1").arg(i)].toText(),
                      i == 1 ? QStringLiteral("again") : QString::number(i))
                << keys << " " << i;
        EXPECT_EQ(value["K0"].toText(), u"upper") << keys;
        EXPECT_TRUE(value[QStringLiteral("k%1").arg(keys)].isEmpty()) << keys;
        EXPECT_EQ(JsonParseErrors(),
                  u8("This key is already associated with an element of this collection: k1\r\n"))
            << keys;
    }
}

TEST(JsonReader, TheErrorTextIsEmptiedByEveryParse) {
    ParseJson(QStringLiteral("{'a':"));
    EXPECT_FALSE(JsonParseErrors().isEmpty());
    ParseJson(QStringLiteral("{'a':1}"));
    EXPECT_EQ(JsonParseErrors(), QString());
}

TEST(JsonReader, DictionariesAreWalkedByKeyAndCollectionsFromIndexOne) {
    const JsonValue root =
        ParseJson(QStringLiteral("{'list':['x','y',{'k':'v'}],'flag':true,'none':null}"));
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root.count(), 3);
    EXPECT_EQ(root.dictionary().keys(), (QStringList{"list", "flag", "none"}));
    EXPECT_TRUE(root.dictionary().contains(QStringLiteral("flag")));
    EXPECT_FALSE(root.dictionary().contains(QStringLiteral("Flag")));

    const JsonValue list = root["list"];
    ASSERT_TRUE(list.isCollection());
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list[1].toText(), u"x");
    EXPECT_EQ(list[2].toText(), u"y");
    EXPECT_EQ(list[3]["k"].toText(), u"v");
    EXPECT_TRUE(root["flag"].toBool());
    EXPECT_TRUE(root["none"].isNull());

    // A missing key reads as Empty, distinct from null, and adds nothing.
    EXPECT_TRUE(root["missing"].isEmpty());
    EXPECT_EQ(root["missing"].toText(), QString());
    EXPECT_EQ(root.count(), 3);

    // An index outside 1..count is the caller's error; so is walking a
    // value that is not a container.
    EXPECT_EQ(errorNumberOf([&] { (void)list[0]; }), 9);
    EXPECT_EQ(errorNumberOf([&] { (void)list[4]; }), 9);
    EXPECT_EQ(errorNumberOf([&] { (void)list["k"]; }), 424);
    EXPECT_EQ(errorNumberOf([&] { (void)root["missing"][1]; }), 424);
    EXPECT_EQ(errorNumberOf([&] { (void)root["list"].toText(); }), 13);
}

TEST(JsonReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    const JsonValue value = ParseJson(deep);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(JsonParseErrors().startsWith(
        QStringLiteral("Nesting too deep at position %1").arg(kx::runtime::kJsonMaxNesting + 1)));

    const int allowed = kx::runtime::kJsonMaxNesting;
    const QString deepest = QString(allowed, u'[') + QString(allowed, u']');
    EXPECT_TRUE(ParseJson(deepest).isCollection());
    EXPECT_EQ(JsonParseErrors(), QString());
}

TEST(JsonReader, AHostileTextGivesAShortErrorText) {
    // Thousands of faults each quoting the rest of a long text would make the
    // error text grow with the square of the text.
    QString text = QStringLiteral("{");
    for (int i = 0; i < 5000; ++i) text += QStringLiteral("'k%1': nul, ").arg(i);
    text += u'}';
    ParseJson(text);
    EXPECT_LT(JsonParseErrors().size(), 300000);
    EXPECT_TRUE(
        JsonParseErrors().startsWith(QStringLiteral("Invalid null value at position 8 : ")));
}

TEST(JsonReader, ALargeAnswerIsReadWhole) {
    QString text = QStringLiteral("[");
    for (int i = 0; i < 20000; ++i) text += QStringLiteral("{\"id\":%1,\"name\":\"n%1\"},").arg(i);
    text += QStringLiteral("{\"id\":-1}]");
    const JsonValue value = ParseJson(text);
    ASSERT_TRUE(value.isCollection());
    EXPECT_EQ(value.count(), 20001);
    EXPECT_EQ(value[12345]["name"].toText(), u"n12344");
    EXPECT_EQ(value[20001]["id"].toText(), u"-1");
}

// A fuzz of the reader's own input found about a third of the single-
// character corruptions of an answer still read as a tree: a malformed number
// (-152..0), a stray character taken into a key, a "}" or "]" closing the
// answer early. Every corruption of a structural character (a bracket, brace,
// colon, comma or quote, deleted or replaced, or one inserted beside it) must
// now either be refused or leave the very same tree (a missing comma is
// tolerated on purpose).
TEST(JsonReader, SingleCharacterCorruptionsAreRefusedOrHarmless) {
    const QString answer =
        QStringLiteral(R"({"results":[{"name":"Oy Ab","id":12,"ok":true,"rate":-1.5e3,"addresses":)"
                       R"([{"street":"Katu 1","postCode":"00100"}],"x":null}],"total":1})");
    const QString tree = ParseJson(answer).describe();
    ASSERT_EQ(JsonParseErrors(), QString());

    // Which characters are structural: outside the strings' contents. A
    // character inserted into a string's contents changes only its text.
    std::vector<bool> structural(static_cast<size_t>(answer.size()), false);
    std::vector<bool> opensString(static_cast<size_t>(answer.size()), false);
    std::vector<bool> closesString(static_cast<size_t>(answer.size()), false);
    bool inString = false;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        const QChar c = answer[i];
        const auto at = static_cast<size_t>(i);
        if (c == u'"') {
            (inString ? closesString : opensString)[at] = true;
            inString = !inString;
            structural[at] = true;
        } else if (!inString && QStringLiteral("{}[]:,").contains(c)) {
            structural[at] = true;
        }
    }

    const QString replacements = QStringLiteral("{}[]:,\"'x1.- /*");
    const QString insertions = QStringLiteral("{}[]:,\"'x./*");
    int tried = 0;
    auto expectRefusedOrSame = [&](const QString& corrupt) {
        ++tried;
        const JsonValue value = ParseJson(corrupt);
        if (!value.isEmpty())
            EXPECT_EQ(value.describe(), tree) << "accepted: " << corrupt.toStdString();
    };
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (!structural[static_cast<size_t>(i)]) continue;
        expectRefusedOrSame(QString(answer).remove(i, 1));
        for (QChar r : replacements)
            if (r != answer[i]) expectRefusedOrSame(QString(answer).replace(i, 1, r));
        for (QChar r : insertions) {
            if (!closesString[static_cast<size_t>(i)])
                expectRefusedOrSame(QString(answer).insert(i, r));
            if (!opensString[static_cast<size_t>(i)])
                expectRefusedOrSame(QString(answer).insert(i + 1, r));
        }
    }
    EXPECT_GT(tried, 1000);
}
