#pragma once

#include <QString>
#include <functional>

namespace kx::shell {

// Company databases are SQLite files, whose locking network file systems do
// not keep reliably: two users of one file on a network share can corrupt
// it. So the working folder must not lie on a network share: a path written
// as a share ("//server/share/...") or a folder on a mounted network file
// system (NFS, SMB/CIFS, AFS, Ceph, 9P ...). A folder that does not exist yet
// is judged by the nearest folder above it that does.
bool isNetworkPath(const QString& folder);

// Tests replace the file-system test; an empty function restores it.
void setNetworkFileSystemTest(std::function<bool(const QString& existingFolder)> test);

}  // namespace kx::shell
