#pragma once

// The connection log of the invoice sending window: the window's log box and
// the file "laskujen_lahetys.log" of the working folder, which is put aside
// once it has grown over 60,000 bytes.

#include <QDateTime>
#include <QString>
#include <functional>

namespace kx::invoicing {

class SendLog {
  public:
    using Clock = std::function<QDateTime()>;
    // folder: where the log file lies (with its closing separator); box:
    // receives each line with its CR LF.
    explicit SendLog(QString folder, std::function<void(const QString&)> box = {},
                     Clock clock = {});

    // One line: "dd.mm.yyyy hh.mm.ss - " and the text; an empty text gives an
    // empty line. The file's failures never reach the caller.
    void TextToLog(const QString& text);

    QString filePath() const;
    static constexpr qint64 kRotateAbove = 60000;

  private:
    void rotateWhenLarge();
    QString folder_;
    std::function<void(const QString&)> box_;
    Clock clock_;
};

}  // namespace kx::invoicing
