#pragma once

// The addresses of the web services the program talks to (the relay that
// signs and forwards the filings and e-invoices, the program's own server,
// the services of the income register, the tax administration and the
// update host), as the user keeps them in the settings store.

#include <QList>
#include <QString>
#include <functional>

namespace kx::runtime {

// One value of the settings store that names a service.
struct ServiceSetting {
    QString section;
    QString key;
    QString caption;  // in the edition's language
};

// Every service setting the settings window edits, in its order.
QList<ServiceSetting> serviceSettings();

// The stored relay host: the relay's own place, else the one the e-invoice
// settings have always kept it in.
QString storedRelayHost();

// The business ID of the software's producer that begins field 014 of every
// e-filing record ("<ID>_KP", "_PA", "_LA"): the one setting of the settings
// window, else where the VAT settings kept it.
QString softwareProducerId();
// The refusal of a filing without the producer ID, naming the settings
// window and its row; empty when the ID is there.
QString softwareProducerRefusal(const QString& producerId);

// Where a setting of serviceSettings() is set, in the user's words:
// "Asetukset › Verkkopalvelujen asetukset › <row caption>".
QString serviceSettingPlace(const QString& section, const QString& key);

// The refusal of a request whose service address (the setting of section
// and key, read by the caller) is empty, naming the settings row; empty when
// the address is set.
QString serviceAddressRefusal(const QString& address, const QString& section, const QString& key);

// The refusal of a request through the relay whose host (the relay's, or
// the test relay's for a test request) is empty, naming the settings row;
// empty when the host is set.
QString relayHostRefusal(const QString& host, bool test = false);

// Reads the relay host and the own server's names into the HTTP client's
// settings, so the next request of every kind uses what the user set.
// Start-up calls it in every kind.
void loadServiceSettings();

// After the user saved the settings: loads them again and tells every
// listener. A module that keeps service settings of its own drops them in
// its listener, so they are read again.
void serviceSettingsSaved();
void addServiceSettingsListener(std::function<void()> listener);

}  // namespace kx::runtime
