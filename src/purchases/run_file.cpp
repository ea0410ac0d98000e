#include "purchases/run_file.h"

#include "platform/error.h"

#include <libxml/parser.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kx::purchases {

PendingFile::PendingFile(QString path) : path_(std::move(path)) {
    const QFileInfo info(path_);
    temporary_ =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".kesken");
}

PendingFile::~PendingFile() {
    if (!placed_) discard();
}

void PendingFile::write(const QByteArray& bytes) {
    namespace errc = kx::platform::errc;
    if (!QFileInfo(QFileInfo(path_).absolutePath()).isDir())
        throw kx::platform::Error(errc::PathNotFound, QStringLiteral("Polkua ei löydy: ") + path_);
    QFile file(temporary_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw kx::platform::Error(
            file.error() == QFileDevice::PermissionsError ? errc::PermissionDenied : 75,
            file.errorString() + QStringLiteral(": ") + path_);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(temporary_);
        throw kx::platform::Error(75, why + QStringLiteral(": ") + path_);
    }
    file.close();
}

void PendingFile::place() {
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(path_);
    if (std::rename(from.constData(), to.constData()) != 0)
        throw kx::platform::Error(
            75, QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path_);
    placed_ = true;
}

void PendingFile::discard() { QFile::remove(temporary_); }

bool wellFormedXml(const QByteArray& bytes, QString* why) {
    xmlDocPtr doc =
        xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "payment.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        if (why) {
            const xmlError* e = xmlGetLastError();
            *why = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
        }
        return false;
    }
    xmlFreeDoc(doc);
    return true;
}

}  // namespace kx::purchases
