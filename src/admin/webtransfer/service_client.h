#pragma once

// The conversion service of the web programs: one page on the web-programs
// host that takes HTTPS form posts naming a method and answers with a JSON
// object. The request bodies are built here slot by slot in the service's
// order; every value is form-encoded once by BuildQuery, the password as
// UrlEncodeAnsi gives it. The account, list and state requests carry no
// password where the service's protocol has none.

#include "admin/webtransfer/transfer_grid.h"
#include "runtime/json_value.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace kx::admin::webtransfer {

// The values the service is reached with; none has a value in the code. They
// come from the program's INI file, section "Web": "WebHost" (the
// web-programs host of the server conversion), "ClientId" (sent as
// "win_id"), "TestCompanyId" and "SupportEmail".
struct ServiceSettings {
    QString host;
    QString clientId;
    QString testCompanyId;
    QString supportEmail;
};
ServiceSettings serviceSettings();
// Tests set their own; reset reads the INI file again.
void setServiceSettings(const ServiceSettings& settings);
void resetServiceSettings();

// Whether the machine is connected: the network reachability where the
// platform reports it; an unknown state counts as connected and the request
// decides. Tests replace it.
bool internetConnected();
void setConnectedTest(std::function<bool()> test);  // empty: the platform's

// The service page of a test or production option (0 test page and
// database, 1 test page and production database, 2 production); the
// invoicing kinds take the bookkeeping's test pages.
QString conversionPagePath(const QString& kind, int option);

// The login and the request's own values.
struct ServiceLogin {
    QString email;
    QString password;
    QString kind;       // "KIRJA", "LASKU", "SOPIM" or "PALKA"
    QString companyId;  // as the request needs it
};

inline constexpr int kRequestTimeoutSeconds = 60;
inline constexpr int kUploadTimeoutSeconds = 1200;

// The error number of a request refused because the host is not set.
inline constexpr int kHostNotSet = 2001;

// Bodies of the methods.
QString companyIdBody(const ServiceLogin& login);     // getCompanyId
QString authorizedBody(const ServiceLogin& login);    // isAuthorized
QString companyListBody(const ServiceLogin& login);   // getCompanyList
QString emailCheckBody(const ServiceLogin& login);    // email_check
struct UploadFields {
    bool newAccount = false;  // the password goes empty
    QString databaseName;
    QString selectedCompany;  // "0" when none
    QString encodedZip;       // URL-safe Base64
};
QString uploadBody(const ServiceLogin& login, const UploadFields& fields);
QString statusCheckBody(const ServiceLogin& login, const QString& databaseName);

// The database name as the service knows it: in a working folder named
// "Kirjanpito2" the name with "_2" before ".mdb", in capitals.
QString serviceDatabaseName(const QString& file, const QString& workFolder);

// One answer: whether it was a JSON object or array, and its code and
// message (a message that is an object gives its text members' join).
struct ServiceAnswer {
    QString text;
    bool object = false;
    runtime::JsonValue root;
    QString code;
    QString message;
};
ServiceAnswer parseAnswer(const QString& text);
// Posts the body to the page path and reads the answer.
ServiceAnswer post(const QString& pagePath, const QString& body, int timeoutSeconds);

// The web companies of a getCompanyList answer: the entries of its list,
// read as JSON, so any character of a name reads whole.
struct WebCompany {
    QString id;
    QString name;
};
std::vector<WebCompany> companyList(const ServiceAnswer& answer);
// The company name's key: lower case without " #¤%&/()=?*_'-".
QString companyKey(const QString& name);
QString poistaErikoismerkit(QString text, const QString& characters);
// Columns 8 and 9 of every row from the web companies, first match wins;
// the companies then sorted by name.
void matchCompanies(Grid& grid, std::vector<WebCompany>& companies);

// The state text of one status_check answer.
QString statusText(const ServiceAnswer& answer);

// The program's Base64: the content filled with one or two blanks to a
// multiple of three, encoded without "=" or line breaks; progress steps
// once every 10,000 groups, the first at position 10,000.
QString Base64encode(const QByteArray& content, const std::function<void()>& progress = {});
// The form the upload sends: "+" made "-" and "/" made "_".
QString urlSafe(QString base64);

}  // namespace kx::admin::webtransfer
