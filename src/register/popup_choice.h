#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace kx::reg {

// A pop-up menu of the captions at the mouse position, a "-" giving a
// separator line; returns when it closes with the index of the item chosen
// (counted from 0 over the captions, separators included), -1 when it was
// dismissed.
int popupChoice(QWidget* parent, const QStringList& captions);
// The same at a given point, the items whose flag in enabled is false
// greyed (all enabled when the list is shorter), the menu named as given.
int popupChoice(QWidget* parent, const QStringList& captions, const QPoint& at,
                const QList<bool>& enabled, const QString& name);

}  // namespace kx::reg
