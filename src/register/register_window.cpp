/*
 * Builds a register window from a form definition and carries its records between the screen and
 * the database. The constructor makes the fixed controls; Form_Load then reads the definition,
 * creates its fields, binds them to Data1 and shows a record. From then on the signals of Data1
 * drive the window: reposition refreshes what depends on the record, and validate checks the
 * fields and writes changed rows before a record is left. Flags in state keep these handlers from
 * running into each other, so they must be set and cleared in order. The window works against a
 * company file, a database server or a web service, chosen by core::TietokantaTyyppi.
 */
#include "register/register_window.h"

#include "core/company.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/iban.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/server_sql.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/handover.h"
#include "platform/db/errors.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/actions/table_actions.h"
#include "register/definitions/definition_reader.h"
#include "register/definitions/form_builder.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/decimals.h"
#include "register/fields/field_layout.h"
#include "register/fields/field_wiring.h"
#include "register/fields/list_field_events.h"
#include "register/fields/text_validate.h"
#include "register/orders/order_menu.h"
#include "register/record_keys.h"
#include "register/rows/row_grid.h"
#include "register/window_rules.h"
#include "register/window_support.h"
#include "runtime/controls.h"
#include "runtime/standard_icons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
using platform::Value;
using platform::grid::SpreadGrid;
namespace style = platform::ui::style;

// ---- design ----------------------------------------------------------------

RegisterWindow::RegisterWindow(bool twin, QWidget* parent) : QWidget(parent), twin_(twin) {
    setObjectName(twin ? u"Main_sub2"_s : u"Main_sub"_s);
    // Closing hides the window and leaves the object alive, with its state and controls, until its
    // owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildDesign();
}

RegisterWindow::~RegisterWindow() = default;

Main_sub::Main_sub(QWidget* parent) : RegisterWindow(false, parent) {}
Main_sub2::Main_sub2(QWidget* parent) : RegisterWindow(true, parent) {}

// Makes the controls that exist whatever the definition is. The rest of the class finds many of
// them by object name and uses the result without a null test, so a name changed here must be
// changed at each lookup too.
void RegisterWindow::buildDesign() {
    resize(800, 533);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    // The buttons show their pictures; the caption is the tooltip and the
    // name a screen reader says, never the key.
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton& b : toolbarButtons()) {
        if (b.separator()) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString caption = b.toolTip.isEmpty() ? buttonCaption(b.key, false) : b.toolTip;
        QAction* a = Toolbar1->addAction(runtime::toolbarButtonIcon(b.key, this), caption);
        // The object name carries the key; button() and the tooltip loop in Form_Load identify the
        // action by it.
        a->setObjectName(b.key);
        a->setToolTip(caption);
        a->setCheckable(b.key == u"lukitse");
        if (QWidget* widget = Toolbar1->widgetForAction(a)) widget->setAccessibleName(caption);
        // Whoever changes the tooltip (the English edition, a definition's
        // own button) changes the caption with it.
        connect(a, &QAction::changed, this, [this, a] {
            // Setting the text makes the action emit changed again. The comparison ends that: on
            // the second pass text and tooltip are equal and nothing more is set.
            const QString tip = a->toolTip();
            if (a->text() != tip) a->setText(tip);
            if (QWidget* widget = Toolbar1->widgetForAction(a))
                if (widget->accessibleName() != tip) widget->setAccessibleName(tip);
        });
        // The key is copied because the lambda outlives the loop variable it comes from.
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // Shown only by the definitions that have them.
    button(u"paivita"_s)->setVisible(false);
    button(u"email"_s)->setVisible(false);
    // Buttons without a command in the register window are not shown.
    for (const char* key :
         {"laske", "lisaarivi", "poistarivi", "lajittele", "undo", "refresh", "replace"})
        button(QString::fromLatin1(key))->setVisible(false);
    Toolbar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Toolbar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { toolbarContextMenu(Toolbar1->mapToGlobal(at)); });
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->sizeHint().height());

    Frame1 = new QWidget(this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->move(0, Toolbar1->height());
    Grid2 = new SpreadGrid(this);
    Grid2->setObjectName(u"Grid2"_s);
    Grid2->hide();
    Grid2->events().click = [this](const platform::grid::ClickEvent& e) {
        Grid2_Click(e.col, e.row);
    };
    Grid2->events().doubleClick = [this](const platform::grid::ClickEvent& e) {
        Grid2_DblClick(e.col, e.row);
    };
    // Scrolling the list fills in the rows that came into view. Data1_Reposition sets
    // ListaaSiirretaan while it moves the active cell and calls PaivitaGridi itself, so the list
    // is not filled twice.
    Grid2->events().topRowChanged = [this](int, int) {
        if (!state.ListaaSiirretaan) PaivitaGridi();
    };
    Viivakoodi = new QLineEdit(u"Viivakoodi"_s, Frame1);
    Viivakoodi->setObjectName(u"Viivakoodi"_s);
    Viivakoodi->hide();
    cmdTilaustenkasittely = new QPushButton(u"Toimitukset/Kalvento"_s, this);
    cmdTilaustenkasittely->setObjectName(u"cmdTilaustenkasittely"_s);
    cmdTilaustenkasittely->hide();
    orders::wireOrderButton(*this);
    // Hidden labels used as named stores for strings: Form_Load puts the definition, the key type,
    // the server's main select and other values into their texts and tags. Until then each holds
    // its own name as its text.
    for (const char* name :
         {"lblDBSetup", "lblDBSetup2", "ToolbarButtonMask", "lblLukitus", "lblKeyFieldType",
          "lblMainSelect", "lblCurrencyFieldNo", "lblGridColWidthChanged"}) {
        auto* l = new QLabel(QString::fromLatin1(name), this);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
    }
    // Data1_Reposition locks and unlocks records by itself only while this text reads exactly
    // "Lukitus"; any other text switches that off.
    label(u"lblLukitus"_s)->setText(u"Lukitus"_s);
    auto* grid1 = new SpreadGrid(Frame1);
    grid1->setObjectName(u"Grid1"_s);
    grid1->hide();
    // The text becomes a flag that a column was resized. The tag of the same label is used for
    // something else, the VAT mode set in Form_Load.
    grid1->events().columnWidthChanged = [this](int) {
        label(u"lblGridColWidthChanged"_s)->setText(u"True"_s);
    };
    wireRowGrid(*this);

    connect(&Data1, &DataControl::reposition, this, &RegisterWindow::Data1_Reposition);
    connect(&Data1, &DataControl::validate, this, &RegisterWindow::Data1_Validate);
    connect(&Data1, &DataControl::error, this, &RegisterWindow::Data1_Error);
    connect(&Data1, &DataControl::reread, this, &RegisterWindow::Data1_Reread);
    // The record "uusi" added is the user's once it is written with what
    // was typed into it (on leaving it, or by a command that stores it):
    // Esc, Esc on it later took a stored invoice away.
    connect(&Data1, &DataControl::written, this, [this] { addedRecord_.reset(); });
    // Installed on the application, the filter sees the events of all its widgets, not just those
    // of this window. Qt removes it when the window is destroyed.
    qApp->installEventFilter(this);
}

