/*
 * Builds the list of drives offered for writing and fits a file name to an export format. With
 * EtaPalvelu set, the list holds only the letters found below the client drive root, all typed as
 * network drives, and local volumes are not looked at. Otherwise each mounted volume that is valid
 * and ready passes two filters, by file system type and by mount folder, and volumeType then
 * classes it with the help of the removable mark in sysfs.
 */
#include "runtime/drive_list.h"

#include "core/context.h"
#include "runtime/file_browser_rules.h"
#include "runtime/remote_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace kx::runtime {

namespace {

// Besides file systems the kernel makes up, the list names squashfs, which is read-only and so no
// place to write a file.
bool isSystemFileSystem(const QString& type) {
    static const QStringList types = {
        QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),     QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"), QStringLiteral("debugfs"),     QStringLiteral("tracefs"),
        QStringLiteral("configfs"),   QStringLiteral("fusectl"),     QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),  QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),       QStringLiteral("rpc_pipefs"),  QStringLiteral("squashfs")};
    return types.contains(type);
}

bool isSystemFolder(const QString& mount) {
    for (const char* folder : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"}) {
        const QString f = QString::fromLatin1(folder);
        // The added slash compares whole path parts: "/dev/shm" is a system folder, "/development"
        // is not.
        if (mount == f || mount.startsWith(f + u'/')) {
            // Desktops mount the user's media below /run/media.
            if (mount.startsWith(QStringLiteral("/run/media/"))) return false;
            return true;
        }
    }
    return false;
}

// The kernel marks removable disks in sysfs; a partition's mark is its
// disk's.
bool removableDevice(const QString& device) {
    if (!device.startsWith(QStringLiteral("/dev/"))) return false;
    // The entry in /sys/class/block is a link, and resolving it gives the real device folder,
    // where a partition lies inside its disk. For /dev/sda1 the path ends in sda/sda1, so one
    // folder up is sda with the mark. A name sysfs does not know resolves to an empty path and
    // counts as not removable.
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName())
                        .canonicalFilePath();
    if (block.isEmpty()) return false;
    if (QFileInfo::exists(block + QStringLiteral("/partition"))) block = QFileInfo(block).path();
    QFile mark(block + QStringLiteral("/removable"));
    if (!mark.open(QIODevice::ReadOnly)) return false;
    return mark.readAll().trimmed() == "1";
}

}  // namespace

// The order of the tests decides: a disc or network type wins over the removable mark and the
// mount folder. An iso9660 volume below /media is thus CdRom, a vfat volume there Removable, and
// ext4 mounted at "/" on a fixed disk Fixed.
int volumeType(const QString& fileSystemType, bool removable, const QString& mountFolder) {
    const QString type = fileSystemType.toLower();
    if (type == u"iso9660" || type == u"udf") return drive_type::CdRom;
    static const QStringList network = {
        QStringLiteral("nfs"),         QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"),        QStringLiteral("smbfs"), QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"),  QStringLiteral("9p"),    QStringLiteral("davfs"),
        QStringLiteral("fuse.rclone"), QStringLiteral("afs"),   QStringLiteral("ceph"),
        QStringLiteral("glusterfs")};
    if (network.contains(type)) return drive_type::Network;
    if (type == u"tmpfs" || type == u"ramfs") return drive_type::RamDisk;
    if (removable || mountFolder.startsWith(QStringLiteral("/media/")) ||
        mountFolder.startsWith(QStringLiteral("/run/media/")))
        return drive_type::Removable;
    if (type.isEmpty()) return drive_type::Unknown;
    return drive_type::Fixed;
}

std::vector<DriveInfo> availableDrives() {
    std::vector<DriveInfo> drives;
    if (kx::core::EtaPalvelu) {
        for (const QString& letter : GetVolInfo(clientDriveRoot()))
            drives.push_back({letter, ownDriveRoot(letter), drive_type::Network});
        return drives;
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString type = QString::fromLatin1(volume.fileSystemType());
        const QString mount = volume.rootPath();
        if (isSystemFileSystem(type) || isSystemFolder(mount)) continue;
        DriveInfo drive;
        drive.name = mount;
        // The root volume "/" already ends with the slash and must not become "//".
        drive.root = mount.endsWith(u'/') ? mount : mount + u'/';
        drive.type =
            volumeType(type, removableDevice(QString::fromLocal8Bit(volume.device())), mount);
        drives.push_back(drive);
    }
    return drives;
}

QString withFormatExtension(const QString& fileName, int formatPosition) {
    QString extension;
    if (formatPosition == 0)
        extension = QStringLiteral("pdf");
    else if (formatPosition == 1)
        extension = QStringLiteral("xls");
    else
        return fileName;
    // Tested before the dot is looked for: an empty name has none and would become ".pdf".
    if (fileName.isEmpty()) return fileName;
    const int dot = fileName.indexOf(u'.');
    // A bare name keeps itself and gains the extension instead of becoming
    // nothing but "pdf".
    if (dot < 0) return fileName + u'.' + extension;
    // dot + 1 keeps the dot itself: "list.2.txt" has its first one at 4, so "list." stays and
    // "list.xls" results for position 1.
    return fileName.left(dot + 1) + extension;
}

}  // namespace kx::runtime
