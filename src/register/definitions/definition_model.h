#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace kx::reg {

// What a form definition lays down for a register window, read without any
// widget: the reader fills it, the builder makes the controls from it.
// Positions and sizes are twips; the field positions are relative to the
// field panel Frame1.

// What the reader needs to know about where it runs.
struct DefinitionContext {
    QString programKind;                     // OhjelmaKoodi: "INVOI", "LASKU" ...
    QString edition = QStringLiteral("FI");  // KieliKoodi: "UK" or "FI"
    QString vatMode;                         // the company's VAT calculation mode as text
    int deliverySetting = 0;                 // the company's delivery-address setting
    int databaseKind = 0;                    // TietokantaTyyppi: 0 file, 1 server, 2 web service
    QString definitionName;                  // LomakeMaarittely as the command gave it
    QString path;                            // the full path the text came from (for messages)
    QString callerRecordSource;              // TietueLahde as the caller left it
    // The sort choice of the user among the captions of "OrderBy": the index
    // picked from 1, 0 for the fixed item, -1 when dismissed. Unset: -1.
    std::function<int(const QStringList& captions)> pickSortOrder;
    // Server kind: whether the main table has a column of this exact name;
    // unset means the folded name is bound.
    std::function<bool(const QString& column)> serverHasColumn;
    // The lines of a code-list file of the definition folder, or nullopt when
    // it does not exist or is empty. Unset: no list files.
    std::function<std::optional<QStringList>(const QString& listName)> readCodeList;
    // Texts of the user's language (TranslText); unset: unchanged.
    std::function<QString(const QString&)> translate;
    // The window font's measures, all in twips; unset: the design sizes. The
    // layout never goes below the design sizes, so a small font keeps them.
    struct FontMeasures {
        std::function<int(const QString&)> textWidth;  // a caption as the font draws it
        int character = 0;      // one character of a definition's width
        int boxMargin = 0;      // what an entry box takes beside its text
        int rowHeight = 0;      // an entry box
        int captionHeight = 0;  // one line of a caption
    };
    std::optional<FontMeasures> measures;
};

enum class FieldKind { Text, RelationDisplay, CodeCombo, RelationCombo, Check, Memo };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct FieldDef {
    FieldKind kind = FieldKind::Text;
    int element = 0;   // index in its control array
    QString column;    // the bound column (DataField); Text2: in capitals
    QString typeCode;  // the control's tag
    QString caption;
    bool captionVisible = true;
    QString labelTag;  // relation key tag (Label1), max length (Label2), width (Label3)
    Rect box;          // entry control
    Rect label;        // its caption
    int tabIndex = 0;
    int maxLength = 0;  // 0: no limit
    bool locked = false;
    bool tabStop = true;
    bool visible = true;
    bool rightAligned = false;
    int widthChars = 0;                // the definition's width in characters
    std::optional<QColor> background;  // unset: the control's own
    QStringList listItems;             // code combo: the lines of its list file
};

struct RelationDef {
    QString source;            // "Relation RecordSource n"
    QString keyColumn;         // in capitals
    QString descriptor;        // SOURCE,RELATION ...
    QString searchDescriptor;  // SOURCE,RELATIONSEARCH ...
    bool inUse = false;        // descriptors formed, buttons shown
    int keyFieldIndex = -1;    // Data2(n).Tag: the Text1 element of its key
    QString keyTag() const { return descriptor + u'|' + searchDescriptor; }
};

struct ButtonDef {
    QString name;  // Command1, Command2, Command5, Command6
    bool visible = false;
    QString toolTip;
    int picture = 0;
    bool placed = false;
    int left = 0, top = 0;  // top relative to Frame1
};

enum class GridCellKind { Designed, Digits, Whole, Decimal };

struct GridColumnDef {
    bool set = false;  // a line of four parts or more
    QString field;     // row grid: in capitals; list grid: as written
    QString title;
    int width = 0;
    QString typeCode;
    int decimals = 0;
    GridCellKind kind = GridCellKind::Designed;
};

struct GridDef {
    bool used = false;   // row grid: "IsGrid1=True"
    QString descriptor;  // Grid1's tag
    int top = 0;         // row grid: below the lowest field row
    bool placed = false;
    int columnCount = 0;                                    // the number of lines of its section
    QVector<GridColumnDef> columns;                         // index 0 is grid column 1
    QVector<QString> formulas;                              // index 0 is column 1; empty: none
    QStringList listTags{QString(), QString(), QString()};  // List1(0..2)
    QString zeroVisibleCol;                                 // lblGridZeroVisibleCol's tag
};

struct DefinitionModel {
    // The message that ended the reading (shown with the exclamation icon);
    // empty when the model is complete.
    QString message;
    // Messages shown while the reading went on (grid formula names).
    QStringList notices;
    bool ok() const { return message.isEmpty(); }

    std::optional<QString> caption;  // unset: the window keeps its own
    QString recordSource;            // TietueLahde after the reader
    int fieldCount = -1;             // the last Text1 index
    int maxRecordCount = 0;
    QString noAdd, noDelete, noList, noFind;
    QString reportFlag1, reportFlag2;
    std::optional<QString> relationSource1, relationSource2;
    int keyField = 0, updatableKeyField = 0, gridZeroVisibleCol = 0;
    QStringList sortCaptions;  // the sort menu items 1, 2, ...

    QString vatMode;      // lblGridColWidthChanged's tag
    QString checkDelete;  // LblPoistoTark
    QString reportName, reportSelect;
    bool emailVisible = false;
    RelationDef relations[2];
    QVector<ButtonDef> buttons;  // Command1, Command2, Command5, Command6
    // The template tables of the template buttons Command3 (fetch) and
    // Command4 (save), and their tooltips; no buttons without the tables.
    QString modelRecordSource, modelGridTable;
    QString command3ToolTip, command4ToolTip;

    int rowHeight = 315;       // twips of one field row's entry box
    QVector<FieldDef> fields;  // in line order; calculated fields number them so
    int lastCheckIndex = -1;   // Check1(0)'s tag; -1: none (empty tag)
    QString crLabelField;      // CRLabel's DataField
    QStringList fieldList;     // fieldList and lblPHPFieldList
    QString comboToolTip;      // lblComboToolTip
    int lowestRow = 0;

    GridDef rowGrid;
    GridDef listGrid;
    // Grid3: calculatedFields[n - 1] is column n, its rows from 0.
    QVector<QStringList> calculatedFields;
    std::optional<QString> gridSum;  // LblGridSum; unset: its designed caption

    QString phpFieldList() const;  // the columns, each followed by ","
    const FieldDef* field(FieldKind kind, int element) const;
    const FieldDef* fieldByColumn(const QString& column) const;  // Text1 only
};

}  // namespace kx::reg
