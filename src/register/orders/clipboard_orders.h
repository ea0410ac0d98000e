#pragma once

// The clipboard orders of the register window, text to order record and
// nothing else: the web shop's order e-mail, receipt and saved-order page,
// the free-form order note and the tracker order confirmation (which are
// first rewritten into the e-mail's form), and the English edition's
// payment notifications. None of them opens a prompt or a database.

#include "register/orders/order_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kx::reg::orders {

// A product of the company's product table as the order note looks it up.
struct NoteProduct {
    QString code;
    QString name;
    std::optional<Money> netPrice;  // nullopt for a Null price
};

// The order note rewritten into the order e-mail's form. The modal twin
// takes no product line beginning with "E".
QString GetInvoice(const QString& clipboard, const QList<NoteProduct>& products,
                   const QDate& today, bool twin);

// A package of the tracker order confirmations: the wording searched for in
// a line and the row it gives.
struct TrackerPackage {
    QString searchText;
    QString code;
    QString name;
    Money price;
};
// The packages of the sister firm, in the order they are tried.
QList<TrackerPackage> trackerPackages();

// The sales persons of the sister firm: a full name and its seller value,
// and the seller value of any other signer.
struct SellerTable {
    QList<std::pair<QString, QString>> persons;
    QString defaultSeller;
};

// The installation's seller table from the company's "Verkkokauppa.txt":
// "Myyjat" lists "full name|seller value" pairs separated by ";", and
// "OletusMyyja" is the seller of any other signer. Both empty without them.
SellerTable readSellerTable(const QString& settingsPath);

// The tracker order confirmation rewritten into the order e-mail's form.
QString GetVexmo_Order(const QString& clipboard, const QList<TrackerPackage>& packages,
                       const SellerTable& sellers, const QDate& today);

// What kind of order text the clipboard holds.
enum class OrderTextKind { OrderEmail, Tracker, Note };
OrderTextKind orderTextKind(const QString& text, bool twin);

// Reads an order text in the e-mail's form (the e-mail, the receipt, the
// saved-order page or a rewritten text) into an order record: customer
// values, header values and the rows of its product table. The term is the
// payment term ("14 vrk netto" or empty), the delivery text "VERKKOKAUPPA"
// or empty. The VAT rate is the one of the order date, today's when the
// text has no date line.
Tilaustiedot readOrderText(const QString& text, const QString& term, const QString& delivery,
                           bool twin, const QDate& today, const OrderSettings& settings);

// The whole clipboard order of the Finnish edition: the kind settled, the
// text rewritten when it must be, and read.
struct ClipboardSources {
    QList<NoteProduct> products;
    QList<TrackerPackage> packages;
    SellerTable sellers;
};
Tilaustiedot readClipboardOrder(const QString& clipboard, bool twin, const QDate& today,
                                const ClipboardSources& sources, const OrderSettings& settings);

// The English edition's payment notification, the card form or the PayPal
// form; nullopt for any other text. The record's one row carries the amount
// as its unit price and its gross amount, the net amount and VAT worked out
// at the settings' VAT percentage.
std::optional<Tilaustiedot> readPaymentNotification(const QString& clipboard,
                                                    const OrderSettings& settings);

}  // namespace kx::reg::orders
