#pragma once

#include "register/fields/field_lookups.h"

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace kx::platform::db {
class Database;
}

namespace kx::reg {

// The events of the register window's code-list drop-downs Combo1(i) and
// selection lists Combo2(i).
struct ListFieldHost {
    QWidget* window = nullptr;
    QString definitionName;  // lblDBSetup's tag
    std::function<bool(QObject* control)> isChanged;
    std::function<void(QObject* control, bool changed)> setChanged;
    // The calculated fields that use the control, evaluated again.
    std::function<void(QObject* control)> evaluate;
    // The window's database, for the code lists.
    std::function<platform::db::Database()> database;
    TextEditor editor;  // unset: the program's text editor
    QString workFolder, definitionFolder;  // where list files are kept
    // The check of a code-list field against its bound column as it is
    // left: sets cancel to keep the focus there. Unset: no check.
    std::function<void(int index, short& cancel)> checkField;
};

// An item chosen, or the field left: every field bound to the same column
// is trimmed, marked and its calculations follow; then the entry that the
// column's owner registered (the currency of an invoice) runs.
void Combo1_Click(ListFieldHost& host, int index);
// The code-list field is about to be left: its text is cut to the field's
// length, and a bad date or number or a missing required value is asked
// about (Cancel puts the stored value back). False when the focus is to stay.
bool Combo1_Validate(ListFieldHost& host, int index);
// Control-Enter: the list's maintenance, then the drop-down refilled and
// the remembered value chosen again (the first item when it is gone).
// True when the key was used.
bool Combo1_KeyDown(ListFieldHost& host, int index, int keyCode, int shift);
// An item of a selection list chosen: the related row's key is stored.
void Combo2_Click(ListFieldHost& host, int index);

// Runs the handlers from the Qt events of the window's drop-downs.
class ListFieldEventFilter : public QObject {
    Q_OBJECT
  public:
    ListFieldEventFilter(ListFieldHost host, QObject* parent);
    void watchFields();
    ListFieldHost& host() { return host_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ListFieldHost host_;
};

// Shows the invoice's currency on its amount field (the label of the field
// of currency_value gets the code, or the company's own currency), and puts
// the currency's rate into an empty or zero exchange-rate field.
void NaytaValuuttatunnukset(QWidget* window);

// Registers what the register window itself does by column: the exchange
// rate of the currency chosen on an invoice ("INVOICES.FLD"), and the
// currency of the customer chosen on it.
void registerRegisterColumnBehaviours();

}  // namespace kx::reg
