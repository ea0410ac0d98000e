#include "runtime/standard_icons.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace kx::runtime {

namespace {

// Without a desktop session Qt knows no theme; the freedesktop default theme
// and its usual full theme are looked for where Debian installs them.
void chooseTheme() {
    static bool chosen = false;
    if (chosen) return;
    chosen = true;
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != u"hicolor") return;
    for (const char* theme : {"Adwaita", "breeze", "Tango"}) {
        for (const QString& path : QIcon::themeSearchPaths()) {
            if (QDir(path + u'/' + QLatin1String(theme)).exists()) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
        }
    }
}

}  // namespace

QIcon standardIcon(const QString& themeName, QStyle::StandardPixmap fallback, const QWidget* widget) {
    chooseTheme();
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return QIcon::fromTheme(themeName, style->standardIcon(fallback, nullptr, widget));
}

}  // namespace kx::runtime
