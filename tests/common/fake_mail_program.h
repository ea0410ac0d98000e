#pragma once

// A stand-in "xdg-email" first on the PATH while the object lives: it
// records each argument it got followed by a NUL, each call ended by a
// record separator (so that line feeds inside a value stay in it), and ends
// with the code of FAKE_XDG_EMAIL_EXIT (0 when unset).

#include "common/test_support.h"

#include <QFile>
#include <QList>
#include <QStringList>

namespace kx::test {

class FakeMailProgram {
  public:
    FakeMailProgram() : oldPath_(qgetenv("PATH")) {
        const QString script = bin_.file(QStringLiteral("xdg-email"));
        const QByteArray log = QFile::encodeName(logPath());
        writeFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> \"" +
                                   log + "\"\nprintf '\\036' >> \"" + log +
                                   "\"\nexit ${FAKE_XDG_EMAIL_EXIT:-0}\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + oldPath_);
    }
    ~FakeMailProgram() {
        qputenv("PATH", oldPath_);
        qunsetenv("FAKE_XDG_EMAIL_EXIT");
    }
    FakeMailProgram(const FakeMailProgram&) = delete;
    FakeMailProgram& operator=(const FakeMailProgram&) = delete;

    void failWith(int code) { qputenv("FAKE_XDG_EMAIL_EXIT", QByteArray::number(code)); }
    QString folder() const { return bin_.path(); }

    // One list of arguments per hand-over, in order.
    QList<QStringList> calls() const {
        QList<QStringList> out;
        if (!QFile::exists(logPath())) return out;
        for (const QByteArray& call : readFileBytes(logPath()).split('\036')) {
            if (call.isEmpty()) continue;
            QStringList args;
            for (const QByteArray& a : call.split('\0')) args.append(QString::fromUtf8(a));
            args.removeLast();  // after the last NUL
            out.append(args);
        }
        return out;
    }

  private:
    QString logPath() const { return bin_.path() + QStringLiteral("calls.log"); }
    TempFolder bin_;
    QByteArray oldPath_;
};

}  // namespace kx::test
