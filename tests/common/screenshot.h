#pragma once

// A picture of a window for a person to look at.

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QString>
#include <QWidget>

namespace kx::test {

// Under xvfb-run with KX_SCREENSHOT_DIR set, the window is also saved as an
// image there for a person to look at.
inline void keepPicture(QWidget& w, const char* name, QSize size = QSize(1100, 560)) {
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w.resize(size);
    w.show();
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

}  // namespace kx::test
