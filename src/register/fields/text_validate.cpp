#include "register/fields/text_validate.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/hetu_ytunnus.h"
#include "core/iban.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/viite.h"
#include "platform/number_entry.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/type_codes.h"
#include "runtime/controls.h"

#include <QLineEdit>
#include <algorithm>

namespace kx::reg {

namespace ui = platform::ui;
using Outcome = FieldValidation::Outcome;

namespace {

QString withLocaleDecimals(QString text) { return text.replace(u'.', core::GetDecimalSeparator()); }

// The amount with up to four decimals and no trailing zeros: "12", "12.5".
QString generalForm(platform::Money amount) {
    QString text = amount.toText(4);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

FieldValidation refused(const QString& typed, const QString& title) {
    showNumberRefusal(title);
    return {Outcome::Refused, typed};
}

FieldValidation normalised(QString text) { return {Outcome::Normalised, std::move(text)}; }

// A number that is none is refused with the reason and the text as typed,
// the same message in every form and grid number cell: a letter among the
// digits ("4O0.00"), or a comma typed for decimals where the comma groups
// thousands ("11,5" in the English edition), which would be read as another
// number (115). The text stays for the user to correct.
FieldValidation refusedNumber(const QString& text, const QString& title) {
    const QString decimal = core::GetDecimalSeparator();
    const QString thousand = core::GetThousandSeparator();
    ui::MsgBox(platform::numberRefusal(title, text, decimal.isEmpty() ? QChar(u'.') : decimal[0],
                                       thousand.isEmpty() ? QChar(u' ') : thousand[0]),
               ui::style::Exclamation);
    return {Outcome::Refused, text};
}

FieldValidation wholeNumber(const QString& text, const QString& title) {
    // An emptied field shows 0; a text that is no number is refused rather
    // than silently written as 0.
    if (text.isEmpty()) return normalised(QStringLiteral("0"));
    const std::optional<platform::Money> amount = core::typedNumber(text, 0);
    if (!amount) return refusedNumber(text, title);
    return normalised(amount->toText(0));
}

FieldValidation amountOf(const QString& text, int decimals, const QString& title) {
    // A letter among the digits ("82O,00" for 820,00) is refused: read up to
    // the letter, the amount would be stored as another one without a word.
    // The number is read as a grid's number cell reads it, rounded once: read
    // to four decimals and then rounded again, 0,124951 stood as 0,13, and
    // the field took "+12", "10-" and "2.1,35" that a cell refuses.
    const int held = std::min(decimals, 4);
    const std::optional<platform::Money> amount =
        text.isEmpty() ? std::optional(platform::Money()) : core::typedNumber(text, held);
    if (!amount) return refusedNumber(text, title);
    // Amounts hold four decimals; the fifth and sixth are written as zeros.
    QString shown = amount->toText(held);
    if (decimals > held) shown += QString(decimals - held, u'0');
    return normalised(withLocaleDecimals(shown));
}

FieldValidation zeroPadded(const QString& text, int width, const QString& title) {
    if (text.isEmpty()) return normalised(QString(width, u'0'));
    bool ok = false;
    const platform::Money amount = core::TekstiRahaksi(text, &ok);
    const QString digits = generalForm(amount);
    // A code that does not fit is refused: cutting its leading digits would
    // store another code.
    if (!ok || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }) ||
        digits.size() > width)
        return refused(text, title);
    return normalised(digits.rightJustified(width, u'0'));
}

// A business ID, account, reference, identity code or date that fails its
// check is refused, not stored: the text stays as typed, with the focus, for
// the user to correct or to take back with Esc. Each check shows its own
// message, the same in every form that has a field of the type.
FieldValidation checkedReference(const QString& text, bool machineForm) {
    if (QString(text).remove(u' ').isEmpty() || core::ViiteOk(text))
        return normalised(machineForm ? core::electronicReference(text) : text);
    if (core::englishEdition())
        ui::MsgBox(QStringLiteral("Invalid bank reference"), ui::style::Exclamation,
                   QStringLiteral("Bank reference check"));
    else
        ui::MsgBox(QStringLiteral("Pankkiviite virheellinen"), ui::style::Exclamation,
                   QStringLiteral("Pankkiviitteen tarkistus"));
    return {Outcome::Refused, text};
}

FieldValidation checkedIdentityCode(const QString& text) {
    if (core::HetuOk(text)) return normalised(text);
    if (core::englishEdition())
        ui::MsgBox(QStringLiteral("Invalid personal identity code"), ui::style::Exclamation,
                   QStringLiteral("Personal identity code check"));
    else
        ui::MsgBox(QStringLiteral("Henkilötunnus virheellinen"), ui::style::Exclamation,
                   QStringLiteral("Henkilötunnuksen tarkistus"));
    return {Outcome::Refused, text};
}

// A customer or biller abroad has its own country's identifier in the field
// ("DE812345673"), kept as typed; everything else is a Finnish business ID
// and must be one.
FieldValidation checkedBusinessId(const QString& text) {
    // The check tells the user itself ("Y-tunnuksen tarkistus").
    if (core::businessIdFieldAccepts(text) || core::YtunnusOk(text)) return normalised(text);
    return {Outcome::Refused, text};
}

FieldValidation checkedAccount(const QString& text, bool machineForm) {
    // The check tells the user itself what is wrong with the account, except
    // for a domestic one with other characters than digits and dashes,
    // which it refuses without a word.
    const QString account = core::TarkistaPankkitili(text);
    if (account != core::kAccountError) return normalised(machineForm ? account : text);
    const QString compact = QString(text).remove(u' ');
    const bool toldAlready = core::looksLikeIban(compact) || compact.size() < 8 ||
                             std::all_of(compact.begin(), compact.end(),
                                         [](QChar c) { return c.isDigit() || c == u'-'; });
    if (!toldAlready)
        ui::MsgBox(core::bankAccountRefusal(compact), ui::style::Exclamation,
                   core::bankAccountCheckTitle());
    return {Outcome::Refused, text};
}

}  // namespace

