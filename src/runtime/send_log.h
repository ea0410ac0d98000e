#pragma once

// The connection log of the windows that talk to the relay service: the
// window's log box and a log file of the working folder, which is put aside
// once it has grown over 60,000 bytes. The invoice sending window keeps
// "laskujen_lahetys.log", the tax-card windows "verokorttihaku.log".

#include <QDateTime>
#include <QString>
#include <functional>

namespace kx::runtime {

class SendLog {
  public:
    using Clock = std::function<QDateTime()>;
    // How a large file is named when it is put aside.
    enum class Rotation {
        // stem + "_yyyymmdd_hhmmss" and, when that name is taken, "_2", "_3"...
        // so that a second rotation within a second still finds a free name.
        FreeName,
        // stem + "_yyyymmdd_hhss" (hours and seconds, as the tax-card windows'
        // earlier files are named); a taken name leaves the file where it is
        // and the entry is appended to it.
        HoursAndSeconds,
    };

    // folder: where the log file lies (with its closing separator); fileName:
    // the log's name ("verokorttihaku.log"); box: receives each line with its
    // CR LF.
    SendLog(QString folder, QString fileName, std::function<void(const QString&)> box = {},
            Clock clock = {}, Rotation rotation = Rotation::FreeName);

    // One line: "dd.mm.yyyy hh.mm.ss - " and the text; an empty text gives an
    // empty line. The file's failures never reach the caller.
    void TextToLog(const QString& text);

    QString filePath() const;
    static constexpr qint64 kRotateAbove = 60000;

  private:
    void rotateWhenLarge();
    QString folder_;
    QString fileName_;
    std::function<void(const QString&)> box_;
    Clock clock_;
    Rotation rotation_;
};

}  // namespace kx::runtime
