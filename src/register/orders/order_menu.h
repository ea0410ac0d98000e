#pragma once

// The order menu of the register window's button "Toimitukset/Kalvento":
// which company class the company's setting names, the items of each
// class, and the window's commands behind them.

#include <QString>
#include <QStringList>

namespace kx::reg {

class RegisterWindow;

namespace orders {

// The company classes of the setting "Tilaustenkasittely": "valmistaja"
// (also the earlier "1"), "asiakas" and "sisaryritys"; None for any other
// value and a missing one.
enum class OrderClass { None, Maker, Customer, Sister };
OrderClass orderClassOfSetting(const QString& value);
// The class the program's INI file gives the company (section
// "Tilaustenkasittely", key the company's name).
OrderClass orderHandlingClass(const QString& companyName);

// The items of the menu, untranslated, "-" a separator: the twin always has
// its five; the class None has none. The maker's usage-fee billing is left
// out where the routine "frmKXLaskutus.tarjolla", when registered, answers
// that the company is not the vendor's own.
QStringList orderMenuCaptions(OrderClass orderClass, bool twin);

// Connects the button: it opens the menu on a click and once as the mouse
// enters it.
void wireOrderButton(RegisterWindow& window);

// Pops the menu up at the button and runs the chosen item.
void openOrderMenu(RegisterWindow& window);
// Runs the item of that untranslated caption (letter case ignored); an
// inert item does nothing.
void runOrderMenuItem(RegisterWindow& window, const QString& caption);

}  // namespace orders
}  // namespace kx::reg
