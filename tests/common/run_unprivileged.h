#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

namespace kx::test {

// Runs a scenario that needs file permissions to bind. The superuser passes
// every permission check, so there the scenario runs in a child process as
// the unprivileged "nobody"; folders it uses must be opened up first
// (openForEveryone). Answers whether the scenario returned true.
inline bool runUnprivileged(const std::function<bool()>& scenario) {
    if (geteuid() != 0) return scenario();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const bool ok = setgid(65534) == 0 && setuid(65534) == 0 && scenario();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline void openForEveryone(const QString& path) {
    chmod(QFile::encodeName(path).constData(), 0777);
}

}  // namespace kx::test
