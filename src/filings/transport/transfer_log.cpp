#include "filings/transport/transfer_log.h"

#include "platform/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kx::filings {

TransferLog::TransferLog(QString folder) : folder_(std::move(folder)) {}

QString TransferLog::filePath() const { return QDir(folder_).filePath(u"tulorekisteri.log"_s); }

QString TransferLog::movedAsideName(const QDateTime& now) const {
    const QString stem = u"tulorekisteri_"_s + now.toString(u"yyyyMMdd_HHmmss"_s);
    QString name = stem + u".log"_s;
    for (int n = 2; QFileInfo::exists(QDir(folder_).filePath(name)); ++n)
        name = stem + u'_' + QString::number(n) + u".log"_s;
    return name;
}

void TransferLog::append(const QString& message, const QDateTime& now) {
    const QString line =
        message.isEmpty() ? QString() : now.toString(u"dd.MM.yyyy HH.mm.ss"_s) + u" - "_s + message;
    box_ += line + u"\r\n"_s;
    const QFileInfo file(filePath());
    if (file.exists() && file.size() > kMaxBytes) {
        const QString aside = movedAsideName(now);
        if (!QFile::rename(filePath(), QDir(folder_).filePath(aside)) && !moveFailureTold_) {
            moveFailureTold_ = true;
            box_ += u"Yhteyspäiväkirjaa ei voitu siirtää nimelle "_s + aside +
                    u". Rivit kirjoitetaan edelleen tiedostoon tulorekisteri.log.\r\n"_s;
        }
    }
    QFile out(filePath());
    if (out.open(QIODevice::Append))
        out.write(platform::encodeTextBytes(line + u"\r\n"_s));
}

}  // namespace kx::filings
