#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;

namespace kx::runtime {

// The calendar beside a date field. The opener places it next to the field,
// shows it modally, reads tag() and puts the date into the field only when
// the tag reads as a date (pickedDate() tells), then deletes the window.
// A click on a date, or Enter (the date the calendar shows), writes that
// date into the tag in the locale's short date form and hides the window;
// Esc clears the tag and hides it.
class frmDatePick : public QDialog {
    Q_OBJECT
  public:
    explicit frmDatePick(QWidget* parent = nullptr);

    QString tag() const;
    // The tag read as a date in the locale's short date form; invalid when
    // the user cancelled.
    QDate pickedDate() const;
    // The text the tag holds for a date.
    static QString dateText(const QDate& date);

    QCalendarWidget* MonthView1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void pick(const QDate& date);
    void cancel();
};

}  // namespace kx::runtime
