#include "platform/error.h"

#include <atomic>

namespace kx::platform {

namespace {
std::atomic<TextLanguage> g_language{TextLanguage::Finnish};
}

void setTextLanguage(TextLanguage language) { g_language = language; }
TextLanguage textLanguage() { return g_language; }

Error::Error(int number, QString text)
    : number_(number), text_(std::move(text)), utf8_(text_.toStdString()) {}

void throwOverflow() {
    throw Error(errc::Overflow,
                englishTexts() ? QStringLiteral("Overflow") : QStringLiteral("Ylivuoto"));
}

}  // namespace kx::platform