// Searches the children at all depths and gives null for an unknown name. Callers in this class
// use the result directly, so they may ask just for labels that surely exist.
QLabel* RegisterWindow::label(const QString& name) const { return findChild<QLabel*>(name); }

// Null when the definition has no such index or the control there is not a line edit. Indexes may
// have gaps, so callers test the result.
QLineEdit* RegisterWindow::text1(int index) const {
    return qobject_cast<QLineEdit*>(runtime::controlElement(this, u"Text1"_s, index));
}

SpreadGrid* RegisterWindow::grid1() const { return findChild<SpreadGrid*>(u"Grid1"_s); }

// Compares without regard to case and returns null when no action has the key. Separators have no
// key and never match a real one.
QAction* RegisterWindow::button(const QString& key) const {
    for (QAction* a : Toolbar1->actions())
        if (a->objectName().compare(key, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

// The index taken by controlName, controlDataField and setBoundText is a position in this list, so
// it holds only as long as no widget is added or removed in between.
QList<QWidget*> RegisterWindow::controls() const { return findChildren<QWidget*>(); }

bool RegisterWindow::web() const { return core::TietokantaTyyppi == 2; }

// Form_Load stores the type code as text. Before that the label holds its own name, which converts
// to 0.
int RegisterWindow::keyFieldType() const { return label(u"lblKeyFieldType"_s)->text().toInt(); }

// No value means there is no open recordset, no current record or no such column. A column that is
// stored empty does return a Value, one whose isNull() is true, so callers must test for both.
std::optional<Value> RegisterWindow::recordValue(const QString& column) const {
    const db::Recordset& rs = const_cast<RegisterWindow*>(this)->Data1.recordset();
    if (!rs.isOpen() || rs.eof() || rs.bof()) return std::nullopt;
    const int i = rs.fieldIndex(column);
    if (i < 0) return std::nullopt;
    return rs.value(i);
}

// Connects the definition's controls to the record. It finds them under Frame1 by object name, so
// buildDefinitionControls must have run first.
void RegisterWindow::bindFields() {
    Data1.unbindAll();
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name == u"Text1" || name == u"Combo1" || name == u"TextMemo1" ||
            name == u"Check1Text" || name == u"CRLabel") {
            Data1.bind(w, w->property("dataField").toString());
            // Bank accounts are shown in the grouped print form through a display rule, so the
            // text on screen can differ from the stored value.
            if (showsBankAccount(w)) DataControl::setDisplayRule(w, core::ibanPrintForm);
        }
    }
    // A check box writes its stored value into its hidden bound box, also
    // when the state is set from code.
    for (int i = 0;; ++i) {
        // The loop ends at the first missing index, so the check boxes must be numbered from 0
        // without gaps.
        auto* box = qobject_cast<QCheckBox*>(runtime::controlElement(this, u"Check1"_s, i));
        if (!box) break;
        connect(box, &QCheckBox::toggled, this, [this, i](bool ticked) {
            auto* value =
                qobject_cast<QLineEdit*>(runtime::controlElement(this, u"Check1Text"_s, i));
            if (!value) return;
            // The tag holds two characters, the value for ticked and then the one for not ticked.
            // With the tag "KE" a tick stores "K" (mid(0, 1)) and removing it stores "E" (mid(1,
            // 1)). A tag of one character stores an empty text when the tick is removed.
            const QString code = runtime::tagOf(value);
            const QString stored = code.mid(ticked ? 0 : 1, 1);
            // When code sets the box to agree with the value already there, nothing is marked
            // changed, so merely showing a record does not make it look edited.
            if (value->text() != stored) {
                value->setText(stored);
                DataControl::setDataChanged(value, true);
            }
        });
    }
    // Each of the two relations has a pick button and an add button. A definition without a
    // relation has no such button, and the lookup below passes it over.
    const struct {
        const char* name;
        int relation;
        bool add;
    } buttons[] = {{"Command1", 0, false},
                   {"Command2", 0, true},
                   {"Command5", 1, false},
                   {"Command6", 1, true}};
    for (const auto& b : buttons)
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(b.name))) {
            const int relation = b.relation;
            if (b.add)
                connect(button, &QToolButton::clicked, this,
                        [this, relation] { relationAdd(relation); });
            else
                connect(button, &QToolButton::clicked, this,
                        [this, relation] { relationPick(relation); });
        }
}

// ---- load ---------------------------------------------------------------------

