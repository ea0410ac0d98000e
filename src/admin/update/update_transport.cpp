#include "admin/update/update_transport.h"

#include "admin/update/update_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::update {

bool UpdateTransport::OpenHTTP(const QString& Server, int port, const QString&, const QString&) {
    close();
    if (Server.trimmed().isEmpty()) return false;
    server_ = Server.trimmed();
    port_ = port;
    return true;
}

runtime::DownloadResult UpdateTransport::SendRequest(const QString& File, const QString& Method,
                                                     const QString&, bool,
                                                     const QString& targetPath,
                                                     const std::function<void()>& progressStep) {
    if (!isOpen() || Method.toUpper() != u"GET"_s) return {};
    UpdateSettings where;
    where.host = server_;
    where.port = port_;
    const QString path = File.startsWith(u'/') ? File : u'/' + File;
    // Slow lines get a minute of silence and half an hour in all.
    return runtime::DownloadToFile(updateHostAddress(where) + path, targetPath, progressStep, 60,
                                   1800);
}

void UpdateTransport::close() {
    server_.clear();
    port_ = 0;
}

}  // namespace kx::admin::update
