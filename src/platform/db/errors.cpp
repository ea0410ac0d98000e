#include "platform/db/errors.h"

#include <array>

namespace kx::platform::db {

namespace {

struct Entry {
    DbMessage message;
    int number;
    const char* finnish;
    const char* english;
};

// The whole message table of the data layer. Names stand in apostrophes after
// a blank, as the engine's own descriptions had them, because the central
// error handler picks the quoted name out of the text.
constexpr std::array kTable{
    Entry{DbMessage::ObjectNotSet, daoerr::ObjectNotSet, "Objektimuuttujaa ei ole asetettu.",
          "Object variable not set."},
    Entry{DbMessage::ObjectClosed, daoerr::ObjectClosed, "Objekti ei ole enää käytettävissä.",
          "Object invalid or no longer set."},
    Entry{DbMessage::EngineError, daoerr::EngineError, "Tietokantavirhe: %1",
          "Database engine error: %1"},
    Entry{DbMessage::InvalidArgument, daoerr::InvalidArgument, "Virheellinen argumentti.",
          "Invalid argument."},
    Entry{DbMessage::TooManyTransactions, daoerr::TooManyTransactions,
          "Tapahtumaa ei voi aloittaa, koska sisäkkäisiä tapahtumia on jo liikaa.",
          "Could not start transaction; too many transactions already nested."},
    Entry{DbMessage::TableExists, daoerr::TableExists, "Taulu '%1' on jo olemassa.",
          "Table '%1' already exists."},
    Entry{DbMessage::ObjectNotFound, daoerr::ObjectNotFound,
          "Tietokannasta ei löydy kohdetta '%1'.", "Could not find the object '%1'."},
    Entry{DbMessage::UpdateWithoutEdit, daoerr::UpdateWithoutEdit,
          "Tallennus tai peruutus ilman lisäystä (AddNew) tai muokkausta (Edit).",
          "Update or CancelUpdate without AddNew or Edit."},
    Entry{DbMessage::NoCurrentRecord, daoerr::NoCurrentRecord, "Nykyistä tietuetta ei ole.",
          "No current record."},
    Entry{DbMessage::DuplicateKey, daoerr::DuplicateKey,
          "Muutosta ei voi tallentaa tauluun '%1', koska avaimessa tai yksilöivässä "
          "indeksissä olisi kaksi samaa arvoa.",
          "The changes to the table '%1' were not successful because they would create "
          "duplicate values in the index or primary key."},
    Entry{DbMessage::FileNotFound, daoerr::FileNotFound, "Tiedostoa '%1' ei löydy.",
          "Could not find file '%1'."},
    Entry{DbMessage::DiskFull, daoerr::DiskFull,
          "Levytila ei riitä tietokannan '%1' tallennukseen.",
          "Not enough space on disk for the database '%1'."},
    Entry{DbMessage::ReadOnlyDatabase, daoerr::ReadOnly,
          "Tietoa ei voi päivittää. Tietokanta '%1' on avattu vain lukua varten tai se on "
          "kirjoitussuojattu.",
          "Cannot update. The database '%1' is read-only."},
    Entry{DbMessage::ReadOnlyRecordset, daoerr::ReadOnly,
          "Tietoa ei voi päivittää. Tietuejoukko on vain lukua varten.",
          "Cannot update. Database or object is read-only."},
    Entry{DbMessage::NoTransaction, daoerr::NoTransaction,
          "Tapahtumaa yritettiin vahvistaa tai perua, vaikka sitä ei ole aloitettu.",
          "You tried to commit or roll back a transaction without first beginning a "
          "transaction."},
    Entry{DbMessage::DiskError, daoerr::DiskError, "Levy- tai verkkovirhe tiedostossa '%1'.",
          "Disk or network error on the file '%1'."},
    Entry{DbMessage::InvalidPath, daoerr::InvalidPath, "'%1' ei ole kelvollinen polku.",
          "'%1' is not a valid path."},
    Entry{DbMessage::FileInUse, daoerr::FileInUse,
          "Tiedostoa '%1' ei voi käyttää, koska se on jo käytössä.",
          "Could not use '%1'; file already in use."},
    Entry{DbMessage::DatabaseDamaged, daoerr::DatabaseDamaged,
          "Tietokantaa '%1' ei voi avata. Tiedosto voi olla vahingoittunut.",
          "Cannot open database '%1'. The file may be damaged."},
    Entry{DbMessage::CannotOpen, daoerr::CannotOpen,
          "Tiedostoa '%1' ei voi avata. Sinulla ei ehkä ole oikeutta käyttää tiedostoa.",
          "Cannot open the file '%1'. You may not have permission to use it."},
    Entry{DbMessage::NullInKey, daoerr::NullInKey, "Avainkenttä '%1' ei voi olla tyhjä (Null).",
          "Index or primary key field '%1' cannot contain a Null value."},
    Entry{DbMessage::TooFewParameters, daoerr::TooFewParameters,
          "Liian vähän parametreja. Odotettiin %1.", "Too few parameters. Expected %1."},
    Entry{DbMessage::UnknownColumnInSql, daoerr::TooFewParameters,
          "Liian vähän parametreja: nimeä '%1' ei löydy tietokannasta.",
          "Too few parameters: the name '%1' is not a field of the database."},
    Entry{DbMessage::CannotExecuteSelect, daoerr::CannotExecuteSelect,
          "Valintakyselyä ei voi suorittaa toimintokyselynä.", "Cannot execute a select query."},
    Entry{DbMessage::UnknownName, daoerr::UnknownName,
          "Nimeä '%1' ei tunnisteta kentäksi tai lausekkeeksi.",
          "The database engine does not recognize '%1' as a valid field name or expression."},
    Entry{DbMessage::SyntaxInQuery, daoerr::SyntaxInQuery, "Syntaksivirhe kyselyssä '%1'.",
          "Syntax error in query expression '%1'."},
    Entry{DbMessage::SyntaxInExpression, daoerr::SyntaxInExpression,
          "Syntaksivirhe hakuehdossa '%1'.", "Syntax error in expression '%1'."},
    Entry{DbMessage::TableNotFound, daoerr::TableNotFound,
          "Taulua tai kyselyä '%1' ei löydy tietokannasta.",
          "The database engine cannot find the input table or query '%1'."},
    Entry{DbMessage::AmbiguousField, daoerr::AmbiguousField,
          "Kenttä '%1' voi viitata useampaan kyselyn tauluun.",
          "The specified field '%1' could refer to more than one table listed in the FROM "
          "clause of your SQL statement."},
    Entry{DbMessage::UndefinedFunction, daoerr::UndefinedFunction,
          "Tuntematon funktio '%1' lausekkeessa.", "Undefined function '%1' in expression."},
    Entry{DbMessage::InvalidName, daoerr::InvalidName, "'%1' ei ole kelvollinen nimi.",
          "'%1' is not a valid name."},
    Entry{DbMessage::InvalidStatement, daoerr::InvalidStatement,
          "Virheellinen SQL-lause; odotettiin DELETE, INSERT, SELECT tai UPDATE.",
          "Invalid SQL statement; expected 'DELETE', 'INSERT', 'SELECT', or 'UPDATE'."},
    Entry{DbMessage::TextAfterStatement, daoerr::TextAfterStatement,
          "SQL-lauseen lopun jälkeen on merkkejä.", "Characters found after end of SQL statement."},
    Entry{DbMessage::InvalidBookmark, daoerr::InvalidBookmark, "Kirjanmerkki ei kelpaa.",
          "Not a valid bookmark."},
    Entry{DbMessage::FieldTooSmall, daoerr::FieldTooSmall,
          "Kenttä '%1' on liian pieni tallennettavalle tiedolle.",
          "The field '%1' is too small to accept the amount of data you attempted to add."},
    Entry{DbMessage::FieldNotUpdatable, daoerr::FieldNotUpdatable, "Kenttää '%1' ei voi päivittää.",
          "Field '%1' cannot be updated."},
    Entry{DbMessage::RecordDeleted, daoerr::RecordDeleted, "Tietue on poistettu.",
          "Record is deleted."},
    Entry{DbMessage::WriteConflict, daoerr::WriteConflict,
          "Toinen käyttäjä on muuttanut tietuetta sen jälkeen, kun se luettiin. Muutoksia ei "
          "tallennettu: tietue näytetään nyt tallennettuna, tee muutokset uudelleen.",
          "The record was changed by another user after it was read. Your changes were not "
          "saved: the record now shows as stored; make your changes again."},
    Entry{DbMessage::FieldDefinedTwice, daoerr::FieldDefinedTwice,
          "Kenttää '%1' ei voi määrittää kahdesti.", "Cannot define field '%1' more than once."},
    Entry{DbMessage::RelatedRecordRequired, daoerr::RelatedRecordRequired,
          "Tietuetta ei voi lisätä tai muuttaa, koska siihen liittyvää tietuetta ei ole.",
          "You cannot add or change a record because a related record is required."},
    Entry{DbMessage::DatabaseExists, daoerr::DatabaseExists, "Tietokanta '%1' on jo olemassa.",
          "Database '%1' already exists."},
    Entry{DbMessage::Locked, daoerr::Locked,
          "Tietoa ei voi päivittää, koska tietokanta '%1' on toisen käyttäjän lukitsema.",
          "Could not update; the database '%1' is currently locked by another user."},
    Entry{DbMessage::ItemNotFound, daoerr::ItemNotFound, "Kohdetta '%1' ei löydy.",
          "Item '%1' not found in this collection."},
    Entry{DbMessage::IndexExists, daoerr::IndexExists, "Indeksi '%1' on jo olemassa.",
          "Index '%1' already exists."},
    Entry{DbMessage::RequiredField, daoerr::RequiredField,
          "Kenttä '%1' on pakollinen, joten se ei voi olla tyhjä (Null).",
          "The field '%1' cannot contain a Null value because its Required property is set to "
          "True."},
    Entry{DbMessage::ValidationRule, daoerr::ValidationRule,
          "Tallennettava arvo ei täytä kentän ehtoa.",
          "One or more values are prohibited by the validation rule set for the table."},
    Entry{DbMessage::NotDatabase, daoerr::UnrecognizedFormat,
          "Tiedosto '%1' ei ole KX4700-tietokanta (tuntematon tietokannan muoto).",
          "Unrecognized database format '%1': the file is not a KX4700 database."},
    Entry{DbMessage::AccessDatabase, daoerr::UnrecognizedFormat,
          "Tiedosto '%1' on Microsoft Access -tietokanta, ei KX4700-tietokanta. Tiedot on "
          "siirrettävä KX4700-tietokantaan ennen käyttöä.",
          "The file '%1' is a Microsoft Access database, not a KX4700 database. Its data must "
          "be converted to a KX4700 database before use."},
    Entry{DbMessage::NumericOverflow, daoerr::NumericOverflow, "Luku on liian suuri kenttään '%1'.",
          "Numeric field overflow in the field '%1'."},
    Entry{DbMessage::OpenedExclusively, daoerr::OpenedExclusively,
          "Tietokanta '%1' on jo avattu yksinkäyttöön toisessa toiminnossa tai ohjelmassa.",
          "You attempted to open the database '%1' that is already opened exclusively by "
          "another task or program."},
    Entry{DbMessage::InUseByProgram, daoerr::OpenedExclusively,
          "Tietokanta '%1' on käytössä ohjelman muissa toiminnoissa. Sulje ne ja yritä uudelleen.",
          "The database '%1' is in use by other tasks of the program. Close them and try again."},
    Entry{DbMessage::ConversionError, daoerr::ConversionError,
          "Tietotyypin muunnosvirhe kentässä '%1'.",
          "Data type conversion error in the field '%1'."},
    Entry{DbMessage::TypeMismatch, daoerr::TypeMismatch, "Ehtolausekkeen tietotyypit eivät täsmää.",
          "Data type mismatch in criteria expression."},
    Entry{DbMessage::CompactFailed, daoerr::EngineError,
          "Tietokannan '%1' tiivistys ei onnistunut, ja alkuperäinen tiedosto on ennallaan. %2",
          "Compacting the database '%1' failed; the original file is unchanged. %2"},
    Entry{DbMessage::ScriptFailed, daoerr::EngineError, "%1, rivi %2: %3", "%1, line %2: %3"},
    Entry{DbMessage::InvalidConnectText, daoerr::ServerConnectionFailed,
          "Palvelintietokannan yhteysmerkkijono ei kelpaa: %1.",
          "The connection text of the server database is not valid: %1."},
    Entry{DbMessage::ServerConnectionFailed, daoerr::ServerConnectionFailed,
          "ODBC-yhteys tietolähteeseen '%1' epäonnistui. %2",
          "ODBC--connection to '%1' failed. %2"},
    Entry{DbMessage::ServerCallFailed, daoerr::ServerCallFailed, "ODBC-kutsu epäonnistui. %1",
          "ODBC--call failed. %1"},
};

const Entry& entryOf(DbMessage message) {
    for (const Entry& e : kTable)
        if (e.message == message) return e;
    return kTable[2];  // EngineError; every message is in the table (see the test)
}

}  // namespace

int dbErrorNumber(DbMessage message) { return entryOf(message).number; }

QString dbErrorText(DbMessage message, const QStringList& args, TextLanguage language) {
    const Entry& e = entryOf(message);
    QString text = QString::fromUtf8(language == TextLanguage::English ? e.english : e.finnish);
    // Filled in one pass, so that a "%2" inside a file name given as %1 stays as it is.
    QString out;
    out.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            int n = text[i + 1].digitValue();
            out += n >= 1 && n <= args.size() ? args[n - 1] : QString();
            ++i;
        } else {
            out += text[i];
        }
    }
    return out.trimmed();
}

Error dbError(DbMessage message, const QStringList& args) {
    return Error(dbErrorNumber(message), dbErrorText(message, args, textLanguage()));
}

void throwDbError(DbMessage message, const QStringList& args) { throw dbError(message, args); }

void throwDbError(DbMessage message, int number, const QStringList& args) {
    throw Error(number, dbErrorText(message, args, textLanguage()));
}

}  // namespace kx::platform::db
