#pragma once

// The order commands on the register window: the checks of the invoice on
// screen, the order written into it (fields, choice fields and rows marked
// changed, nothing saved), and the commands of the order menu.

#include "register/orders/order_record.h"

namespace kx::reg {

class RegisterWindow;

namespace orders {

// How the order is written: the clipboard orders, the web-shop fetch
// (customer number in the header step, the shop's amounts for the sums)
// and the English notification.
enum class OrderWrite { Clipboard, Shop, English };

// The current record written and checked: no customer number and no rows.
// The shop fetch lets an invoice with a customer number but no rows pass;
// the English notification runs the two checks only.
bool TarkistaLaskuTilaukselle(RegisterWindow& window, OrderWrite kind);

// The order written into the invoice on screen for the customer.
void KirjoitaTilausLaskulle(RegisterWindow& window, const Tilaustiedot& order, qint64 customer,
                            OrderWrite kind);

void AddInvoiceFromOrder(RegisterWindow& window);
void AddInvoiceFromOrder_VesmoraLtd(RegisterWindow& window);
void LueTilausVerkkokaupasta(RegisterWindow& window);
void SendToCustomerInvoice(RegisterWindow& window);

// The shop order the window's invoice was filled from, marked delivered
// once that invoice has been written; nothing when there is none.
void markPendingOrderDelivered(RegisterWindow& window);
bool hasPendingShopOrder(const RegisterWindow& window);

}  // namespace orders
}  // namespace kx::reg
