#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>

// What the field handlers read and write of a window's text boxes and
// drop-downs, shared by their source files only.
namespace kx::reg::detail {

inline QString boundColumn(const QObject* control) { return control->property("dataField").toString(); }

inline QString controlText(const QObject* control) {
    if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
    return {};
}

inline void setControlText(QObject* control, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setEditText(text);
}

}  // namespace kx::reg::detail