namespace {

// The message of a bound column the record source does not have.
QString missingColumnMessage(const QString& column) {
    // The English sentence goes through translation as a fixed text and does not name the column;
    // the Finnish one does.
    if (core::englishEdition())
        return core::TranslText(
            u"Database column not found. If the program is updated recently, "
            "select database update from the Tools menu."_s);
    return u"Saraketta '"_s + column +
           u"' ei löydy. Virhe on joko ikkunan määrittelytiedoissa tai tietokannasta puuttuu ko. "
           "sarake. Jos ohjelmisto on päivitetty, niin virhe voi korjaantua, kun teet tietokannan "
           "päivityksen kohdasta 'Asetukset'/'Tietokannan päivitys'"_s;
}

}  // namespace

// Loads the definition named in dispatch::LomakeMaarittely and opens the window on a record. There
// is no return value: a failed load sets LatausKeskeytetty, which the opener must look at, and
// clears LatausKaynnissa. A successful load leaves LatausKeskeytetty as it found it.
void RegisterWindow::Form_Load() {
    using dispatch::LatausKeskeytetty;
    // The check is of the company file; the server kinds have none.
    if (core::TietokantaTyyppi == 0 && core::TarkistaTietokanta() > 8) {
        LatausKeskeytetty = true;
        state.LatausKaynnissa = false;
        return;
    }
    // While this is true Data1_Reread and Data1_Validate do nothing and Data1_Reposition stops
    // early, so half-built fields are neither refreshed nor checked. Each way out of the load must
    // clear it.
    state.LatausKaynnissa = true;
    const QString definition = dispatch::LomakeMaarittely;
    // The tag keeps the definition's name while the text holds its form section, under which the
    // window's placement is read below.
    runtime::setTag(label(u"lblDBSetup"_s), definition);
    label(u"lblDBSetup"_s)->setText(formSection(definition));
    label(u"lblDBSetup2"_s)->setText(listSection(definition));
    const int kind = core::TietokantaTyyppi;
    const bool english = core::englishEdition();
    // Data2[1] is not in the list; it gets its connection further down, if the definition has a
    // second relation.
    for (DataControl* dc : {&Data1, &Data2[0], &Data3, &DataPoistotarkistus})
        core::AsetaDataYhteys(*dc);

    for (const auto& action : definitionActions(definition).beforeRead) action(*this);

    DefinitionContext c = definitionContext(kind, definition);
    c.measures = fontMeasures(this);
    model = LueLomakemaarittely(c);
    // Notices are shown even when the reading failed. They do not stop the load; model.ok()
    // decides that.
    for (const QString& notice : model.notices) platform::ui::MsgBox(notice, style::Exclamation);
    if (!model.ok()) {
        platform::ui::MsgBox(model.message, style::Exclamation);
        LatausKeskeytetty = true;
        state.LatausKaynnissa = false;
        return;
    }
    dispatch::TietueLahde = model.recordSource;
    // The fields must exist before text1(0) is asked for the key column and before anything is
    // bound.
    buildDefinitionControls(this, Frame1, model);
    runtime::setTag(label(u"lblGridColWidthChanged"_s), model.vatMode);
    // An empty tag says the relation has no key field. A number cannot say so, as 0 is a valid
    // field index; Data1_Validate turns the empty tag back into -1.
    for (int n = 0; n < 2; ++n)
        Data2[n].setProperty("tag", model.relations[n].keyFieldIndex >= 0
                                        ? QString::number(model.relations[n].keyFieldIndex)
                                        : QString());
    core::LueIkkunanSijainti(label(u"lblDBSetup"_s)->text(), this);

    MaskValues mask{model.maxRecordCount, model.noAdd,       model.noDelete,    model.noList,
                    model.noFind,         model.reportFlag1, model.reportFlag2, twin_};
    runtime::setTag(label(u"ToolbarButtonMask"_s), toolbarButtonMask(mask));

    // A reference, so the completed select also replaces the value in dispatch::TietueLahde. A
    // source without a space is taken for a table name: "customers" becomes "SELECT * FROM
    // customers". One with a space is used as it is.
    QString& source = dispatch::TietueLahde;
    if (!source.contains(u' ')) source = u"SELECT * FROM "_s + source;
    Data1.setRecordSource(source);
    // The first text box holds the record's key by convention; the code for new keys, changed keys
    // and currentKey() relies on the same index.
    const QString keyColumn = text1(0) ? text1(0)->property("dataField").toString() : QString();

    try {
        // On a server the window reads through a select built for one move at a time, here to the
        // last record. The full select is kept in lblMainSelect, because the record source is
        // replaced and later moves must start from the original.
        if (kind == 1) {
            label(u"lblMainSelect"_s)->setText(Data1.recordSource());
            short direction = core::kLastRecord;
            Data1.setRecordSource(
                core::OdbcSiirry(direction, label(u"lblMainSelect"_s)->text(), keyColumn, {}, {}));
        }
        if (kind == 0 || kind == 1) {
            Data1.refresh();
            db::Recordset& rs = Data1.recordset();
            const int keyIndex = rs.fieldIndex(keyColumn);
            // Thrown to reach the catch below, which shows the message for a missing column and
            // fails the load. Without the key column the window could not identify its records.
            if (keyIndex < 0) db::throwDbError(db::DbMessage::ItemNotFound, {keyColumn});
            label(u"lblKeyFieldType"_s)
                ->setText(QString::number(db::typeCode(rs.field(keyIndex).type())));
            // The bound is inclusive and indexes without a box are skipped, so gaps in the
            // numbering do no harm.
            for (int i = 0; i <= model.fieldCount; ++i) {
                QLineEdit* box = text1(i);
                if (!box) continue;
                const QString column = box->property("dataField").toString();
                if (column.isEmpty()) continue;
                const int f = rs.fieldIndex(column);
                if (f < 0) {
                    platform::ui::MsgBox(missingColumnMessage(column), style::Information);
                    LatausKeskeytetty = true;
                    state.LatausKaynnissa = false;
                    return;
                }
                // The input length follows the column. Type 10 uses the column's size, but a
                // shorter limit already on the box is kept unless its tag is "M": for a column of
                // 30, a box limited to 20 stays at 20, while one at Qt's default of 32767 becomes
                // 30.
                const int type = db::typeCode(rs.field(f).type());
                if (type == 3)
                    box->setMaxLength(5);
                else if (type >= 4 && type <= 8)
                    box->setMaxLength(10);
                else if (type == 10 && (runtime::tagOf(box) == u"M" || box->maxLength() == 32767))
                    box->setMaxLength(rs.field(f).size());
                else if (type == 12)
                    box->setMaxLength(32767);
                if (definition.toLower() == u"invoices.fld" &&
                    column.toLower() == u"currency_value") {
                    // The field's index and its label's caption are set aside before
                    // NaytaValuuttatunnukset runs further down, so the plain caption can still be
                    // read from the tag.
                    label(u"lblCurrencyFieldNo"_s)->setText(QString::number(i));
                    if (auto* l = runtime::controlElement(this, u"Label1"_s, i))
                        runtime::setTag(l, l->property("text").toString());
                }
            }
            bindFields();
            Grid2->move(0, Toolbar1->height());
            LueComboListat();
            LueGridinComboListat();
            // A company file opens on its last record, except for two definitions that open on the
            // first. A server needs no move, as its select already asked for the last record.
            if (kind == 0 && rs.recordCount() > 0 && model.maxRecordCount != 1) {
                rs.moveLast();
                const QString d = definition.toLower();
                if (d == u"plajit.fld" || d == u"dictionary.fld") rs.moveFirst();
            }
            Data1.showRecord();
            LueRelaatioComboListat();
            // Cleared before the toolbar and rows are set up, so from here on the record events
            // act as in normal use.
            state.LatausKaynnissa = false;
            RefreshToolBar(false, true);
            // 0 while the rows are being filled and 1 once they are complete. Data1_Reposition
            // puts the same pair around its own reading.
            state.RivitValmiina = 0;
            AlustaRivitiedot();
            LueRivitiedot();
            state.RivitValmiina = 1;
            // The source is optional: both a missing and an empty one mean that there is nothing
            // to open.
            if (model.relationSource1 && !model.relationSource1->isEmpty()) {
                Data2[0].setRecordSource(core::OdbcSql(*model.relationSource1));
                Data2[0].refresh();
            }
            if (model.relationSource2 && !model.relationSource2->isEmpty())
                core::AsetaDataYhteys(Data2[1]);
            HaeRelaatioTiedot();
            HaeRelaatioTiedot2();
            HaeCheckBoxArvot();
            Desimaalit(this);
            NaytaValuuttatunnukset(this);
            Grid2->setRowCount(static_cast<int>(rs.recordCount()));
            vaData1 = Data1.cloneRecordset();
        } else if (kind == 2) {
            // The list comes with a comma after its last name, which must go before it is put into
            // a select: "a,b," becomes "a,b".
            QString fields = model.phpFieldList();
            if (fields.endsWith(u',')) fields.chop(1);
            if (auto* l = findChild<QLabel*>(u"lblPHPFieldList"_s)) l->setText(fields);
            // Starts each entry at -1, the same answer fieldListItemData gives for an entry beyond
            // the end. It must have its size before phpYhdistaKentat runs.
            fieldListData_ = QVector<int>(fieldListCount(), -1);
            runtime::phpYhdistaKentat(*this);
            // recordSource() hands this select out, so its field list must be filled in before
            // phpViimeinen asks for the last record.
            webRecordSource_ = source;
            webRecordSource_.replace(u"<fldlist>"_s, fields, Qt::CaseInsensitive);
            runtime::phpViimeinen(*this);
            state.LatausKaynnissa = false;
        }
    } catch (const platform::Error& e) {
        // A missing column gets its own message and 3146 gets none here; other errors go to the
        // common handler. All three fail the load.
        if (e.number() == 3265) {
            platform::ui::MsgBox(missingColumnMessage(e.text()), style::Information);
        } else if (e.number() != 3146) {
            core::KasitteleVirhe(e);
        }
        LatausKeskeytetty = true;
        state.LatausKaynnissa = false;
        return;
    }

    // Reached only after a successful load, so filling the fields for the first time does not set
    // off their event handlers.
    wireFieldEvents(*this);
    const QString upper = definition.toUpper();
    if (model.emailVisible) button(u"email"_s)->setVisible(true);
    // A record is written when the user leaves it or closes the window, and
    // the modal twin runs "tallenna" itself when it closes: no save button.
    button(u"tallenna"_s)->setVisible(false);
    button(u"lista"_s)->setVisible(false);
    if (english)
        for (QAction* a : Toolbar1->actions())
            if (!a->isSeparator()) {
                // The tooltip falls back from the special English text to the button's caption,
                // and to nothing when both are empty. The changed handler made in buildDesign
                // copies it to the button's text and accessible name.
                QString tip = englishToolTip(a->objectName(), core::OhjelmaKoodi == u"INVOI");
                if (tip.isEmpty()) tip = buttonCaption(a->objectName(), true);
                a->setToolTip(tip.isEmpty() ? QString() : core::TranslText(tip));
            }
    // The twin keeps no company name, but asks for it here: it shows the
    // button in the invoice definitions of both editions.
    const QString company = core::HaeYhtionNimi();
    if (!twin_) state.YhtionNimi = company;
    const bool invoiceForm = upper == u"LASKUT.FLD" || (twin_ && upper == u"INVOICES.FLD");
    cmdTilaustenkasittely->setVisible(invoiceForm && orderHandlingShown(company));
    setUpTemplateButtons(*this);
    const DefinitionActions& own = definitionActions(definition);
    for (const QString& key : own.shownButtons)
        if (QAction* a = button(key)) a->setVisible(true);
    // Run after the fields, rows and standard buttons are in place, so a definition's own actions
    // can override what was set above.
    for (const auto& action : own.onOpen) action(*this);
    // Qt calls slots in the order they were connected. The handler that resets addedRecord_ was
    // connected in buildDesign, so the record already counts as the user's when these actions run.
    if (!own.afterWrite.isEmpty())
        connect(&Data1, &DataControl::written, this, [this, definition] {
            for (const auto& action : definitionActions(definition).afterWrite) action(*this);
        });
    // The web service neither adds nor deletes records from this window.
    if (web()) {
        button(u"uusi"_s)->setEnabled(false);
        button(u"poista"_s)->setEnabled(false);
    }
}

