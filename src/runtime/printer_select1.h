#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace kx::runtime {

// "Tulosta", the program's own printer choice: the opener fills ListView1
// with printers, shows the dialog modally and reads tag() ("Ok" after
// "Tulosta", empty after "Peruuta"), the chosen printer and copies().
//
// The number of copies is typed into txtCopies (1 to 99; anything else puts
// "1" back) or set with the spin control VScroll1, whose value runs from -99
// to -1 so that its up arrow raises the count.
class PrinterSelect1 : public QDialog {
    Q_OBJECT
  public:
    explicit PrinterSelect1(QWidget* parent = nullptr);

    QString tag() const;
    QString chosenPrinter() const;  // the current line of ListView1, empty when none
    int copies() const;             // -VScroll1's value

    QListWidget* ListView1 = nullptr;
    QRadioButton* optAll = nullptr;  // "Kaikki", chosen
    QRadioButton* optSelection = nullptr;
    QRadioButton* optPages = nullptr;
    QRadioButton* optCurrent = nullptr;
    QLineEdit* txtPages = nullptr;
    QLineEdit* txtCopies = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QCheckBox* chkCollate = nullptr;   // "Lajittele", disabled
    QPushButton* cmdPrint = nullptr;   // "Tulosta", the default button
    QPushButton* cmdCancel = nullptr;  // "Peruuta"

  private:
    void copiesTyped();
};

}  // namespace kx::runtime
