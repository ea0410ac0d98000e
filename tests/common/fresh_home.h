#pragma once

#include "common/test_support.h"

#include <QByteArray>
#include <QDir>

namespace kx::test {

// A user's home made for the test and left empty: no documents folder, no
// desktop folder settings. The environment is put back when it goes.
class FreshHome {
public:
    FreshHome()
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("HOME", QDir::cleanPath(folder_.path()).toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~FreshHome() {
        qputenv("HOME", home_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", config_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    QString path() const { return folder_.path(); }  // ends with "/"

private:
    TempFolder folder_;
    QByteArray home_, config_;
    bool hadConfig_;
};

}  // namespace kx::test
