#include "dispatch/permissions.h"

#include "core/context.h"
#include "platform/ui/prompt.h"
#include "shell/shell_context.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;

enum class Who {
    SubUser,                   // refused to a sub-user of the remote service
    RemoteWithoutUpdateRight,  // refused in remote-service mode unless updates are allowed
    AllButRemoteMainUser,      // only the main user of the remote service may
    AnyRemoteUser,             // refused in remote-service mode
};

struct Rule {
    Command command;
    Who who;
    Refusal refusal;
};

// The maintenance commands work on the whole database file (or its folder):
// a sub-user shares the company with the main user, who alone may run them.
const Refusal& mainUserOnly() {
    static const Refusal r{
        u"Tätä toimintaa voi käyttää etäkäytössä vain pääkäyttäjän oikeuksilla."_s,
        style::Exclamation,
        {}};
    return r;
}

const QList<Rule>& rules() {
    static const QList<Rule> table = {
        {Command::Konversio,
         Who::SubUser,
         {u"Vain yrityksen pääkäyttäjä voi tehdä tietojen siirron nettipalveluun."_s,
          style::Information, u"Tietojen siirto"_s}},
        {Command::CheckUpdate,
         Who::RemoteWithoutUpdateRight,
         {u"Tämä toiminta ei ole käytettävissä, kun ohjelmaa käytetään etäyhteydellä."_s,
          style::Information,
          {}}},
        {Command::UserControl,
         Who::AllButRemoteMainUser,
         {u"Tätä toimintaa käytetään käyttöoikeuksien ylläpitoon moniyritysversiossa, kun "
          "ohjelmaa käytetään etäyhteydellä."_s,
          style::Exclamation,
          {}}},
        {Command::EmailSettings,
         Who::AnyRemoteUser,
         {u"Etäkäytössä sähköpostiasetukset on määritelty automaattisesti."_s,
          style::Information,
          {}}},
        {Command::Backup,
         Who::SubUser,
         {u"Tietojen varmistuskopiointi. Toiminta ei ole käytettävissä etäyhteydellä "
          "alikäyttäjäoikeuksilla."_s,
          style::Information,
          {}}},
        {Command::CompanyAdmin, Who::SubUser, mainUserOnly()},
        {Command::DbRepair, Who::SubUser, mainUserOnly()},
        {Command::SqlKonversio, Who::SubUser, mainUserOnly()},
        {Command::SqlHallinta, Who::SubUser, mainUserOnly()},
        {Command::SqlSkripti, Who::SubUser, mainUserOnly()},
        {Command::Compact, Who::SubUser, mainUserOnly()},
        {Command::DatabaseUpdate, Who::SubUser, mainUserOnly()},
        {Command::FilesCheck, Who::SubUser, mainUserOnly()},
        {Command::DatabaseServices, Who::SubUser, mainUserOnly()},
    };
    return table;
}

bool refused(Who who, const RemoteUser& user) {
    switch (who) {
        case Who::SubUser:
            return user.subUser();
        case Who::RemoteWithoutUpdateRight:
            return user.etaPalvelu && !user.paivitysEtayhteydella;
        case Who::AllButRemoteMainUser:
            return !(user.etaPalvelu && !user.palveluKayttaja);
        case Who::AnyRemoteUser:
            return user.etaPalvelu;
    }
    return false;
}

}  // namespace

RemoteUser RemoteUser::current() {
    return RemoteUser{core::EtaPalvelu, shell::PalveluKayttaja, shell::PaivitysEtayhteydella};
}

std::optional<Refusal> refusalFor(Command command, const RemoteUser& user) {
    for (const Rule& rule : rules())
        if (rule.command == command && refused(rule.who, user)) return rule.refusal;
    return std::nullopt;
}

bool refuseForCurrentUser(Command command) {
    const std::optional<Refusal> refusal = refusalFor(command, RemoteUser::current());
    if (!refusal) return false;
    platform::ui::MsgBox(refusal->message, refusal->style, refusal->title);
    return true;
}

}  // namespace kx::dispatch
