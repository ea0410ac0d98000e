#pragma once

#include "common/test_support.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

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

// A runtime folder of the test's own (mode 0700, as the session's is), so
// that the files a program keeps there for the moment, such as a mail's
// attachment, are not shared with another test program running beside it.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder()
        : old_(qgetenv("XDG_RUNTIME_DIR")), had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(QDir::cleanPath(folder_.path()),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QDir::cleanPath(folder_.path()).toUtf8());
    }
    ~OwnRuntimeFolder() {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", old_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

private:
    TempFolder folder_;
    QByteArray old_;
    bool had_;
};

}  // namespace kx::test