// ---- record events --------------------------------------------------------------

void RegisterWindow::RefreshIfRecordIsDeleted() {
    db::Recordset& rs = Data1.recordset();
    // A record being added is left out: it is not stored yet, so it cannot have been deleted, and
    // going to the last record would lose it.
    if (!rs.isOpen() || rs.eof() || rs.bof() || rs.editMode() == db::EditMode::Adding) return;
    try {
        (void)rs.value(0).toText();
    } catch (const platform::Error& e) {
        // The first column is read only to see whether that fails; 3167 is the error taken to mean
        // a deleted record. Nothing is done about it on a server or the web service.
        if (e.number() != 3167 || core::TietokantaTyyppi != 0) return;
        platform::ui::MsgBox(
            core::englishEdition()
                ? u"The current record is deleted. The program goes to the last record."_s
                : u"Tietue on poistettu. Ohjelma hakee viimeisen tietueen."_s,
            style::Information);
        Data1.refresh();
        if (Data1.recordset().recordCount() > 0) Data1.recordset().moveLast();
        Data1.showRecord();
        // This comes back to the present method through Data1_Reposition. The second call finds a
        // record that can be read, or none at all, and so returns without a message.
        Data1_Reposition();
    }
}

// The record was read again after a routine of the program wrote it: the
// displays that follow the record follow it; the rows, the list and what
// the user has typed stay as they are.
void RegisterWindow::Data1_Reread() {
    if (state.LatausKaynnissa) return;
    // KentanAlkuteksti is the text the field began with. It follows the newly read value only if
    // the user has not typed in the field; otherwise their edit would be taken for the starting
    // point.
    if (auto* focused = qobject_cast<QLineEdit*>(focusWidget()))
        if (focused->objectName() == u"Text1" && !DataControl::dataChanged(focused))
            state.KentanAlkuteksti = focused->text();
    HaeRelaatioTiedot();
    HaeRelaatioTiedot2();
    HaeCheckBoxArvot();
    Desimaalit(this);
}

