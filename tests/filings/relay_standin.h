#pragma once

// The loopback HTTPS server as the signing relay: the client trusts its test
// authority and sends every relay request to it, until the scope ends.

#include "common/https_test_server.h"
#include "runtime/http_client.h"

namespace kx::test {

class LoopbackRelay {
  public:
    LoopbackRelay() {
        runtime::HttpClientConfig config;
        config.caBundlePath = TestCertificates::instance().caFile();
        config.relayHost = server.hostAndPort();
        runtime::setHttpClientConfig(config);
    }
    ~LoopbackRelay() { runtime::setHttpClientConfig({}); }
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    HttpsTestServer server;
};

}  // namespace kx::test
