#include "invoicing/delivery/postitus_log.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

SendLog::SendLog(QString folder, std::function<void(const QString&)> box, Clock clock)
    : folder_(std::move(folder)), box_(std::move(box)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

QString SendLog::filePath() const { return folder_ + u"laskujen_lahetys.log"_s; }

void SendLog::rotateWhenLarge() {
    const QFileInfo info(filePath());
    if (!info.exists() || info.size() <= kRotateAbove) return;
    // The full time and a counter: a second rotation within the same second
    // still finds a free name instead of growing the large file on.
    const QString stem =
        folder_ + u"laskujen_lahetys_"_s + clock_().toString(u"yyyyMMdd_HHmmss"_s);
    QString target = stem + u".log"_s;
    for (int counter = 2; QFile::exists(target); ++counter)
        target = stem + u'_' + QString::number(counter) + u".log"_s;
    QFile::rename(filePath(), target);
}

void SendLog::TextToLog(const QString& text) {
    const QString line =
        text.isEmpty() ? QString()
                       : clock_().toString(u"dd.MM.yyyy HH.mm.ss"_s) + u" - "_s + text;
    if (box_) box_(line + u"\r\n"_s);
    rotateWhenLarge();
    QFile file(filePath());
    if (!file.open(QIODevice::Append)) return;  // the box keeps the line
    file.write((line + u"\r\n"_s).toUtf8());
}

}  // namespace kx::invoicing
