#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kx::reg {

// A pop-up menu of the captions at the mouse position, a "-" giving a
// separator line; returns when it closes with the index of the item chosen
// (counted from 0 over the captions, separators included), -1 when it was
// dismissed.
int popupChoice(QWidget* parent, const QStringList& captions);

}  // namespace kx::reg
