#pragma once

// The rule of one value for a box of a window built by hand, as the register
// window's fields keep it: a text its type's check refuses is told when the
// box is left, never stays in the box (what it held comes back and the focus
// stays for the correction), and Escape gives back the text the box had when
// the user came into it, also after a refusal has brought the focus back.
// A write that runs no check of its own (a window losing the focus) asks the
// rule whether the box holds a text its check has taken.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

namespace kx::reg {

class BoxRule : public QObject {
  public:
    // The box is checked as the type code says ("T" an account, "P" a date
    // ...); title names it in the refusal. stored gives the text the box
    // shows for the record's stored value, which comes back after a refusal.
    // The rule lives as long as the box.
    static BoxRule* watch(QLineEdit* box, const QString& typeCode, const QString& title,
                          std::function<QString()> stored);
    static BoxRule* of(const QObject* box);

    // The box shows a record again: its text is the stored one.
    void shown();
    // Whether the text can be written unchecked: the window put it there, or
    // it is the stored one, or one its check has taken.
    bool takenAsIs() const;
    // The check at a write the user asked for: a text not taken yet is
    // checked (its refusal told); true when refused, the box then has the
    // focus and keeps the text for the user to mend or give up with Escape.
    bool refusedOnWrite();
    QString textOnEntry() const { return onEntry_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    BoxRule(QLineEdit* box, QString typeCode, QString title, std::function<QString()> stored);
    // Runs the type's check on the box's text; true when it is refused.
    bool refuses();
    QLineEdit* box_;
    QString code_, title_;
    std::function<QString()> stored_;
    QString onEntry_;
    QString taken_;     // the last text the check took
    bool left_ = true;  // the user has left the box since it was entered
    bool checking_ = false;
};

}  // namespace kx::reg
