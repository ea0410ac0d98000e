#include "shell/network_path.h"

#include <QDir>
#include <QFileInfo>

#include <sys/vfs.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

std::function<bool(const QString&)> g_test;

bool onNetworkFileSystem(const QString& folder) {
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0) return false;
    static constexpr std::array<unsigned long, 9> kNetworkTypes = {
        0x6969UL,      // NFS
        0x517BUL,      // SMB
        0xFF534D42UL,  // CIFS
        0xFE534D42UL,  // SMB2
        0x5346414FUL,  // AFS
        0x73757245UL,  // Coda
        0x564cUL,      // NCP
        0x00C36400UL,  // Ceph
        0x01021997UL,  // 9P
    };
    const auto type = static_cast<unsigned long>(info.f_type);
    for (unsigned long network : kNetworkTypes)
        if (type == network) return true;
    return false;
}

}  // namespace

void setNetworkFileSystemTest(std::function<bool(const QString&)> test) {
    g_test = std::move(test);
}

bool isNetworkPath(const QString& folder) {
    QString path = folder;
    path.replace(u'\\', u'/');
    if (path.startsWith(u"//"_s)) return true;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists() && !info.isRoot()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) break;
        info = QFileInfo(parent);
    }
    const QString existing = info.absoluteFilePath();
    return g_test ? g_test(existing) : onNetworkFileSystem(existing);
}

}  // namespace kx::shell
