#pragma once

// The two windows of the older domestic salary payment files: Maksumaar
// writes the LM03 file of the invoice payment service, Toistuvaissuoritukset
// the recurring-payments file. Twins: the payer's fields come from the
// company record, the user types the folder or file, the pay date and the
// batch texts, and one button builds, writes and reports.

#include "payroll/files/bank_records.h"

#include <QDateTime>
#include <QMap>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::payroll::outputs {

class SalaryFileWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Lm03, Recurring };

    void Form_Load();
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Builds the file of the pay date, writes it and reports.
    void MuodostaMaksutiedosto();
    // Zeros in front of text up to length characters.
    static QString etunollat(const QString& text, int length);

    // The field of that index, as the window numbers its fields.
    QLineEdit* Text0(int index) const { return fields_.value(index); }
    QString maksutiedosto() const { return maksutiedosto_; }

    // The clock of the file's creation time and the numbered names.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QComboBox* Combo1 = nullptr;  // currency
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* Text3 = nullptr;

  protected:
    explicit SalaryFileWindow(Kind kind, QWidget* parent = nullptr);
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Names {
        QString settings, placement, title, duplicateQuestion, businessIdMessage;
    };
    static Names namesOf(Kind kind);
    QLineEdit* addField(int index, const QString& label, int maxLength, bool editable);
    void build();
    void stop(const QString& text) const;
    QString settingsPath() const;
    int payDateField() const { return kind_ == Kind::Lm03 ? 2 : 3; }
    int businessIdField() const { return kind_ == Kind::Lm03 ? 7 : 2; }
    int nameField() const { return kind_ == Kind::Lm03 ? 9 : 4; }

    Kind kind_;
    Names names_;
    QMap<int, QLineEdit*> fields_;
    QString tag_;
    QString maksutiedosto_;
};

class Maksumaar : public SalaryFileWindow {
    Q_OBJECT
  public:
    explicit Maksumaar(QWidget* parent = nullptr) : SalaryFileWindow(Kind::Lm03, parent) {}
};

class Toistuvaissuoritukset : public SalaryFileWindow {
    Q_OBJECT
  public:
    explicit Toistuvaissuoritukset(QWidget* parent = nullptr)
        : SalaryFileWindow(Kind::Recurring, parent) {}
};

void registerSalaryFileWindows();

}  // namespace kx::payroll::outputs
