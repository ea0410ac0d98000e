#include "runtime/send_log.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::runtime {

SendLog::SendLog(QString folder, QString fileName, std::function<void(const QString&)> box,
                 Clock clock, Rotation rotation)
    : folder_(std::move(folder)),
      fileName_(std::move(fileName)),
      box_(std::move(box)),
      clock_(std::move(clock)),
      rotation_(rotation) {
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

QString SendLog::filePath() const { return folder_ + fileName_; }

void SendLog::rotateWhenLarge() {
    const QFileInfo info(filePath());
    if (!info.exists() || info.size() <= kRotateAbove) return;
    const QString stem = folder_ + info.completeBaseName() + u'_';
    const QString suffix = u'.' + info.suffix();
    if (rotation_ == Rotation::HoursAndSeconds) {
        // A taken name makes the rename fail: the entry then goes on to the
        // old file, which is put aside at the next entry with a free name.
        QFile::rename(filePath(), stem + clock_().toString(u"yyyyMMdd_HHss"_s) + suffix);
        return;
    }
    const QString stamped = stem + clock_().toString(u"yyyyMMdd_HHmmss"_s);
    QString target = stamped + suffix;
    for (int counter = 2; QFile::exists(target); ++counter)
        target = stamped + u'_' + QString::number(counter) + suffix;
    QFile::rename(filePath(), target);
}

void SendLog::TextToLog(const QString& text) {
    const QString line =
        text.isEmpty() ? QString() : clock_().toString(u"dd.MM.yyyy HH.mm.ss"_s) + u" - "_s + text;
    if (box_) box_(line + u"\r\n"_s);
    rotateWhenLarge();
    QFile file(filePath());
    if (!file.open(QIODevice::Append)) return;  // the box keeps the line
    file.write((line + u"\r\n"_s).toUtf8());
}

}  // namespace kx::runtime
