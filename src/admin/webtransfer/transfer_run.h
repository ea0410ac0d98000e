#pragma once

// The transfer run: the opening checks that both the send and the state
// check go through, the account requests, the send run (structure update
// and chart checks of every marked database, then its script, zip and
// upload) and the state check of every listed database. It works on what
// the window hands it, asks through the prompt service and writes its log
// through the window's log callback.

#include "admin/webtransfer/service_client.h"
#include "admin/webtransfer/transfer_grid.h"

#include <functional>

namespace kx::admin::webtransfer {

// The services the run calls for each database; the program's by default.
struct TransferServices {
    std::function<bool(QString& file)> updateStructure;               // PaivitaTietokanta
    std::function<bool(const QString& file)> groupOrder;              // TarkistaTiliryhmienJarjestys
    std::function<bool(const QString& file, bool fix)> correctChart;  // TilikartanTarkistus
    std::function<bool(const QString& file, bool fix)> orphans;       // TarkistaOrpotilit
    std::function<bool(QString& path)> writeScript;                   // MuodostaSqlSkripti
    std::function<bool(const QString& path)> zip;                     // PakkaaTiedosto
};
TransferServices programServices();

// The window as the run sees it.
struct TransferWindow {
    Grid grid;
    QString kind;
    QString workFolder;  // with its final "/"; the current folder
    QString settingsFile;
    QString email;
    QString password;
    QString companyId;  // txtCompanyID
    bool testCompany = false;
    bool savePassword = true;
    QString pagePath;
    QString sendTag;    // "ok" after a completed check
    QString cancelTag;  // "1" after "Keskeytä"
    std::vector<WebCompany> webCompanies;

    std::function<void(const QString&)> log;
    std::function<void()> progress;
    std::function<void(bool)> lock;
    std::function<void()> gridChanged;  // the rows or the companies were written
    std::function<void(const QString&)> clipboard;
};

QString timeStamp();  // now as "dd.mm.yyyy hh.mm.ss"

// A new account's e-mail address typed again before its first upload (the
// service mails the password there); a different one is told and refused.
bool newAccountEmailConfirmed(const QString& email);

// getCompanyId: txtCompanyID from a "200"; the code and message otherwise.
QString haeCompanyId(TransferWindow& w);
bool tarkista_konversio_oikeus(TransferWindow& w);
void HaeNettiYhtiot(TransferWindow& w);
// One state answer into the row (1 and up) and the log.
void NaytaTilanne(TransferWindow& w, int row, const ServiceAnswer& answer);

// mode "Lähetä" sends the marked databases; "Tarkista" checks the states.
void Laheta(TransferWindow& w, const QString& mode, const TransferServices& services);

}  // namespace kx::admin::webtransfer
