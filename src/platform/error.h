#pragma once

#include <QString>
#include <exception>
#include <string>

namespace kx::platform {

// The language of the texts that low layers put into their errors. Start-up
// sets it from the edition; the error texts of the data layer and the other
// stand-ins exist in both languages.
enum class TextLanguage { Finnish, English };
void setTextLanguage(TextLanguage language);
TextLanguage textLanguage();
inline bool englishTexts() { return textLanguage() == TextLanguage::English; }
// The text of the low layers' message in the edition's language.
inline QString editionText(const char* finnish, const char* english) {
    return englishTexts() ? QString::fromUtf8(english) : QString::fromUtf8(finnish);
}

// The one error type of the program. Low layers throw it; procedures catch it
// and hand the number to the central error handler. Numbers follow the
// run-time and DAO numbering the program's messages are keyed by
// (91 handle never set, 3021 no current record, 3022 duplicate key, ...).
class Error : public std::exception {
public:
    Error(int number, QString text);
    int number() const noexcept { return number_; }
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    int number_;
    QString text_;
    std::string utf8_;
};

// Common run-time error numbers used outside the data layer.
namespace errc {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
}  // namespace errc

// Throws run-time error 6 ("Ylivuoto", English texts "Overflow"): a number
// too large for where it goes.
[[noreturn]] void throwOverflow();

}  // namespace kx::platform
