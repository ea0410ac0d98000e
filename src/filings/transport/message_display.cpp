#include "filings/transport/message_display.h"

#include "filings/transport/xml_document.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

// The path parts that say nothing to the reader, and the paths given a
// name of their own, in the order they are applied.
const std::vector<std::pair<QString, QString>>& pathRewrites() {
    static const std::vector<std::pair<QString, QString>> rewrites{
        {u"DeliveryData\\"_s, {}},
        {u"PaymentPeriod\\"_s, {}},
        {u"ContactPersons\\"_s, {}},
        {u"Payer\\"_s, {}},
        {u"PayerBasic\\"_s, {}},
        {u"Address\\"_s, {}},
        {u"PayerOther\\"_s, {}},
        {u"SubOrgs\\"_s, {}},
        {u"Reports\\Report\\"_s, {}},
        {u"IncomeEarner\\"_s, {}},
        {u"IncomeEarnerIds\\Id\\Code"_s, u"Henkilötunnus"_s},
        {u"IncomeEarnerOther\\IncomeEarnerTypes\\IncomeEarnerType"_s,
         u"Tulonsaajan lisätiedon tyyppi"_s},
        {u"IncomeEarnerBasic\\"_s, {}},
        {u"Employment\\"_s, {}},
        {u"EmploymentPeriods\\Period\\StartDate"_s, u"Työsuhteen alkupäivä"_s},
        {u"EmploymentPeriods\\Period\\EndDate"_s, u"Työsuhteen päättymispäivä"_s},
        {u"EmploymentEndings\\EmploymentEnding\\Type"_s, u"Type"_s},
        {u"EmploymentEndings\\EmploymentEnding\\Code"_s, u"Työsuhteen päättymisen syykoodi"_s},
        {u"Professions\\"_s, {}},
        {u"Profession\\Code"_s, u"Profession"_s},
        {u"PensionInsurance\\PensionActCode"_s, u"PensionInsurance"_s},
        {u"\\ExceptionCode"_s, {}},
        {u"Transactions\\Transaction\\TransactionBasic\\"_s, {}},
        {u"Transactions\\Transaction\\DailyAllowance\\"_s, {}},
        {u"Transactions\\Transaction\\OtherBenefit\\BenefitCode"_s, u"OtherBenefit\\BenefitCode"_s},
    };
    return rewrites;
}

const QString& skipText() {
    static const QString text =
        u"Source DeliveryDataType DeliveryId FaultyControl ProductionEnvironment "
        "DeliveryDataOwner\\Type DeliveryDataCreator\\Type DeliveryDataCreator\\Code "
        "DeliveryDataSender\\Type DeliveryDataSender\\Code "
        "ContactPerson\\Name ContactPerson\\Telephone ContactPerson\\ResponsibilityCode "
        "PayerIds\\Id\\Type PayerIds\\Id\\Code "
        "PensionActCode PensionProvIdCode "
        "ReportData\\ActionCode ReportData\\ReportId "
        "IncomeEarnerIds\\Id\\Type Profession\\Type "_s;
    return text;
}

enum class PathKind { Skip, TypeCode, Amount, Pension, PayerType, Plain };

// What a raw path comes to; the same paths recur in every report, so each
// is worked out once per layout.
struct PathMeaning {
    PathKind kind = PathKind::Plain;
    QString label;
};

struct Layout {
    const RegisterReference& reference;
    int grid;
    QList<DisplayRow>& rows;
    QHash<QString, PathMeaning> meanings;
    QString typeCode;
    QString path;  // the raw path of the current element, "\" between names

    QString labelOf(const QString& path) const {
        QStringList parts = path.split(u'\\');
        for (QString& part : parts) part = reference.label(part);
        return parts.join(u' ');
    }

