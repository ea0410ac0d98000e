/*
 * Runs scripts written as JSON and returns the text they produce. Eval parses the script and
 * passes its parts to ExecCommand, which joins the results of nested values and hands each
 * dictionary member to command as a name with its arguments. Command evaluates most arguments
 * through argument, which calls ExecCommand again, so a command can stand wherever such an
 * argument is expected. The calls share variables_, which carries values from set to get, and
 * depth_, which bounds the recursion. A text that does not parse gives a message box and an empty
 * result, too deep nesting puts an error text into the output, and a wrong kind of value throws.
 */
#include "runtime/json_script.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/json_reader.h"
#include "runtime/string_builder.h"

namespace kx::runtime {

namespace ui = kx::platform::ui;

const QString cJSONScript::kNestingExceeded = QStringLiteral("ERROR: Nesting level exceeded.");

namespace {

// The depth goes back down however the evaluation ends, so a run that fails
// inside a command does not leave a later run of the same instance with less
// room for nesting.
class DepthScope {
  public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    // A copy would lower the counter a second time for a single increase.
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    int& depth_;
};

// Never returns, so the Bool case in Eval needs no break and return in command goes on only with a
// text.
[[noreturn]] void typeMismatch() {
    throw platform::Error(platform::errc::TypeMismatch, platform::englishTexts()
                                                            ? QStringLiteral("Type mismatch")
                                                            : QStringLiteral("Tyyppiristiriita"));
}

// An argument as it was parsed: Empty when the command's value is not an
// object or lacks the argument.
JsonValue rawArgument(const JsonValue& arguments, const QString& name) {
    if (!arguments.isDictionary()) return JsonValue();
    return arguments.dictionary().value(name);
}

// Numbers arrive as texts and are compared as such: 10 against 9 is "lt", because "1" sorts before
// "9". "A" and "a" are "eq" but not "gte", since only "eq" ignores case. An unknown type is false.
bool holds(const QString& type, const QString& value1, const QString& value2) {
    if (type == u"eq") return value1.compare(value2, Qt::CaseInsensitive) == 0;
    // The others compare character codes, so upper-case letters sort before
    // lower-case ones.
    const int order = value1.compare(value2, Qt::CaseSensitive);
    if (type == u"gt") return order > 0;
    if (type == u"lt") return order < 0;
    if (type == u"gte") return order >= 0;
    if (type == u"lte") return order <= 0;
    return false;
}

}  // namespace

QString cJSONScript::Eval(const QString& sJSON) {
    const JsonValue script = ParseJson(sJSON);
    // Read before any command runs. The note of a repeated key also counts as an error here,
    // although ParseJson still gives the tree, so a script naming one command twice in a
    // dictionary is not run.
    const QString errors = JsonParseErrors();
    if (!errors.isEmpty() || (!script.isCollection() && !script.isDictionary())) {
        ui::MsgBox(errors, ui::style::OkOnly | ui::style::Exclamation,
                   QStringLiteral("Parser Error"));
        return QString();
    }
    if (script.isDictionary()) return ExecCommand(script);

    cStringBuilder out;
    for (const JsonValue& element : script.collection()) {
        switch (element.kind()) {
            case JsonValue::Kind::Null:
                out.Append(u"null");
                break;
            case JsonValue::Kind::Text:
                out.Append(element.toText());
                break;
            case JsonValue::Kind::Dictionary:
            case JsonValue::Kind::Collection:
                out.Append(ExecCommand(element));
                break;
            case JsonValue::Kind::Empty:
                break;
            // Only a direct element of the top collection is refused; deeper down ExecCommand
            // turns true and false into text. The throw discards the output gathered so far, but
            // variables already set stay set.
            case JsonValue::Kind::Bool:
                typeMismatch();
        }
    }
    return out.toString();
}

QString cJSONScript::ExecCommand(const JsonValue& value) {
    // Tested before the scope raises the counter, so a refused call leaves depth_ unchanged. The
    // message is returned as ordinary output, and the commands around it carry on.
    if (depth_ > kMaxDepth) return kNestingExceeded;
    DepthScope scope(depth_);
    switch (value.kind()) {
        case JsonValue::Kind::Empty:
            return QString();
        case JsonValue::Kind::Null:
        case JsonValue::Kind::Bool:
        case JsonValue::Kind::Text:
            return value.toText();
        case JsonValue::Kind::Collection: {
            cStringBuilder out;
            for (const JsonValue& element : value.collection()) out.Append(ExecCommand(element));
            return out.toString();
        }
        case JsonValue::Kind::Dictionary: {
            cStringBuilder out;
            // Members run in the dictionary's order and their results are joined, so a get sees
            // what a set before it stored.
            for (const auto& [key, argumentValue] : value.dictionary())
                out.Append(command(key, argumentValue));
            return out.toString();
        }
    }
    return QString();
}

// Evaluating has effects such as prompts and assignments, so the order of these calls within a
// command matters.
QString cJSONScript::argument(const JsonValue& arguments, const QString& name) {
    return ExecCommand(rawArgument(arguments, name));
}

QString cJSONScript::command(const QString& key, const JsonValue& arguments) {
    const QString name = key.toLower();
    if (name == u"alert") {
        const QString message = argument(arguments, QStringLiteral("message"));
        const QString title = argument(arguments, QStringLiteral("title"));
        ui::MsgBox(message, ui::style::OkOnly | ui::style::Information, title);
        return QString();
    }
    if (name == u"input") {
        const QString prompt = argument(arguments, QStringLiteral("prompt"));
        const QString title = argument(arguments, QStringLiteral("title"));
        const QString defaultText = argument(arguments, QStringLiteral("default"));
        return ui::InputBox(prompt, title, defaultText).value_or(QString());
    }
    if (name == u"switch") {
        // Evaluated before the items are searched, so commands inside the default run even when an
        // item matches.
        const QString defaultResult = argument(arguments, QStringLiteral("default"));
        const QString which = argument(arguments, QStringLiteral("case")).toLower();
        const JsonValue items = rawArgument(arguments, QStringLiteral("items"));
        if (items.isCollection()) {
            for (const JsonValue& item : items.collection()) {
                if (!item.isDictionary()) continue;
                // The item's case is taken as written, not evaluated, and compared without regard
                // to case. The first match wins, and only its return value is evaluated.
                if (item.dictionary().value(QStringLiteral("case")).toText().toLower() == which)
                    return ExecCommand(item.dictionary().value(QStringLiteral("return")));
            }
        }
        return defaultResult;
    }
    if (name == u"set") {
        const QString variable = rawArgument(arguments, QStringLiteral("name")).toText();
        // The value is evaluated now and stored as text; a later get does not run its commands
        // again.
        variables_.insert(variable, argument(arguments, QStringLiteral("value")));
        return QString();
    }
    if (name == u"get") {
        const QString variable = rawArgument(arguments, QStringLiteral("name")).toText();
        // Reading a variable that was never set creates it empty.
        const QString value = ExecCommand(JsonValue(variables_[variable]));
        // A variable holding an empty text counts as unset and gives the default.
        if (!value.isEmpty()) return value;
        return argument(arguments, QStringLiteral("default"));
    }
    if (name == u"if") {
        const QString value1 = argument(arguments, QStringLiteral("value1"));
        const QString value2 = argument(arguments, QStringLiteral("value2"));
        const QString type = rawArgument(arguments, QStringLiteral("type")).toText().toLower();
        // Only the chosen branch is evaluated, so commands in the other one have no effect.
        return argument(arguments, holds(type, value1, value2) ? QStringLiteral("true")
                                                               : QStringLiteral("false"));
    }
    if (name == u"return") {
        if (!arguments.isText()) typeMismatch();
        return arguments.toText();
    }

    // Any other command is left for a later stage as a macro call.
    QString parameters;
    // The values are joined as written, without evaluating commands in them: foo with the values 1
    // and "x" becomes <%FOO(1,x)%>. A collection leaves the parentheses empty.
    if (arguments.isDictionary()) {
        QStringList values;
        for (const auto& entry : arguments.dictionary()) values.append(entry.second.toText());
        parameters = values.join(u',');
    } else if (!arguments.isCollection()) {
        parameters = arguments.toText();
    }
    return QStringLiteral("<%") + key.toUpper() + u'(' + parameters + QStringLiteral(")%>");
}

}  // namespace kx::runtime
