#pragma once

// The register window's actions of particular tables, entered in the
// definition actions: the payment entry "paivita" of the sales invoices, the
// bank barcode box of the purchase invoices, the employees' tax dates on
// opening the employee register; and the template buttons Command3 and
// Command4 of every definition that names its template tables.

#include <cstdint>

namespace kx::reg {

class RegisterWindow;

// Enters the actions of "LASKUT.FLD", "INVOICES.FLD", "OSTOLASK.FLD" and
// "PALKANSAAJAT.FLD" (the employee register of the payroll menu) in the
// definition actions.
void addTableDefinitionActions();

// Writes the record on screen as the commands that need it stored do: the
// record check first, a rejected record ends the command; a failed write
// goes to the error handler and ends it too. False when it ended.
bool writeCurrentRecord(RegisterWindow& window);
// The relation displays filled again after a key field was set by code.
void refreshRelations(RegisterWindow& window);

// The commands themselves, as the window's controls run them.
void paymentEntryCommand(RegisterWindow& window, bool english);
void barcodeEntered(RegisterWindow& window);
void showBarcodeBox(RegisterWindow& window);
void updateTaxDates(RegisterWindow& window);

// Creates Command3 (fetch from template) and Command4 (save as template)
// when the window's definition names ModelRecordSource and ModelGridTable;
// they follow the window's lock.
void setUpTemplateButtons(RegisterWindow& window);
void fetchTemplate(RegisterWindow& window);  // Command3
// The fetch after the pick: the chosen template's fields and rows, after a
// question when the invoice already holds data.
void fillFromTemplate(RegisterWindow& window, std::int64_t number);
void saveTemplate(RegisterWindow& window);  // Command4

}  // namespace kx::reg
