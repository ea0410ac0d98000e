#pragma once

// The seven labelled parameter boxes of the contract batch windows, with the
// check by each box's tag when it is left and the due date that follows the
// invoice date and the payment term.

#include "invoicing/contracts/batch_parameters.h"

#include <QGroupBox>
#include <array>

class QLabel;
class QLineEdit;

namespace kx::invoicing {

// content in a frame of its own with the given title, as the batch windows
// lay out their filters and grids.
QGroupBox* framed(QWidget* parent, const QString& title, QWidget* content);

// Shown under the payment-term box: the run's one term for every invoice.
QString termNote();

class BatchBoxesPanel : public QGroupBox {
    Q_OBJECT
  public:
    BatchBoxesPanel(BatchWindow window, const QString& title, QWidget* parent = nullptr);

    BatchBoxes boxes() const;
    void setBox(int index, const QString& text);
    QLineEdit* box(int index) const { return text_[size_t(index)]; }

    // Boxes 2, 4, 5 and 6 from the company's settings text, the next number
    // and today, and the due date.
    void load(const QString& settingsFile, long nextNumber);
    void save(const QString& settingsFile) const;
    // Box 3 from boxes 1 and 2, when box 1 holds a date.
    void updateDueDate();

  signals:
    // The invoice date's box was left, after its check.
    void invoiceDateLeft();

  private:
    // The box's check by its tag; false when it refused the text.
    bool validate(int index);
    bool eventFilter(QObject* watched, QEvent* event) override;

    BatchWindow window_;
    std::array<QLabel*, 7> label_{};
    std::array<QLineEdit*, 7> text_{};
};

}  // namespace kx::invoicing
