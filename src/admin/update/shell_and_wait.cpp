#include "admin/update/shell_and_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

namespace kx::admin::update {

bool ShellandWait(const QString& program, const QStringList& arguments, int timeOutValue,
                  QString* output) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(10000)) return false;
    const QDeadlineTimer deadline = timeOutValue > 0 ? QDeadlineTimer(qint64(timeOutValue) * 1000)
                                                     : QDeadlineTimer(QDeadlineTimer::Forever);
    QByteArray out;
    bool finished = false;
    for (;;) {
        if (process.waitForFinished(50)) {
            finished = true;
            break;
        }
        out += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning) {
            finished = true;
            break;
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        if (deadline.hasExpired()) break;
    }
    if (!finished) {
        // The process this call started ends with it; nothing is left running.
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    out += process.readAllStandardOutput();
    if (output) *output = QString::fromLocal8Bit(out);
    return process.exitStatus() == QProcess::NormalExit;
}

}  // namespace kx::admin::update
