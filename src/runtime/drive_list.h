#pragma once

#include <QString>
#include <vector>

namespace kx::runtime {

// The drives a window offers for writing files, with the drive types the
// program tells apart.
namespace drive_type {
inline constexpr int Unknown = 0;
inline constexpr int Removable = 1;
inline constexpr int Fixed = 2;
inline constexpr int Network = 3;
inline constexpr int CdRom = 4;
inline constexpr int RamDisk = 5;
}  // namespace drive_type

struct DriveInfo {
    QString name;  // the drive letter of an own drive, the mount folder of a volume
    QString root;  // the folder the drive starts at, ending with "/"
    int type = drive_type::Unknown;
};

// Under remote desktop the drives of the user's own computer shared by the
// connection (letters C to Z below the client-drive root), which are reached
// over the network; nothing of the server is offered. Otherwise the mounted
// volumes of this computer with their types; system folders such as /proc
// are left out.
std::vector<DriveInfo> availableDrives();

// The type of a mounted volume from its file system type, whether its device
// is removable, and its mount folder.
int volumeType(const QString& fileSystemType, bool removableDevice, const QString& mountFolder);

// The file name given the extension of a format position of the export
// format box (0 "pdf", 1 "xls"; any other position changes nothing): a name
// with "." keeps what stands up to its first "." ("a.b.c" gives "a.pdf"); a
// name without one gets "." and the extension; an empty name stays empty.
QString withFormatExtension(const QString& fileName, int formatPosition);

}  // namespace kx::runtime