// Brings everything that depends on the current record up to date. The check for a deleted record
// comes first, since the steps after it read the record, and it runs even while a load or a save
// is under way.
void RegisterWindow::Data1_Reposition() {
    RefreshIfRecordIsDeleted();
    // Another record is shown: what the fields refused was the last one's.
    forgetRefusals(*this);
    // TarkistusTila is not 0 during a save, when a refresh would overwrite fields that are still
    // being checked. Code that wants a full refresh must set it to 0 before it emits reposition.
    if (state.LatausKaynnissa || state.TarkistusTila != 0) return;
    NaytaValuuttatunnukset(this);
    if (auto* focused = qobject_cast<QLineEdit*>(focusWidget()))
        if (focused->objectName() == u"Text1") state.KentanAlkuteksti = focused->text();
    db::Recordset& rs = Data1.recordset();
    // Frame1 is hidden while the list is shown. absolutePosition counts from 0 and the list's rows
    // from 1, so position 4 selects row 5.
    if (isVisible() && !Frame1->isVisible() && rs.isOpen()) {
        state.ListaaSiirretaan = true;
        Grid2->setActiveCell(1, static_cast<int>(rs.absolutePosition()) + 1);
        PaivitaGridi();
        state.ListaaSiirretaan = false;
    }
    Viivakoodi->setText(u"Viivakoodi"_s);
    auto* crLabel = Frame1->findChild<QLineEdit*>(u"CRLabel"_s);
    for (int j = 0;; ++j) {
        auto* combo = qobject_cast<QComboBox*>(runtime::controlElement(this, u"Combo2"_s, j));
        if (!combo) break;
        // Combos tagged "CR" have no binding of their own and follow the number in CRLabel. Empty
        // text counts as 0, and a number not in the list gives index -1, which clears the choice.
        if (!runtime::tagOf(combo).trimmed().startsWith(u"CR"_s, Qt::CaseInsensitive)) continue;
        const int wanted = crLabel ? crLabel->text().toInt() : 0;
        combo->setCurrentIndex(combo->findData(wanted));
    }
    state.RivitValmiina = 0;
    HaeRelaatioTiedot();
    HaeRelaatioTiedot2();
    Desimaalit(this);
    // isVisibleTo asks whether the grid would show if the window did, so rows are read for a
    // window not yet on screen but not for a definition that keeps its grid hidden.
    if (grid1() && grid1()->isVisibleTo(this)) LueRivitiedot();
    state.RivitValmiina = 1;
    HaeCheckBoxArvot();
    if (!twin_ && label(u"lblLukitus"_s)->text() == u"Lukitus" && rs.isOpen()) {
        // The last record and a new one are open for editing, earlier ones are locked. Of 10
        // records, position 8 gives 9 >= 10, false, and is locked; position 9 gives 10 >= 10 and
        // is open.
        const bool last =
            rs.absolutePosition() + 1 >= rs.recordCount() || rs.editMode() == db::EditMode::Adding;
        if (last) {
            ForminLukitus(u"Vapauta"_s);
            button(u"lukitse"_s)->setChecked(false);
        } else {
            ForminLukitus();
            button(u"lukitse"_s)->setChecked(true);
        }
    }
}

void RegisterWindow::Data1_Error(int code, const QString& text, int& response) {
    // A write the database refused (a lock, a constraint, a full disk) is
    // told to the user, who stays on the record with the edits.
    core::KasitteleVirhe(code, text);
    // The user has already been told by KasitteleVirhe, so the error is handed back with a
    // response of 0.
    response = 0;
}

