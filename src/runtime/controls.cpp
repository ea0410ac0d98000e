/*
 * Stores tags and array indexes as dynamic properties of the objects themselves, so no separate
 * table has to follow the controls as they come and go.
 */
#include "runtime/controls.h"

#include <QObject>
#include <QVariant>

namespace kx::runtime {

QString tagOf(const QObject* object) {
    return object ? object->property(TagProperty).toString() : QString();
}

void setTag(QObject* object, const QString& tag) {
    if (object) object->setProperty(TagProperty, tag);
}

QObject* controlElement(const QObject* window, const QString& name, int index) {
    if (!window) return nullptr;
    const QList<QObject*> named = window->findChildren<QObject*>(name);
    for (QObject* control : named) {
        // A control without the property yields an invalid value and leaves ok false; without that
        // test its 0 would pass for element 0.
        bool ok = false;
        const int own = control->property(IndexProperty).toInt(&ok);
        if (ok && own == index) return control;
    }
    return nullptr;
}

void setControlIndex(QObject* control, const QString& name, int index) {
    if (!control) return;
    control->setObjectName(name);
    control->setProperty(IndexProperty, index);
}

}  // namespace kx::runtime