    const PathMeaning& meaning(const QString& raw) {
        auto it = meanings.constFind(raw);
        if (it != meanings.cend()) return *it;
        QString path = raw;
        for (const auto& [from, to] : pathRewrites()) path.replace(from, to);
        if (grid == 1) {
            path.replace(u"ReportDate"_s, u"Raportin päiväys"_s);
            path.replace(u"PaymentMonth\\Month"_s, u"Kuukausi"_s);
            path.replace(u"PaymentMonth\\Year"_s, u"Vuosi"_s);
        }
        PathMeaning m;
        if (skipText().contains(path + u' '))
            m.kind = PathKind::Skip;
        else if (path == u"SummaryTransactionCode" || path == u"TransactionCode")
            m.kind = PathKind::TypeCode;
        else if (path == u"Amount") {
            m.kind = PathKind::Amount;
            m.label = labelOf(u"TransactionCode"_s);
        } else if (path == u"PensionInsurance") {
            m.kind = PathKind::Pension;
            m.label = labelOf(path);
        } else if (path == u"PayerTypes\\Code") {
            m.kind = PathKind::PayerType;
            m.label = labelOf(path);
        } else {
            m.label = labelOf(path);
        }
        return *meanings.insert(raw, m);
    }

    void text(const xmlNode* parent, const QString& value) {
        if (xmlLocalName(parent) == u"ActionCode") rows.append(DisplayRow{});
        const PathMeaning& m = meaning(path);
        switch (m.kind) {
            case PathKind::Skip:
                return;
            case PathKind::TypeCode:
                typeCode = value;
                if (value == u"101" && grid == 1) rows.append(DisplayRow{value + u" Ei palkkoja"_s, {}});
                return;
            case PathKind::Amount:
                rows.append({typeCode + u' ' + m.label, value});
                return;
            case PathKind::Pension:
                typeCode = value == u"1"   ? u"1 = TYEL"_s
                           : value == u"2" ? u"2 = MYEL"_s
                           : value == u"3" ? u"3 = YEL"_s
                                           : value;
                rows.append({m.label, typeCode});
                return;
            case PathKind::PayerType:
                typeCode = value == u"2"   ? u"2 = Kotitaloustyönantaja"_s
                           : value == u"3" ? u"3 = Tilapäinen työnantaja"_s
                                           : value;
                rows.append({m.label, typeCode});
                return;
            case PathKind::Plain:
                rows.append({m.label, value});
                return;
        }
    }

    void walk(const xmlNode* element) {
        for (const xmlNode* child = element->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                const QString value = QString::fromUtf8(reinterpret_cast<const char*>(child->content));
                if (!value.trimmed().isEmpty()) text(element, value);
            } else if (child->type == XML_ELEMENT_NODE) {
                const qsizetype before = path.size();
                if (!path.isEmpty()) path += u'\\';
                path += xmlQualifiedName(child);
                walk(child);
                path.truncate(before);
            }
        }
    }
};

}  // namespace

QList<DisplayRow> xmlParse(const QString& message, int grid, const RegisterReference& reference) {
    QList<DisplayRow> rows;
    const XmlDocPtr doc = parseXmlText(message);
    if (!doc) return rows;
    Layout layout{reference, grid, rows, {}, {}, {}};
    layout.walk(xmlDocGetRootElement(doc.get()));
    return rows;
}

void lisaaTulolajiselitteet(QList<DisplayRow>& rows, int grid, const RegisterReference& reference) {
    for (DisplayRow& row : rows) {
        if (!row.label.contains(u"Tulolajin koodi"_s)) continue;
        const QString code = row.label.left(3);
        if (grid == 0) {
            const auto it = reference.incomeTypes.constFind(code);
            if (it != reference.incomeTypes.cend()) row.label = code + u' ' + *it;
        } else if (code == u"101") {
            row.label = u"101 Ei palkkoja"_s;
        } else if (code == u"102") {
            row.label = u"102 Sairausvakuutusmaksu"_s;
        } else if (code == u"103") {
            row.label = u"103 Vähennykset sv-maksusta"_s;
        }
    }
}

std::pair<int, int> findFromTable(const QList<DisplayRow>& rows, const QString& text) {
    const QString wanted = text.toLower();
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < rows.size(); ++row) {
            const QString& cell = column == 0 ? rows[row].label : rows[row].value;
            if (cell.toLower().contains(wanted)) return {row, column};
        }
    return {0, 0};
}

QString prettyPrintXML(const QString& xml) {
    return QString(xml).replace(u"><"_s, u">\r\n<"_s);
}

}  // namespace kx::filings
