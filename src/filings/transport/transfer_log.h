#pragma once

// The filing window's connection log: each line goes to the window's box and
// to "tulorekisteri.log" in the working folder. A file grown past 60,000
// bytes is moved aside under a time-stamped name before the next line.

#include <QDateTime>
#include <QString>

namespace kx::filings {

class TransferLog {
  public:
    // The folder the log file lies in (the working folder).
    explicit TransferLog(QString folder);

    // Appends the message as one line (time stamp, " - ", the message with
    // its inner line breaks; an empty message an empty line) to the box text
    // and to the file. A failing move aside is told in the box once per log;
    // a line the file cannot take stays in the box only.
    void append(const QString& message, const QDateTime& now = QDateTime::currentDateTime());

    const QString& boxText() const { return box_; }
    QString filePath() const;

    // The name the full file is moved to: "tulorekisteri_yyyymmdd_hhmmss.log",
    // with "_2", "_3" ... before ".log" while the name is taken.
    QString movedAsideName(const QDateTime& now) const;

    static constexpr qint64 kMaxBytes = 60000;

  private:
    QString folder_;
    QString box_;
    bool moveFailureTold_ = false;
};

}  // namespace kx::filings