void showNumberRefusal(const QString& title) {
    QString caption = title;
    caption.remove(u'&');
    if (core::englishEdition())
        ui::MsgBox(
            core::TranslTextByVal(QStringLiteral("Error")) + QStringLiteral(" (") + caption + u')',
            ui::style::Exclamation);
    else
        ui::MsgBox(QStringLiteral("Numerotieto '") + caption + QStringLiteral("' on virheellinen."),
                   ui::style::Exclamation);
}

bool refusedUnlessDigits(const QString& text, const QString& title) {
    const QString t = text.trimmed();
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    showNumberRefusal(title);
    return true;
}

FieldValidation validateFieldText(const QString& tag, const QString& text,
                                  const QString& comparison, const QString& title) {
    const QString trimmed = core::SiistiTeksti(text);
    if (trimmed.compare(comparison, Qt::CaseInsensitive) == 0) return {Outcome::Unchanged, trimmed};
    if (isUpdatableKeyTag(tag)) return {Outcome::KeyField, trimmed};

    const TypeCode& code = typeCodeOfTag(tag);
    // A required field left empty stays empty, for the required-field check
    // to ask about; normalised, it would pass as 0.
    if (trimmed.isEmpty() && tag.contains(QStringLiteral("pakollinen")))
        return {Outcome::Unchanged, trimmed};
    switch (code.normaliser) {
        case Normaliser::None:
            return {Outcome::Unchanged, trimmed};
        case Normaliser::WholeNumber:
            return wholeNumber(trimmed, title);
        case Normaliser::Amount:
            return amountOf(trimmed, code.digits, title);
        case Normaliser::ZeroPadded:
            return zeroPadded(trimmed, code.digits, title);
        case Normaliser::Date: {
            // A date that is none is refused as it was typed: emptied, the box
            // would let the focus move on and the corrected date land in the
            // next field.
            QString typed = trimmed;
            int error = 0;
            const QString date = core::PaivaysArvo(typed, error);
            if (error != 0) return {Outcome::Refused, trimmed};
            return normalised(date);
        }
        case Normaliser::Account:
            return checkedAccount(trimmed, true);
        case Normaliser::AccountChecked:
            return checkedAccount(trimmed, false);
        case Normaliser::Reference:
            return checkedReference(trimmed, true);
        case Normaliser::ReferenceChecked:
            // An invoice's reference is made from its number, but one typed
            // over it goes to the bank as it stands: a wrong check digit
            // would leave the payment without its invoice.
            return checkedReference(trimmed, false);
        case Normaliser::IdentityCode:
            return checkedIdentityCode(trimmed);
        case Normaliser::BusinessId:
            return checkedBusinessId(trimmed);
        case Normaliser::MonthYear:
            if (!core::parseDateText(trimmed).isValid()) return {Outcome::Unchanged, trimmed};
            return normalised(core::KuukausiVuosi(trimmed));
        case Normaliser::YesMark:
            return normalised(trimmed.toUpper() == u"X" ? QStringLiteral("X") : QString());
    }
    return {Outcome::Unchanged, trimmed};
}

