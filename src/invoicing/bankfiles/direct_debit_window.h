#pragma once

// The direct-debit window "Suoraveloitus": the selection handed over by the
// criteria dialog, the definition fields and the file text as built. Its
// frame of selection, buttons and text box serves the factoring window too.

#include "invoicing/bankfiles/direct_debit.h"

#include <QDialog>
#include <array>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::invoicing {

// A bank-file window: the definitions in Frame1, the four range texts in
// Frame2, "&Näytä tiedot" (Command2) and "&Tallenna" (Command1), the text
// as built in Text3 in a fixed-pitch font. Closing in any way (the close
// box, Esc) stores the definitions.
class BankFileWindow : public QDialog {
    Q_OBJECT
  public:
    // The invoice selection of the criteria dialog; the window shows the four
    // range texts (date from, to, number from, to).
    void setSelection(const platform::report::SqlCondition& selection) { selection_ = selection; }
    void setRanges(const QStringList& texts);
    QString tag() const { return selection_.jetSql; }

    void Command2_Click() { build(true); }   // "&Näytä tiedot"
    void Command1_Click() { build(false); }  // "&Tallenna"
    QString tiedostonimi() const { return fileName_; }

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QLineEdit*, 4> Text1{};
    QPlainTextEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    virtual void Form_Load() = 0;
    virtual void Form_Unload() = 0;

  protected:
    BankFileWindow(const QString& name, const QString& caption, const QString& textLabel,
                   QWidget* parent);
    // A definition box with its label at row, column of Frame1.
    QLineEdit* addDefinition(const QString& label, int row, int column);
    virtual void build(bool naytaVain) = 0;
    // Empties the box, runs the build on the company database and shows the
    // text it gives (CR LF between records).
    void runBuild(const std::function<QString(Database&)>& run);
    void done(int result) override;

    platform::report::SqlCondition selection_;
    QString fileName_;

  private:
    QGridLayout* definitions_ = nullptr;
};

class SVELFRM : public BankFileWindow {
    Q_OBJECT
  public:
    explicit SVELFRM(QWidget* parent = nullptr);

    void Form_Load() override;    // the definitions from "svel.txt", the currency "EURO"
    void Form_Unload() override;  // the definitions back to "svel.txt"
    SuoraveloitusMaarittelyt maarittelyt() const;

    std::array<QLineEdit*, 6> Text0{};

  protected:
    void build(bool naytaVain) override;
};

}  // namespace kx::invoicing
