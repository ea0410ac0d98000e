#include "register/definitions/definition_reader.h"

#include "core/settings_texts.h"
#include "core/text.h"
#include "register/definitions/definition_text.h"
#include "register/definitions/reader_parts.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_layout.h"
#include "register/fields/field_wiring.h"

namespace kx::reg {

using namespace detail;

namespace {

bool readHeader(const QString& text, const QString& form, const DefinitionContext& context,
                DefinitionModel& model) {
    model.recordSource = context.callerRecordSource;
    if (!form.isEmpty()) {
        const QString caption = definitionKey(form, QStringLiteral("Caption"));
        model.caption = context.edition.compare(u"UK", Qt::CaseInsensitive) == 0
                            ? translated(caption, context)
                            : caption;
        model.recordSource = definitionKey(form, QStringLiteral("RecordSource"));
        const QString orderBy = definitionKey(form, QStringLiteral("OrderBy"));
        if (!orderBy.isEmpty()) {
            const QStringList parts = orderBy.split(u',');
            // An expression without its caption cannot be offered.
            if (parts.size() % 2 != 0) {
                definitionError(model, context, QStringLiteral("OrderBy=") + orderBy);
                return false;
            }
            for (int i = 1; i < parts.size(); i += 2) model.sortCaptions << parts[i].trimmed();
            const int k = context.pickSortOrder ? context.pickSortOrder(model.sortCaptions) : -1;
            if (k > 0 && 2 * k - 2 < parts.size())
                model.recordSource += QStringLiteral(" ORDER BY ") + parts[2 * k - 2].trimmed();
        }
        model.maxRecordCount =
            definitionNumber(definitionKey(form, QStringLiteral("MaxRecordCount")));
        model.noAdd = definitionKey(form, QStringLiteral("NoAdd"));
        model.noDelete = definitionKey(form, QStringLiteral("NoDelete"));
        model.noList = definitionKey(form, QStringLiteral("NoList"));
        model.noFind = definitionKey(form, QStringLiteral("NoFind"));
        model.keyField = definitionNumber(definitionKey(form, QStringLiteral("KeyField")));
        model.updatableKeyField =
            definitionNumber(definitionKey(form, QStringLiteral("UpdatableKeyField")));
        model.gridZeroVisibleCol =
            definitionNumber(definitionKey(form, QStringLiteral("GridZeroVisibleCol")));
        model.modelRecordSource = definitionKey(form, QStringLiteral("ModelRecordSource"));
        model.modelGridTable = definitionKey(form, QStringLiteral("ModelGridTable"));
        model.command3ToolTip = definitionKey(form, QStringLiteral("Command3ToolTip"));
        model.command4ToolTip = definitionKey(form, QStringLiteral("Command4ToolTip"));
    }

    model.checkDelete = core::HaeOsio(QStringLiteral("[Check Delete]"), text);
    const QString report = core::HaeOsio(QStringLiteral("[Report]"), text);
    model.reportName = definitionKey(report, QStringLiteral("Report"));
    model.reportSelect = definitionKey(report, QStringLiteral("Select"));
    model.reportFlag1 = model.reportFlag2 =
        model.reportName.isEmpty() ? QStringLiteral("-1") : QString();
    model.emailVisible =
        definitionKey(report, QStringLiteral("EMailSend")).compare(u"TRUE", Qt::CaseInsensitive) ==
        0;

    model.buttons = {{QStringLiteral("Command1")},
                     {QStringLiteral("Command2")},
                     {QStringLiteral("Command5")},
                     {QStringLiteral("Command6")}};
    const QString mainRelations = core::HaeOsio(QStringLiteral("[Main Relations]"), text);
    for (int r = 0; r < 2; ++r) {
        const QString n = QString::number(r + 1);
        const QString source = definitionKey(form, QStringLiteral("Relation RecordSource ") + n);
        if (source.isEmpty()) continue;
        // A comma in the source would shift every piece of the descriptors.
        if (source.contains(u',')) {
            definitionError(model, context,
                            QStringLiteral("Relation RecordSource ") + n + u'=' + source);
            return false;
        }
        (r == 0 ? model.relationSource1 : model.relationSource2) = source;
        RelationDef& relation = model.relations[r];
        relation.source = source;
        const QString value = definitionKey(mainRelations, QStringLiteral("Relation ") + n);
        relation.inUse = r == 0 ? !value.isEmpty()
                                : (context.deliverySetting == 1 || context.deliverySetting == 10 ||
                                   context.deliverySetting == 11);
        if (!value.isEmpty()) relation.keyColumn = value.section(u',', 0, 0).trimmed().toUpper();
        if (!relation.inUse) continue;
        relation.descriptor = (source + u',' + value).toUpper();
        relation.searchDescriptor =
            (source + u',' + definitionKey(mainRelations, QStringLiteral("RelationSearch ") + n))
                .toUpper();
        const QString pick = QStringLiteral("Command") + QString::number(r == 0 ? 1 : 5);
        const QString add = QStringLiteral("Command") + QString::number(r == 0 ? 2 : 6);
        ButtonDef& first = model.buttons[r * 2];
        ButtonDef& second = model.buttons[r * 2 + 1];
        first.toolTip = definitionKey(mainRelations, pick + QStringLiteral("ToolTip"));
        second.toolTip = definitionKey(mainRelations, add + QStringLiteral("ToolTip"));
        first.picture = 5;
        second.picture = 6;
        first.visible = second.visible = true;
    }
    return true;
}

QString columnSection(const QString& text, const DefinitionContext& context) {
    QString section = variantSection(QStringLiteral("[Main Table Columns]"), text, context);
    if (context.definitionName.toUpper() == u"ASIAKK.FLD" && context.deliverySetting == 2)
        section = core::HaeOsio(QStringLiteral("[Main Table Columns2]"), text);
    if (section.isEmpty()) section = text;
    return section;
}

bool readColumns(const QString& text, const DefinitionContext& context, DefinitionModel& model) {
    const QString section = columnSection(text, context);
    if (section.isEmpty()) {
        model.message = noColumnsMessage(context.edition);
        return false;
    }
    FieldLayout layout(context, model);
    // A column's behaviour may leave its field out of this kind's form: it
    // must be known before the first window of the program is laid out, not
    // only once a window has been wired.
    ensureColumnBehaviours();
    QVector<ColumnLine> columns;
    for (const QString& line : sectionLines(section)) {
        if (line.startsWith(u'[')) continue;
        const QStringList parts = commaParts(core::SiistiTeksti(line));
        if (parts.size() < 5) {
            model.message = definitionErrorMessage(context.path, context.edition);
            return false;
        }
        ColumnLine column;
        column.column = boundName(parts[0], context);
        column.caption = translated(parts[1], context);
        const qsizetype slash = parts[2].indexOf(u'/');
        column.width = definitionNumber(parts[2]);
        column.maxLength = slash < 0 ? column.width : definitionNumber(parts[2].mid(slash + 1));
        column.typeCode = parts[3];
        column.page = parts[4].isEmpty() ? QChar() : parts[4][0];
        if (const ColumnBehaviour* b = columnBehaviour(column.column, context.definitionName);
            b && b->offered && !b->offered(context.programKind))
            continue;
        columns << column;
    }
    layout.measureCaptions(columns);
    for (const ColumnLine& column : columns) layout.add(column);
    model.lowestRow = layout.lowestRow();
    model.fieldCount = layout.lastTextIndex();
    return true;
}

}  // namespace

QString DefinitionModel::phpFieldList() const {
    QString out;
    for (const QString& c : fieldList) out += c + u',';
    return out;
}

const FieldDef* DefinitionModel::field(FieldKind kind, int element) const {
    for (const FieldDef& f : fields)
        if (f.kind == kind && f.element == element) return &f;
    return nullptr;
}

const FieldDef* DefinitionModel::fieldByColumn(const QString& column) const {
    for (const FieldDef& f : fields)
        if (f.kind == FieldKind::Text && f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

DefinitionModel readDefinition(const QString& definitionText, const DefinitionContext& context) {
    DefinitionModel model;
    model.vatMode = context.vatMode;
    const QString text = core::SiistiTeksti(definitionText);
    const QString form = core::HaeOsio(QStringLiteral("[Form]"), text);
    if (!readHeader(text, form, context, model)) return model;
    if (!readColumns(text, context, model)) return model;
    if (!readCalculatedFields(text, context, model)) return model;
    if (!form.isEmpty() && !readRowGrid(form, text, context, model)) return model;
    if (!readGridFormulas(text, context, model)) return model;
    if (!readGridSums(text, context, model)) return model;
    readListGrid(text, context, model);
    finishTextFields(model);
    return model;
}

DefinitionModel LueLomakemaarittely(DefinitionContext context) {
    context.path = definitionPath(context.definitionName);
    const std::optional<QString> text = loadDefinitionText(context.path, context.programKind);
    if (!text) {
        DefinitionModel model;
        model.vatMode = context.vatMode;
        model.message = missingFileMessage(context.path, context.edition);
        return model;
    }
    return readDefinition(*text, context);
}

}  // namespace kx::reg