bool refusedOnWrite(const QLineEdit* box, const QString& storedText, const QString& title,
                    const ColumnBehaviour* column) {
    const QString tag = runtime::tagOf(box);
    const QString trimmed = core::SiistiTeksti(box->text());
    if (trimmed.compare(storedText, Qt::CaseInsensitive) == 0) return false;
    if (!isUpdatableKeyTag(tag) && typeCodeOfTag(tag).normaliser != Normaliser::Date &&
        validateFieldText(tag, trimmed, storedText, title).outcome == Outcome::Refused)
        return true;
    return column && column->refuses && column->refuses(trimmed);
}

bool refuseKeyChange(const QString& key, const KeyFieldCheck& check) {
    if (check.taken && check.taken(key)) {
        if (core::englishEdition())
            core::TranslMsgBox(QStringLiteral("Cannot save data."), ui::style::Information);
        else
            ui::MsgBox(QStringLiteral("Tietoa '") + key +
                           QStringLiteral("' ei voi tallentaa.\n\nVirheen mahdolliset syyt:\n"
                                          "-toinen tieto voi olla tallennettuna samalla koodilla\n"
                                          "-koodiin voi liittyä muita tietoja\n\n"
                                          "Voit peruuttaa muutoksen painamalla Esc -näppäintä ko. "
                                          "tietokentässä"),
                       ui::style::Information, QStringLiteral("Avaintiedon tarkistus"));
        return true;
    }
    if (!check.hasRows || check.storedIsNull) return false;
    if (key.compare(check.storedKey, Qt::CaseInsensitive) == 0) return false;
    int answer = 0;
    if (core::englishEdition())
        answer = core::TranslMsgBox(
            QStringLiteral("Identifier change: ") + check.storedKey + QStringLiteral(" - ") + key +
                QStringLiteral("\n\nContinue?"),
            ui::style::YesNo + ui::style::Information, QStringLiteral("Identifier change"));
    else
        answer = ui::MsgBox(QStringLiteral("Avaintiedon vaihto: ") + check.storedKey +
                                QStringLiteral(" -> ") + key + QStringLiteral("\n\nJatketaanko?"),
                            ui::style::YesNo + ui::style::Information,
                            QStringLiteral("Avaintiedon vaihto"));
    return answer != ui::answer::Yes;
}

bool showsBankAccount(const QObject* box) {
    return typeCodeOfTag(runtime::tagOf(box)).normaliser == Normaliser::AccountChecked;
}

void TextValidate(QLineEdit* box, short& cancel, const QString& comparison, const QString& title,
                  const KeyFieldCheck* keyCheck) {
    const FieldValidation result =
        validateFieldText(runtime::tagOf(box), box->text(), comparison, title);
    if (box->text() != result.text) {
        const bool modified = box->isModified();
        box->setText(result.text);
        box->setModified(modified);
    }
    if (result.outcome == Outcome::Refused) cancel = -1;
    if (result.outcome == Outcome::KeyField && keyCheck)
        cancel = refuseKeyChange(result.text, *keyCheck) ? -1 : 0;
}

}  // namespace kx::reg
