#pragma once

// A text shown in the text viewer for reading only: no file behind it to
// save to, no length limit, the box locked, the viewer modeless.

#include <QString>

class QWidget;

namespace kx::runtime {

void showLockedText(QWidget* parent, const QString& text, const QString& caption);

}  // namespace kx::runtime
