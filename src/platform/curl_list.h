#pragma once

// The transport's string lists (header lines, recipients) owned by a smart
// pointer, so that every way out of a request frees them.

#include <QByteArray>

#include <curl/curl.h>

#include <memory>
#include <new>

namespace kx::platform {

struct CurlSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistDeleter>;

inline void appendLine(CurlSlist& list, const QByteArray& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown) throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

}  // namespace kx::platform
