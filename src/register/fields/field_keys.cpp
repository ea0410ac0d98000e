#include "register/fields/field_keys.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/ui/prompt.h"
#include "register/fields/column_behaviours.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kx::reg {

namespace ui = platform::ui;

QDate carriedDate(int year, int month, int day) {
    // Months first, then days from the first of the month, so that both
    // carry into their neighbours.
    const int months = year * 12 + (month - 1);
    const int y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = months - y * 12 + 1;
    return QDate(y, m, 1).addDays(day - 1);
}

std::optional<QString> dateKeyText(int keyCode, int shift, const QString& typeCode,
                                   const QString& text, const QDate& today) {
    if (keyCode != keys::F5 && keyCode != keys::F6 && keyCode != keys::F7) return std::nullopt;
    if (typeCode.compare(u"P", Qt::CaseInsensitive) != 0) return std::nullopt;
    const QString format = core::GetShortDateFormat();
    if (keyCode == keys::F5) return today.toString(format);
    const QDate from = text.isEmpty() ? today : core::parseDateText(text);
    if (!from.isValid()) return std::nullopt;
    const int step = shift & (keys::ShiftMask | keys::ControlMask | keys::AltMask) ? -1 : 1;
    const QDate to = keyCode == keys::F6
                         ? carriedDate(from.year(), from.month(), from.day() + 7 * step)
                         : carriedDate(from.year(), from.month() + step, from.day());
    return to.toString(format);
}

bool askUnlock() {
    // Asked in the modal window and the English edition too: a key dropped
    // without a word looked like a window that ignores typing.
    const QString question =
        core::englishEdition()
            ? QStringLiteral("The data is locked. Do you want to remove the lock to make changes?\r\n\r\n"
                             "The lock is restored when you click the 'Lock/Release' button or "
                             "close the window.")
            : QStringLiteral("Tiedot on lukittu. Haluatko poistaa lukituksen muutosten tekemiseksi?\r\n\r\n"
                             "Lukitus palautuu ennalleen, kun klikkaat 'Lukitse/Vapauta' -painiketta tai "
                             "suljet tietojen käsittelyikkunan.");
    return ui::MsgBox(question, ui::style::YesNo + ui::style::Information) == ui::answer::Yes;
}

bool editingKeyAsksUnlock(int keyCode, const QString& typeCode) {
    if (typeCode.compare(u"M", Qt::CaseInsensitive) == 0) return false;
    return keyCode == keys::Backspace || keyCode == keys::Tab || keyCode == keys::Delete;
}

bool typedCharacterAsksUnlock(int character, const QString& typeCode) {
    return character > 30 && typeCode.compare(u"M", Qt::CaseInsensitive) != 0;
}

QString focusHint(bool relation1KeyField) {
    if (!relation1KeyField) return {};
    if (core::englishEdition())
        return core::TranslTextByVal(QStringLiteral("Pick from the list")) +
               QStringLiteral(" (Control-Enter)");
    return QStringLiteral("Haku luettelosta = Control-Enter");
}

QString pointerHint(const QString& column) {
    const ColumnBehaviour* behaviour = columnBehaviour(column, QString());
    return behaviour ? behaviour->hint : QString();
}

QString labelHint(const QString& caption) { return pointerHint(caption); }

bool isPhoneNumber(const QString& selection) {
    bool digit = false;
    for (QChar c : selection) {
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c != u'+' && c != u' ')
            return false;
    }
    return digit;
}

bool dialsFrom(const QString& column, const QString& dialNumberColumns, const QString& selection) {
    return !column.isEmpty() && dialNumberColumns.contains(column, Qt::CaseInsensitive) &&
           isPhoneNumber(selection);
}

bool dialNumber(const QString& number, const QString& dialProgram) {
    const QString compact = QString(number).remove(u' ');
    if (!dialProgram.trimmed().isEmpty()) return QProcess::startDetached(dialProgram.trimmed(), {compact});
    return QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + compact));
}

}  // namespace kx::reg
