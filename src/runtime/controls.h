#pragma once

#include <QString>

class QObject;

namespace kx::runtime {

// Windows and controls carry a free text, their tag, in the dynamic property
// "tag": dialogs answer through it ("Ok", a date text, "Tekstiä muokattu"),
// menu items keep their untranslated line in it, the main window its
// settings section. The helpers read and write that one property.
inline constexpr const char* TagProperty = "tag";
QString tagOf(const QObject* object);
void setTag(QObject* object, const QString& tag);

// A control array (Text1(0), Text1(1), Menu(11) ...) is a set of controls
// sharing one objectName, each element carrying its index in the dynamic
// property "index". The element of that name and index below the window (the
// window itself not included), or nullptr.
inline constexpr const char* IndexProperty = "index";
QObject* controlElement(const QObject* window, const QString& name, int index);
void setControlIndex(QObject* control, const QString& name, int index);

}  // namespace kx::runtime
