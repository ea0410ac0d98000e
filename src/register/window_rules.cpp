#include "register/window_rules.h"

#include "core/context.h"
#include "core/field_validation.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

const QVector<ToolbarButton>& toolbarButtons() {
    static const QVector<ToolbarButton> buttons = {
        {u"uusi"_s, u"Lisää uusi"_s},
        {},
        {u"poista"_s, u"Poista"_s},
        {},
        {u"lista"_s, u"Näytä luettelo/Näytä yksi  -  F9"_s},
        {u"etsi"_s, u"Etsi Ctrl-F (Seuraava F3 Edellinen Shift-F3)"_s},
        {},
        {u"tulosta"_s, u"Tulosta"_s},
        {u"esikatsele"_s, u"Esikatsele"_s},
        {u"email"_s, u"Lähetä sähköpostina"_s},
        {},
        {u"laske"_s, u"Laske"_s},
        {u"tallenna"_s, u"Tallenna"_s},
        {u"lukitse"_s, u"Lukitse/Vapauta"_s},
        {},
        {u"ensimmainen"_s, u"Näytä ensimmäinen"_s},
        {u"edellinen"_s, u"Näytä edellinen - Ctrl+PageUp"_s},
        {u"seuraava"_s, u"Näytä seuraava - Ctrl+PageDown"_s},
        {u"viimeinen"_s, u"Näytä viimeinen"_s},
        {},
        {u"poistarivi"_s, u"Poista rivi (Alt-Delete)"_s},
        {u"lisaarivi"_s, u"Lisää rivi (Alt-Insert)"_s},
        {},
        {u"lajittele"_s, u"Muuta selausjärjestystä/lajittele"_s},
        {u"paivita"_s, u"Päivitä tiedot muilta näytöiltä"_s},
        {},
        {u"undo"_s, QString()},
        {u"refresh"_s, QString()},
        {},
        {u"replace"_s, QString()},
        {u"help"_s, QString()},
    };
    return buttons;
}

QString englishToolTip(const QString& key, bool invoicingKind) {
    const QString k = key.toLower();
    if (k == u"uusi") return u"Add new"_s;
    if (k == u"poista") return u"Delete"_s;
    if (k == u"etsi") return u"Find (Ctrl-F) Next (F3) Previous (Shift-F3)"_s;
    if (k == u"tulosta") return u"Print"_s;
    if (k == u"esikatsele") return u"Preview"_s;
    if (k == u"email") return u"Send by e-mail"_s;
    if (k == u"laske") return u"Calculate"_s;
    if (k == u"tallenna") return u"Save"_s;
    if (k == u"lukitse") return u"Lock / Unlock"_s;
    if (k == u"ensimmainen") return u"First"_s;
    if (k == u"edellinen") return u"Previous (Ctrl-PageUp)"_s;
    if (k == u"seuraava") return u"Next (Ctrl-PageDown)"_s;
    if (k == u"viimeinen") return u"Last"_s;
    if (k == u"poistarivi") return u"Delete row (Alt-Delete)"_s;
    if (k == u"lisaarivi") return u"Add row (Alt-Insert)"_s;
    if (k == u"lajittele") return u"Sort"_s;
    if (k == u"paivita" && invoicingKind) return u"Enter payment of this invoice"_s;
    return QString();
}

QString buttonCaption(const QString& key, bool english) {
    const QString k = key.toLower();
    if (k == u"help") return english ? u"Help"_s : u"Ohje"_s;
    if (k == u"undo") return english ? u"Undo"_s : u"Kumoa"_s;
    if (k == u"refresh") return english ? u"Refresh"_s : u"Päivitä näyttö"_s;
    if (k == u"replace") return english ? u"Replace"_s : u"Korvaa"_s;
    if (k == u"lista") return english ? u"Show list / show one (F9)"_s : u"Näytä luettelo/Näytä yksi  -  F9"_s;
    return QString();
}

QString toolbarButtonMask(MaskValues v) {
    QString* six[] = {&v.noAdd, &v.noDelete, &v.noList, &v.noFind, &v.report1, &v.report2};
    const QString defaults[] = {v.twin ? u"1"_s : u"2"_s, u"1"_s, u"2"_s, u"2"_s, u"2"_s, u"2"_s};
    for (int i = 0; i < 6; ++i) {
        if (*six[i] == u"-1") *six[i] = u"0"_s;
        if (six[i]->isEmpty()) *six[i] = defaults[i];
    }
    if (v.maxRecordCount == 1) return QString(16, u'0');
    return v.noAdd + v.noDelete + v.noList + v.noFind + v.report1 + v.report2 + u"2222222221"_s;
}

int maskPosition(const QString& key) {
    int n = 0;
    const auto& buttons = toolbarButtons();
    for (int pos = 0; pos < 19; ++pos) {
        const ToolbarButton& b = buttons[pos];
        if (b.separator() || b.key == u"lukitse") continue;
        ++n;
        if (b.key.compare(key, Qt::CaseInsensitive) == 0) return n;
    }
    return 0;
}

