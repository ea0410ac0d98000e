#pragma once

// The form that the signing relay takes for a message to the income
// register, and the small readings of its answers: the service address of a
// SOAP action, the status texts and the removal of a signature.

#include <QString>

namespace kx::filings {

// The ten fields of one relay request, before encoding.
struct RelayFields {
    QString username;         // the sender's business id
    QString password;         // the password that came with the transfer key
    QString serviceUrl;       // soapServiceUrl of the action
    QString soapAction;
    QString jobType;          // empty for a message to the income register
    QString clientVersion;    // major.minor.revision
    QString deliveryId;
    QString deliveryDataType;
    QString deliveryDataOwner;  // the company's own business id
    QString xml;              // the message as built
};

// The message as the relay reads it: without its XML declaration and CR LF
// pairs, Base64 of its Windows-1252 bytes with "+" made "-" and "/" made "_".
// False with a message naming the field when a character is outside
// Windows-1252 (nothing is sent then).
bool relayXmlWireForm(const QString& xml, const QString& fieldName, QString& wire,
                      QString& message);

// The form body: the ten fields in the relay's order, the business ids and
// password trimmed, the password through UrlEncodeAnsi, each value encoded
// once. False with the message of relayXmlWireForm.
bool relayFormBody(const RelayFields& fields, QString& body, QString& message);

// The service address of a SOAP action on the production or test base
// address (both end with "/"): base, service name and ".svc"; empty for an
// unknown action.
QString soapServiceUrl(const QString& soapAction, const QString& productionBase,
                       const QString& testBase, bool test);

// The code, a blank and the delivery status text ("3 Voimassa"); an unknown
// code alone, an empty code empty.
QString tilaKoodit(const QString& code);

// The line shown and logged for a delivery status code ("Tilakoodi
// 3=Voimassa."); empty for an unknown code.
QString tilakoodiRivi(const QString& code);

// The reply without its first XML Signature element, when one is there as a
// whole; otherwise the reply unchanged.
QString removeSignature(const QString& reply);

}  // namespace kx::filings
