#pragma once

// The delivery marks of an invoice row: the right-button menu over the
// row's delivery cells, and what its choices write.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::reg {

// The column of the delivery date (d) for a click on one of the four
// delivery columns (the date, the quantity, the back order's date and its
// quantity); nullopt for any other column, or when d would be below 2.
std::optional<int> deliveryDateColumn(const QStringList& columnFields, int clickedColumn);

// A row's delivery cells as the grid shows them.
struct DeliveryRow {
    QString ordered, date, delivered, backDate, backDelivered;
    QString invoiceNumber, backInvoiceNumber;  // empty: not invoiced, or no such column
};

// Reads the row from the cells of column d - 1 onward; the invoice numbers
// from the last two columns when they are "TOIM_LASKUNRO" and
// "JTOIM_LASKUNRO".
DeliveryRow deliveryRowOf(const QStringList& columnFields, const QStringList& cells, int d);

struct DeliveryItem {
    QString caption;  // "-" for a separator
    bool enabled = true;
};

// The menu: the four actions, two separators and the information lines;
// firstField is the text of the window's second field.
std::vector<DeliveryItem> deliveryMenuItems(const DeliveryRow& row, const QString& secondField);

// The cells a choice writes (column offsets from d and their texts); the
// choice is the menu's index, -1 for none.
struct CellWrite {
    int offset = 0;
    QString text;
};
std::vector<CellWrite> deliveryChoice(int choice, const DeliveryRow& row, const QDate& today);

}  // namespace kx::reg
