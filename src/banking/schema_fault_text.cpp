#include "banking/schema_fault_text.h"

#include <libxml/xmlerror.h>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::banking {

QString schemaFaultInFinnish(const platform::SchemaFault& fault, const QString& otherwise) {
    const QString& english = fault.message;
    const QString where = fault.element.isEmpty()
                              ? u"Rivi %1: "_s.arg(fault.line)
                              : u"Kenttä %1 (rivi %2): "_s.arg(fault.element).arg(fault.line);
    static const QRegularExpression lengths(u"length of '(\\d+)'.*length of '(\\d+)'"_s);
    // The refused value, so that the user finds what to mend.
    static const QRegularExpression value(u"[Tt]he value '([^']*)'|: '([^']*)' is not a valid"_s);
    const QRegularExpressionMatch m = lengths.match(english);
    QString why;
    switch (fault.code) {
        case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
            why = m.hasMatch() ? u"teksti on %1 merkkiä, enintään %2 sallitaan."_s.arg(
                                     m.captured(1), m.captured(2))
                               : u"teksti on liian pitkä."_s;
            break;
        case XML_SCHEMAV_CVC_MINLENGTH_VALID:
            why = m.hasMatch() ? u"teksti on %1 merkkiä, vähintään %2 vaaditaan."_s.arg(
                                     m.captured(1), m.captured(2))
                               : u"teksti on liian lyhyt tai puuttuu."_s;
            break;
        case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        case XML_SCHEMAV_CVC_PATTERN_VALID:
        case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1: {
            const QRegularExpressionMatch v = value.match(english);
            const QString refused = v.hasMatch() ? v.captured(1) + v.captured(2) : QString();
            why = v.hasMatch() ? u"arvo '%1' ei ole sallittu."_s.arg(refused)
                               : u"arvo ei ole sallittu."_s;
            break;
        }
        case XML_SCHEMAV_ELEMENT_CONTENT:
            why = u"kenttä puuttuu, on väärässä kohdassa tai sitä ei sallita."_s;
            break;
        default:
            why = otherwise;
            break;
    }
    return where + why;
}

}  // namespace kx::banking
