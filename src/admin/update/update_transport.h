#pragma once

// The update's own download client: one host, one path fetched into a file,
// a progress step per 16,384-byte read. Always HTTPS with verified
// certificates; the port is the one given.

#include "runtime/http_client.h"

#include <QString>
#include <functional>

namespace kx::admin::update {

class UpdateTransport {
  public:
    // Keeps the host and port for the requests that follow; false when there
    // is no host to connect to. User name and password are not used.
    bool OpenHTTP(const QString& Server, int port, const QString& Username,
                  const QString& Password);
    // Fetches File (a path on the host) with a GET into targetPath; the file
    // is replaced only by a complete answer with status 200 and a body
    // (runtime::DownloadToFile). progressStep runs once for every read.
    runtime::DownloadResult SendRequest(const QString& File, const QString& Method,
                                        const QString& Referer, bool Reload,
                                        const QString& targetPath,
                                        const std::function<void()>& progressStep);
    void close();
    bool isOpen() const { return !server_.isEmpty(); }

  private:
    QString server_;
    int port_ = 0;
};

}  // namespace kx::admin::update