// Decides whether the current record may be left, and writes it here when its rows changed as
// well. Setting action to 0 refuses and keeps the user on the record. From the point where
// TarkistusTila becomes -1, each return must replace that value, or Data1_Reposition stays
// blocked.
void RegisterWindow::Data1_Validate(int& action, int) {
    db::Recordset& rs = Data1.recordset();
    if (!web()) {
        // Without a current record there is nothing to check. A record being added can have no
        // position in the recordset, so it is let through.
        if (!rs.isOpen() || rs.eof() || rs.bof()) {
            if (!rs.isOpen() || rs.editMode() != db::EditMode::Adding) return;
        }
    }
    // An open cell editor takes the whole action: the edit is closed, the move is cancelled, and
    // the user has to ask for it again. Otherwise the cell's text would not yet be among the rows
    // that are saved.
    if (grid1() && grid1()->isEditing()) {
        // A number the cell refused is told again and keeps the record.
        if (grid1()->leaveRefusedEdit() == SpreadGrid::RefusedEdit::None)
            grid1()->setEditMode(false);
        action = 0;
        return;
    }
    if (state.LatausKaynnissa) return;
    // The new record begun and left as it came is given up, not written,
    // when the user goes to another record.
    if ((action == DataControl::Find || action == DataControl::BookmarkMove ||
         (action >= DataControl::MoveFirst && action <= DataControl::MoveLast)) &&
        dropUntouchedNewRecord())
        return;
    state.TarkistusTila = -1;
    data1Tag.clear();
    const bool english = core::englishEdition();
    // Changed rows and the record are one save: the rows written here and
    // the record (whose totals the rows make) commit together or not at all.
    std::optional<db::WriteTransaction> save;
    // Rows written in the save and rolled back with it are stored no more:
    // a refused close kept counting them, and giving the new invoice up
    // then took it for the user's and left its numbered header behind.
    int storedBeforeSave = -1;
    bool saveCommitted = false;
    // The record "uusi" added is forgotten as it is written; a save rolled
    // back leaves it unwritten, to be given up as before.
    const std::optional<AddedRecord> addedBeforeSave = addedRecord_;
    const auto forgetRolledBackRows = qScopeGuard([&] {
        // This guard is declared after save and so runs before save is destroyed. If save was
        // already reset, the row count is left alone, because the reposition that followed has
        // read the rows again and counted them.
        if (save && !saveCommitted && storedBeforeSave >= 0 && grid1())
            setStoredRowCount(*grid1(), storedBeforeSave);
        // Put back only if the written signal cleared it during this save. Without that, a record
        // that was rolled back would pass for one the user has stored.
        if (storedBeforeSave >= 0 && !saveCommitted && !addedRecord_)
            addedRecord_ = addedBeforeSave;
    });
    try {
        for (QWidget* w : Frame1->findChildren<QWidget*>()) {
            auto* line = qobject_cast<QLineEdit*>(w);
            auto* combo = qobject_cast<QComboBox*>(w);
            if (!line && !combo) continue;
            if (line && line->parent() != Frame1) continue;  // a combo's own editor
            const QString trimmed = DataControl::controlText(w).trimmed();
            // Set only when trimming changes something, so untouched fields are not written to
            // needlessly.
            if (trimmed != DataControl::controlText(w)) DataControl::setControlText(w, trimmed);
            const QString column = w->property("dataField").toString();
            const QString tag = runtime::tagOf(w);
            // Fields without a column or a type tag, those tagged "R" or "CR" and the Text2 boxes
            // are trimmed but not checked.
            if (column.isEmpty() || tag.isEmpty() || tag.startsWith(u'R', Qt::CaseInsensitive) ||
                tag.startsWith(u"CR"_s, Qt::CaseInsensitive) || w->objectName() == u"Text2")
                continue;
            // With the web service there is no local recordset whose column types the values could
            // be checked against.
            if (web()) continue;
            const int f = rs.fieldIndex(column);
            if (f < 0) continue;
            const db::Field field = rs.field(f);
            FieldCheckInput in;
            in.columnType = db::typeCode(field.type());
            in.columnSize = field.size();
            in.typeCode = tag;
            in.text = trimmed;
            in.twin = twin_;
            in.changed = DataControl::dataChanged(w);
            // A record being added has no stored values, so each column counts as null and
            // rs.value() is not asked.
            in.storedIsNull = rs.editMode() == db::EditMode::Adding || rs.value(f).isNull();
            // The check the field runs when it is left runs again here: a
            // value it refused stays in an empty field for the user to mend,
            // and must not be written with the record.
            if (line && in.changed && line->objectName() == u"Text1") {
                const QString stored = in.storedIsNull
                                           ? QString()
                                           : DataControl::shownText(w, rs.value(f), field.type());
                QObject* l = runtime::controlElement(this, u"Label1"_s,
                                                     w->property(runtime::IndexProperty).toInt());
                if (refusedOnWrite(line, stored, l ? l->property("text").toString() : QString(),
                                   columnBehaviour(column, definitionName()))) {
                    w->setFocus();
                    action = 0;
                    data1Tag = u"Virhe"_s;
                    state.TarkistusTila = 0;
                    return;
                }
            }
            // checkField only decides; the changes to the control and its changed mark are made in
            // the cases below.
            const FieldCheckResult r = checkField(in);
            switch (r.check) {
                case FieldCheck::SetText:
                    if (trimmed != r.text) {
                        DataControl::setControlText(w, r.text);
                        // An empty number the user left alone on a stored
                        // record shows as 0 but is not written: it may be a
                        // sum that another routine keeps (the payments of an
                        // invoice), and the screen's copy may be stale.
                        if (in.changed || rs.editMode() == db::EditMode::Adding)
                            DataControl::setDataChanged(w, true);
                    }
                    break;
                case FieldCheck::SetNull:
                    // Remembers the index of the first stored value of this type that is emptied.
                    // A later one does not replace it while the number is not 0.
                    if (in.columnType == 8 && !in.storedIsNull && state.TyhjennettyPaivays == 0)
                        state.TyhjennettyPaivays =
                            static_cast<short>(w->property(runtime::IndexProperty).toInt());
                    // An empty field is written as null only if something is stored there; null
                    // over null is no change.
                    DataControl::setDataChanged(w, !in.storedIsNull);
                    break;
                case FieldCheck::Keep:
                    if (in.columnType == 8 && trimmed.isEmpty())
                        DataControl::setDataChanged(w, false);
                    break;
                // The remaining results are refusals. The caption comes from Label1 for a text box
                // and Label2 for a combo, and the focus goes to the field to be corrected.
                default: {
                    const int index = w->property(runtime::IndexProperty).toInt();
                    QObject* l =
                        runtime::controlElement(this, line ? u"Label1"_s : u"Label2"_s, index);
                    const QString caption = l ? l->property("text").toString() : QString();
                    platform::ui::MsgBox(
                        fieldCheckMessage(r.check, caption, english, in.columnSize),
                        style::Exclamation);
                    w->setFocus();
                    action = 0;
                    data1Tag = u"Virhe"_s;
                    state.TarkistusTila = 0;
                    return;
                }
            }
        }
        // The definition's own checks run after the fields have passed and before anything is
        // written. The first one that refuses ends the save.
        for (const auto& allowed : definitionActions(definitionName()).mayWrite) {
            if (allowed(*this)) continue;
            action = 0;
            data1Tag = u"Virhe"_s;
            state.TarkistusTila = 0;
            return;
        }
        // The rows go first, under the key the record is stored with; a new
        // record whose key is not on screen has it only once it is written.
        bool rowsAfterRecord = false;
        if (grid1() && grid1()->isVisibleTo(this) && grid1()->isChanged()) {
            NumeroiRivit();
            // Counted before TallennaRivit changes the number, so the guard above can bring it
            // back if the save fails.
            storedBeforeSave = storedRowCount(*grid1());
            // From here on a return without commit drops the transaction, and the rows written in
            // it go back.
            save.emplace(Data1.database());
            if (rs.editMode() == db::EditMode::Adding && !rowParentValue()) {
                rowsAfterRecord = true;
            } else if (!TallennaRivit()) {
                action = 0;
                state.TarkistusTila = 0;
                return;
            }
        }
        // The key a new record was begun under, taken meanwhile by another
        // workstation, gives way to the next free one.
        QLineEdit* key = text1(0);
        // Only a key still equal to the proposed one is replaced. A key the user typed is left as
        // it is, even when it is taken.
        if (!web() && key && rs.editMode() == db::EditMode::Adding && proposedKey_ &&
            key->text() == *proposedKey_ && TarkistaLisays(key)) {
            const QString next = nextKeyCandidate(
                Data1.database(),
                core::selectTable(core::TietokantaTyyppi == 1 ? label(u"lblMainSelect"_s)->text()
                                                              : Data1.recordSource(),
                                  false),
                key->property("dataField").toString(), keyFieldType(), QString());
            // Empty means that no next key could be formed, and the present one stays.
            // proposedKey_ follows the new key, so a further attempt to save can move it on again.
            if (!next.isEmpty()) {
                key->setText(next);
                DataControl::setDataChanged(key, true);
                proposedKey_ = next;
            }
        }
        // A changed key travels with the record into every referring table, in
        // the one transaction that also writes the record.
        if (!web() && key && rs.editMode() != db::EditMode::Adding) {
            // Case does not count, so changing "abc" to "ABC" is not a key change. The referring
            // tables are touched only if the definition lists some in checkDelete.
            const std::optional<Value> stored = recordValue(key->property("dataField").toString());
            if (stored && !stored->isNull() &&
                stored->toText().compare(key->text(), Qt::CaseInsensitive) != 0 &&
                !sectionLines(model.checkDelete).isEmpty()) {
                if (!VaihdaAlitaulunAvaimet()) {
                    core::TranslMsgBox(english ? u"Identifier change error."_s
                                               : u"Avaintiedon vaihto ei onnistunut."_s,
                                       style::Information,
                                       english ? QString() : u"Avaintiedon tarkistus"_s);
                    action = 0;
                    state.TarkistusTila = 0;
                    return;
                }
            }
        }
        // A record without a field the user must give is stored only when
        // the user says so.
        if (!web() && (Data1.anyChanged() || rs.editMode() == db::EditMode::Adding) &&
            !requiredFieldsGiven()) {
            action = 0;
            data1Tag = u"Virhe"_s;
            state.TarkistusTila = 0;
            return;
        }
        // An invoice is not stored to a customer (a payment to an invoice)
        // that does not exist; the field left without its check (a click
        // on the toolbar) is checked here.
        if (!web()) {
            // Reads back what Form_Load stored in the tag; -1 means there is no first relation and
            // so nothing to check.
            const int k = Data2[0].property("tag").toString().isEmpty()
                              ? -1
                              : Data2[0].property("tag").toString().toInt();
            QLineEdit* keyBox = k >= 0 ? text1(k) : nullptr;
            if (keyBox &&
                (DataControl::dataChanged(keyBox) || rs.editMode() == db::EditMode::Adding)) {
                if (const QString refusal = unknownRelationKey(); !refusal.isEmpty()) {
                    // When closing, a refusal already told in the same words is not shown again.
                    // The record is held back all the same.
                    if (action != DataControl::Close || refusal != toldUnknownKey)
                        platform::ui::MsgBox(refusal, style::Exclamation);
                    keyBox->setFocus();
                    action = 0;
                    data1Tag = u"Virhe"_s;
                    state.TarkistusTila = 0;
                    return;
                }
            }
        }
        // Run after the last check, so values they put into the fields are written with the record
        // but are not checked again by the loop above.
        for (const auto& before : definitionActions(definitionName()).beforeWrite) before(*this);
        // With a transaction open the record must be written here, before the commit, to share the
        // fate of its rows. If no rows changed, this method leaves the writing to the data
        // control.
        if (save) {
            if ((rs.editMode() != db::EditMode::None || Data1.anyChanged()) &&
                !writeRecord(false)) {
                // Refused: the rows go back with it, and both stay on screen;
                // a record another user changed meanwhile is shown again as
                // stored, its rows with it, once they are rolled back.
                action = 0;
                data1Tag = u"Virhe"_s;
                state.TarkistusTila = 0;
                if (lastWriteConflicted_) {
                    // The rollback must come before the signal; otherwise the refresh would read
                    // this save's own uncommitted rows. TarkistusTila is already 0, so
                    // Data1_Reposition does not stop at its guard.
                    save.reset();
                    emit Data1.reposition();
                }
                return;
            }
            if (rowsAfterRecord && !TallennaRivit()) {
                // The record goes back with its refused rows; the window
                // shows the table as it is stored.
                action = 0;
                data1Tag = u"Virhe"_s;
                state.TarkistusTila = 0;
                // The rollback comes first so that the refresh reads the table as stored, without
                // the new record. The position then goes to the last record, if there is one.
                save.reset();
                Data1.refresh();
                if (Data1.recordset().recordCount() > 0) Data1.recordset().moveLast();
                Data1.showRecord();
                emit Data1.reposition();
                return;
            }
            save->commit();
            // Set after the commit, so that if commit itself throws, the guard still restores the
            // row count and addedRecord_.
            saveCommitted = true;
        }
    } catch (const platform::Error& e) {
        // 3167 is the number RefreshIfRecordIsDeleted looks for. It stays in TarkistusTila as a
        // value other than 0, so Data1_Reposition goes no further than its first steps.
        state.TarkistusTila = e.number() == 3167 ? 3167 : 0;
        return;
    }
    state.TarkistusTila = 0;
}