ButtonState maskEffect(QChar mask, bool locked, bool initialising) {
    if (mask == u'1') return locked ? ButtonState::Disabled : ButtonState::Enabled;
    if (mask == u'0') return initialising ? ButtonState::Disabled : ButtonState::Unchanged;
    return ButtonState::Unchanged;
}

ButtonState buttonEffect(const QString& mask, const QString& key, bool locked, bool initialising) {
    if (key.compare(u"paivita"_s, Qt::CaseInsensitive) == 0)
        return locked ? ButtonState::Disabled : ButtonState::Enabled;
    const int n = maskPosition(key);
    if (n == 0 || n > mask.size()) return ButtonState::Unchanged;
    return maskEffect(mask[n - 1], locked, initialising);
}

FieldCheckResult checkField(const FieldCheckInput& in) {
    const int t = in.columnType;
    if (t >= 3 && t <= 7) {
        if (in.text.isEmpty())
            return in.twin ? FieldCheckResult{FieldCheck::SetNull, {}}
                           : FieldCheckResult{FieldCheck::SetText, u"0"_s};
        if (!core::isEntryNumber(in.text)) return {FieldCheck::BadNumber, in.text};
        return {FieldCheck::Keep, in.text};
    }
    if (t == 8) {
        if (in.text.isEmpty()) {
            if (in.twin || (in.changed && !in.storedIsNull)) return {FieldCheck::SetNull, {}};
            return {FieldCheck::Keep, {}};
        }
        if (!in.typeCode.startsWith(u'X', Qt::CaseInsensitive) && !core::isEntryDate(in.text))
            return {FieldCheck::BadDate, in.text};
        return {FieldCheck::Keep, in.text};
    }
    if (t == 10 && in.columnSize > 0 && in.text.size() > in.columnSize)
        return {FieldCheck::TooLong, in.text};
    return {FieldCheck::Keep, in.text};
}

QString fieldCheckMessage(FieldCheck check, const QString& caption, bool english, int size) {
    switch (check) {
        case FieldCheck::BadNumber:
            return english ? u"Error ("_s + caption + u')'
                           : u"Numerotieto '"_s + caption + u"' on virheellinen."_s;
        case FieldCheck::BadDate:
            return english ? u"Date error ("_s + caption + u')'
                           : u"Päivämäärä '"_s + caption + u"' on virheellinen."_s;
        case FieldCheck::TooLong:
            return english ? u"Text too long ("_s + caption + u", "_s + QString::number(size) +
                                 u')'
                           : u"Tekstitieto '"_s + caption + u"' on liian pitkä (enintään "_s +
                                 QString::number(size) + u" merkkiä)."_s;
        default:
            return QString();
    }
}

CloseDecision closeDecision(const CloseState& s, const std::function<int()>& ask) {
    CloseDecision d;
    d.emptiedDate = s.emptiedDate;
    if (s.loadFailed) return d;
    if (s.twin && s.closingTag) return d;
    if (s.checkFailed) {
        const bool yes = ask() == platform::ui::answer::Yes;
        if (!yes) d.cancel = true;
        if (s.twin && !yes) return d;
    }
    if (s.twin && s.emptiedDate > 0) {
        d.markSecondField = true;
        d.emptiedDate = -1;
        d.cancel = true;
        return d;
    }
    if (s.gridEditing) {
        d.endGridEdit = true;
        d.cancel = true;
        return d;
    }
    if (!s.twin) return d;
    // A twin whose record failed its check and that the user closes without
    // saving is hidden as it is; otherwise it saves first.
    if (s.checkFailed) d.hideUnsaved = true;
    else d.saveAndHide = true;
    d.cancel = true;
    return d;
}

QString closeQuestion(bool english) {
    return english ? u"Close without saving data?"_s : u"Suljetaanko tallentamatta tietoja."_s;
}

bool askCloseWithoutSaving(const QString& title) {
    namespace style = platform::ui::style;
    const int buttons = style::YesNo | style::Exclamation | style::DefaultButton2;
    const int answer = !core::englishEdition()
                           ? platform::ui::MsgBox(closeQuestion(false), buttons, title)
                       : title.isEmpty() ? core::TranslMsgBox(closeQuestion(true), buttons)
                                         : core::TranslMsgBox(closeQuestion(true), buttons, title);
    return answer == platform::ui::answer::Yes;
}

QString formSection(const QString& definitionName) {
    const qsizetype dot = definitionName.indexOf(u'.');
    return u'[' + (dot < 0 ? definitionName : definitionName.left(dot)) + u']';
}

QString listSection(const QString& definitionName) {
    return u"[G"_s + formSection(definitionName).mid(1);
}

bool lockedSetting(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == u"1" || v == u"-1" || v == u"true";
}

}  // namespace kx::reg
