#include "shell/single_instance.h"

#include "shell/shell_context.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

QString g_scope;
// The name this program's own main window listens on, once it listens.
QString g_ownName;
const QByteArray kActivate = "activate\n";
const QByteArray kAnswer = "ok\n";

}  // namespace

void setInstanceScope(const QString& scope) { g_scope = scope; }

QString instanceServerName(const QString& kindCode, const QString& workingFolder) {
    // The user id keeps two users of one computer apart, the folder's hash
    // two working folders of one kind; the name is also the socket file's
    // name, so nothing in it may be a path separator.
    QString folder = QFileInfo(workingFolder).canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QFileInfo(workingFolder).absoluteFilePath());
    // The folder itself, not only its path: a program still running in a
    // folder that was removed and made again under the same path is no
    // program of the new, empty folder, whose first start would otherwise
    // hand over to it and end.
    QByteArray identity = folder.toUtf8();
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0)
        identity += '\0' + QByteArray::number(quint64(info.st_dev)) + ':' +
                    QByteArray::number(quint64(info.st_ino));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16));
    QString name = QString::fromLatin1(kExecutableName) + u'-' + QString::number(getuid()) + u'-' +
                   kindCode + u'-' + hash;
    if (!g_scope.isEmpty()) name += u'-' + g_scope;
    name.replace(u'/', u'_');
    // A local socket's path has room for about a hundred characters; a deep
    // temporary folder would leave none, and the second start would never
    // find the first. The user's runtime folder comes first, then the
    // temporary folder, then /tmp, whichever leaves the path room.
    constexpr qsizetype kSocketPathRoom = 100;
    for (const QString& folder :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(), QStringLiteral("/tmp")}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) continue;
        const QString path = QDir(folder).filePath(name);
        if (path.size() <= kSocketPathRoom) return path;
    }
    return name;
}

bool activateRunningInstance(const QString& kindCode, const QString& workingFolder, int timeoutMs) {
    const QString name = instanceServerName(kindCode, workingFolder);
    if (!g_ownName.isEmpty() && name == g_ownName) return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    // The kernel tells who listens: only a program of this user is one this
    // start can hand over to; a socket someone else left in a folder others
    // may write to is not, and neither is this very process's own.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::getuid())
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (socket.bytesAvailable() < kAnswer.size())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine() == kAnswer;
}

InstanceServer::InstanceServer(QObject* parent, bool thisProgram)
    : QObject(parent), thisProgram_(thisProgram) {}

InstanceServer::~InstanceServer() { close(); }

bool InstanceServer::listen(const QString& kindCode, const QString& workingFolder) {
    close();
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    folder_ = ::open(QFile::encodeName(QFileInfo(workingFolder).absoluteFilePath()).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QString name = instanceServerName(kindCode, workingFolder);
    if (!server_->listen(name)) {
        // The socket of a program that did not end cleanly; nobody answered
        // on it (the caller asked first), so it is taken over.
        QLocalServer::removeServer(name);
        if (!server_->listen(name)) return false;
    }
    if (thisProgram_) g_ownName = name;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine()) return;
                const QByteArray request = client->readLine();
                if (request == kActivate) {
                    client->write(kAnswer);
                    client->flush();
                    emit activationRequested();
                }
                client->disconnectFromServer();
            });
        }
    });
    return true;
}

void InstanceServer::close() {
    if (server_) {
        if (thisProgram_) g_ownName.clear();
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
}

bool InstanceServer::isListening() const { return server_ && server_->isListening(); }

}  // namespace kx::shell