// Writes the record and returns false on failure, after telling the user. Data1_Validate passes
// false for reloadOnConflict because its transaction has to be rolled back before the record is
// read again; it then looks at lastWriteConflicted_ and emits the signal itself.
bool RegisterWindow::writeRecord(bool reloadOnConflict) {
    lastWriteConflicted_ = false;
    try {
        Data1.updateRecord();
        // The list shows the record as written.
        if (Data1.recordset().isOpen())
            refillListRows(static_cast<int>(Data1.recordset().absolutePosition()) + 1);
        return true;
    } catch (const platform::Error& e) {
        lastWriteConflicted_ = e.number() == db::daoerr::WriteConflict;
        int response = 1;
        Data1_Error(e.number(), e.text(), response);
        if (lastWriteConflicted_ && reloadOnConflict) emit Data1.reposition();
        return false;
    }
}

// Moves a changed key into the referring tables and writes the record, all in one transaction. The
// caller must have checked that text1(0) exists and that the stored key is not null.
bool RegisterWindow::VaihdaAlitaulunAvaimet() {
    QLineEdit* key = text1(0);
    const int type = keyFieldType();
    const std::optional<Value> oldKey = recordValue(key->property("dataField").toString());
    const std::optional<Value> newKey = keyValue(key->text(), type);
    // A key text that cannot be turned into the column's type stops here, before anything is
    // written.
    if (!oldKey || !newKey) return false;
    db::Database& database = Data1.database();
    try {
        db::Transaction tx;
        // The old key is read from the record before the update, as afterwards the recordset would
        // give the new one. An error in either step leaves tx uncommitted, so neither the tables
        // nor the record keep a half-made change.
        cascadeKey(database, model.checkDelete, *oldKey, *newKey);
        Data1.updateRecord();
        tx.commit();
        return true;
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return false;
    }
}

