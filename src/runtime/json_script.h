#pragma once

#include "runtime/json_value.h"

#include <QHash>
#include <QString>

namespace kx::runtime {

// Evaluates a small command language written as JSON: a script is an array
// whose texts are copied to the output and whose objects are commands (keys
// in any letter case):
//   alert {message, title}        a message with an information icon; no output
//   input {prompt, title, default} asks; the answer ("" when cancelled)
//   set {name, value}             keeps a variable; no output
//   get {name, default}           the variable, or default when it is empty
//   if {value1, value2, type, true, false}   type eq (any letter case), gt,
//                                 lt, gte, lte (by character codes)
//   switch {case, default, items: [{case, return}, ...]}
//   return "text"                 the text as it stands
//   any other key                 left in the output as a macro call for a
//                                 later stage: <%KEY(param,param)%>
// Arguments are evaluated themselves, so commands nest. Variables live as long
// as the instance, so a later run sees those of an earlier one.
class cJSONScript {
  public:
    // Evaluations nested deeper than this give kNestingExceeded in place of
    // the deepest one, and the run goes on.
    static constexpr int kMaxDepth = 40;
    static const QString kNestingExceeded;  // "ERROR: Nesting level exceeded."

    // Parses the script and joins the results of its top-level elements. A
    // script the JSON reader finds fault with is not run: the reader's error
    // text is shown under "Parser Error" and the result is "". A script whose
    // top level is an object is evaluated as that one command object.
    // Failures inside a command (a top-level true or false, a "return" whose
    // value is not a text, a macro parameter that is an object or array)
    // throw kx::platform::Error (13, type mismatch) to the caller.
    QString Eval(const QString& sJSON);

    // Evaluates one value: null gives "null", a text itself, true/false
    // "true"/"false", an array the joined results of its elements, an object
    // the joined results of its commands in key order, Empty "".
    QString ExecCommand(const JsonValue& value);

    // Evaluations now in progress; 0 between runs.
    int depth() const { return depth_; }
    const QHash<QString, QString>& variables() const { return variables_; }

  private:
    QString command(const QString& key, const JsonValue& argument);
    QString argument(const JsonValue& arguments, const QString& name);

    QHash<QString, QString> variables_;
    int depth_ = 0;
};

}  // namespace kx::runtime