void RegisterWindow::DataNavigate(const QString& key) {
    // Keys without a toolbar button are ignored.
    if (button(key)) Toolbar1_ButtonClick(key);
}

// ---- WebServiceForm ---------------------------------------------------------------

QString RegisterWindow::recordSource() const { return webRecordSource_; }

QString RegisterWindow::currentKey() const { return text1(0) ? text1(0)->text() : QString(); }

int RegisterWindow::fieldListCount() const {
    auto* list = findChild<QListWidget*>(u"fieldList"_s);
    return list ? list->count() : 0;
}

QString RegisterWindow::fieldListText(int entry) const {
    // The entry must lie between 0 and fieldListCount() - 1, as neither the list nor the item is
    // tested for null.
    return findChild<QListWidget*>(u"fieldList"_s)->item(entry)->text();
}

int RegisterWindow::fieldListItemData(int entry) const {
    return entry < fieldListData_.size() ? fieldListData_[entry] : -1;
}

void RegisterWindow::setFieldListItemData(int entry, int data) {
    // The table grows to reach the entry, and the places skipped over are filled with -1, so they
    // read the same as entries never set.
    if (entry >= fieldListData_.size()) fieldListData_.resize(entry + 1, -1);
    fieldListData_[entry] = data;
}

int RegisterWindow::controlCount() const { return static_cast<int>(controls().size()); }

QString RegisterWindow::controlName(int index) const {
    // The index must be below controlCount(). QList::value gives null beyond the end, and that is
    // not tested here or in controlDataField; setBoundText does test it and returns false.
    return controls().value(index)->objectName();
}

QString RegisterWindow::controlDataField(int index) const {
    return controls().value(index)->property("dataField").toString();
}

bool RegisterWindow::setBoundText(int index, const QString& text) {
    QWidget* w = controls().value(index);
    if (!w) return false;
    DataControl::setControlText(w, text);
    // The text comes from the service and not from the user, so the field is marked unchanged and
    // does not count as an edit to be saved.
    DataControl::setDataChanged(w, false);
    return true;
}

// The call is accepted and its values are ignored.
void RegisterWindow::setFieldInformation(int, int, const QString&) {}

}  // namespace kx::reg
