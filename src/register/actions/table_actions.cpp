// The register window's actions of particular tables.

#include "register/actions/table_actions.h"

#include "register/actions/purchase_invoice.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/translation.h"
#include "platform/datacontrol/data_control.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/actions/bank_barcode.h"
#include "register/actions/definition_actions.h"
#include "register/actions/invoice_payment.h"
#include "register/actions/invoice_templates.h"
#include "register/actions/tax_dates.h"
#include "register/fields/decimals.h"
#include "register/fields/field_events.h"
#include "register/fields/field_layout.h"
#include "register/fields/field_wiring.h"
#include "register/register_window.h"
#include "runtime/controls.h"
#include "runtime/henk_haku.h"
#include "runtime/standard_icons.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = kx::platform::db;
namespace style = kx::platform::ui::style;
using kx::platform::DataControl;

namespace {

QString boundColumn(const QWidget* w) { return w->property("dataField").toString(); }

// Reads the current record again from the database, so the fields show
// what a routine wrote into it.
void rereadCurrentRecord(RegisterWindow& w) {
    // The record was written before the routine ran; what the fields still
    // hold is older than the database and must not be written back.
    for (QObject* c : w.Data1.boundControls()) DataControl::setDataChanged(c, false);
    db::Recordset& rs = w.Data1.recordset();
    if (rs.isOpen() && rs.editMode() != db::EditMode::None) rs.cancelUpdate();
    const qint64 position = rs.absolutePosition();
    w.Data1.refresh();
    // Placed without the move's record check, which would write the old
    // field texts first.
    db::Recordset& fresh = w.Data1.recordset();
    if (position >= 0 && position < fresh.recordCount()) fresh.setAbsolutePosition(position);
    w.Data1.showRecord();
    w.Data1_Reposition();
}

// A field's text set by code: the text, its changed mark and, when asked,
// the field's own check as if the user had left it.
void fillField(RegisterWindow& w, int index, const QString& text, bool validate) {
    QLineEdit* box = w.text1(index);
    if (!box) return;
    DataControl::setControlText(box, text);
    DataControl::setDataChanged(box, true);
    if (validate)
        if (FieldHost* host = fieldHostOf(w)) Text1_Validate(*host, index);
}

QString shortDate(const QDate& d) {
    return d.isValid() ? d.toString(core::GetShortDateFormat()) : QString();
}

// The barcode box's focus: its resting text goes, a barcode is selected so
// that the next reading replaces it.
class BarcodeBoxEvents : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                if (box->text().compare(u"Viivakoodi"_s, Qt::CaseInsensitive) == 0)
                    box->clear();
                else
                    box->selectAll();
            }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Writes the record on screen as the commands that need it stored do: the
// record check first, a rejected record ends the command; a failed write
// goes to the error handler and ends it too.
bool writeCurrentRecord(RegisterWindow& w) {
    if (w.Data1.runValidate(DataControl::Update, false) == DataControl::Cancel) return false;
    if (w.data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0) return false;
    db::Recordset& rs = w.Data1.recordset();
    if (rs.isOpen() && (rs.editMode() != db::EditMode::None || w.Data1.anyChanged())) {
        try {
            w.Data1.updateRecord();
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
            return false;
        }
    }
    Desimaalit(&w);
    return true;
}

void refreshRelations(RegisterWindow& w) {
    w.state.RelaatioAvainMuuttui = true;
    w.HaeRelaatioTiedot();
    w.HaeRelaatioTiedot2();
    w.state.RelaatioAvainMuuttui = false;
}

// ---- payment entry ----------------------------------------------------------------

void paymentEntryCommand(RegisterWindow& w, bool english) {
    if (!writeCurrentRecord(w)) return;
    if (!english && webShopPaymentsOffered()) {
        QLineEdit* first = w.text1(0);
        if (offerWebShopPayments(w.Data1.database(), first ? first->text() : QString())) {
            // The invoice on screen may be among those posted.
            rereadCurrentRecord(w);
            return;
        }
    }
    QLineEdit* second = w.text1(1);
    if (!second || second->text().isEmpty()) return;
    if (english && !core::englishEdition()) return;

    PaymentEntryFields fields;
    const PaymentEntryColumns columns = paymentEntryColumns(english);
    for (int i = 0; QLineEdit* box = w.text1(i); ++i)
        collectPaymentField(fields, columns, boundColumn(box), box->text());
    if (KirjaaLaskunMaksu(w.Data1.database(), english, fields).posted)
        // The posting wrote the totals into the invoice; writing the old
        // ones back from the fields would undo it.
        rereadCurrentRecord(w);
}

// ---- bank barcode ----------------------------------------------------------------------

namespace {

// The barcode box goes on the tenth field's row, in the free room right of
// that field and before whatever the row shows next: placed at the field's
// left edge it lay over the fields of the row.
void placeBarcodeBox(QLineEdit* box, const QLineEdit* tenth) {
    QWidget* parent = box->parentWidget();
    const QRect row = tenth->geometry();
    const int left = row.right() + 1 + 8;
    // The window widens to what its fields reach when it shows.
    int right = left + box->sizeHint().width() + 8;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == box || !child->isVisibleTo(parent)) continue;
        const QRect at = child->geometry();
        if (at.bottom() < row.top() || at.top() > row.bottom() || at.left() < left) continue;
        right = std::min(right, at.left());
    }
    const int width = std::min(box->sizeHint().width(), right - 8 - left);
    if (width >= box->fontMetrics().horizontalAdvance(u"Viivakoodi"_s) + 12)
        box->setGeometry(left, row.top(), width, row.height());
    else
        box->move(tenth->x(), box->y());
}

}  // namespace

void showBarcodeBox(RegisterWindow& w) {
    if (!core::OhjelmaKoodi.toUpper().startsWith(u"OSTOT"_s)) return;
    QLineEdit* box = w.Viivakoodi;
    if (QLineEdit* tenth = w.text1(9)) placeBarcodeBox(box, tenth);
    box->setStyleSheet(u"background-color: rgb(240, 240, 240);"_s);
    box->setToolTip(u"Käytä viivakoodinlukijaa tai liitä virtuaaliviivakoodi ja paina 'Enter'."_s);
    box->setVisible(true);
    if (box->property("barcodeWired").toBool()) return;
    box->setProperty("barcodeWired", true);
    box->installEventFilter(new BarcodeBoxEvents(box));
    QObject::connect(box, &QLineEdit::returnPressed, &w, [&w] { barcodeEntered(w); });
}

void barcodeEntered(RegisterWindow& w) {
    QLineEdit* box = w.Viivakoodi;
    const auto filled = [&w](int i) { return w.text1(i) && !w.text1(i)->text().isEmpty(); };
    if (filled(1) || filled(2)) {
        if (platform::ui::MsgBox(
                u"Laskulle on jo tallennettu tietoa. Viivakoodin tiedot tallentuvat "
                "entisten tietojen tilalle tai lisäksi.\n\nJatketaanko?"_s,
                style::YesNo | style::Information) != platform::ui::answer::Yes) {
            box->clear();
            return;
        }
    }
    const std::optional<BarcodeEntry> entry = readBankBarcode(w.Data1.database(), box->text());
    if (!entry) return;
    const QString amount =
        entry->barcode.amount.toText(2).replace(u'.', core::userLocale().decimalPoint());
    // The code carries no invoice date: the one worked out from the due date
    // and the biller's term only fills an empty box, a date typed from the
    // paper invoice stays, and the delivery date follows the invoice date.
    QString invoiceDate = shortDate(entry->invoiceDate);
    for (int i = 0; QLineEdit* field = w.text1(i); ++i)
        if (boundColumn(field).toLower() == u"paivays" && !field->text().trimmed().isEmpty())
            invoiceDate = field->text().trimmed();
    for (int i = 0; QLineEdit* field = w.text1(i); ++i) {
        const QString column = boundColumn(field).toLower();
        if (column == u"paivays" || column == u"toimituspv") {
            if (field->text().trimmed().isEmpty()) fillField(w, i, invoiceDate, true);
        } else if (column == u"lasku_mk" || column == u"maksamatta" || column == u"kirjausero") {
            fillField(w, i, amount, true);
        } else if (column == u"viitenro") {
            fillField(w, i, entry->barcode.reference, false);
        } else if (column == u"erapv") {
            fillField(w, i, shortDate(entry->barcode.dueDate), true);
        } else if (column == u"as_nro_hak") {
            fillField(w, i, QString::number(entry->biller.hakunro), false);
            refreshRelations(w);
        }
    }
}

// ---- employees' tax dates ---------------------------------------------------------------

void updateTaxDates(RegisterWindow& w) {
    if (w.twin()) return;
    core::runStep([] {
        db::Database database;
        if (core::AvaaTietokanta(database)) PaivitaVerolaskAlkuPaiva(database);
    });
}

// ---- template invoices -------------------------------------------------------------------

namespace {

// Which templates the window's program kind keeps: sales or purchase ones.
std::optional<TemplateTables> templateTablesOf(RegisterWindow& w, bool forFetch) {
    const QString kind = core::OhjelmaKoodi.toUpper();
    std::optional<TemplateTables> t;
    if (kind.startsWith(u"OSTOT"_s))
        t = purchaseTemplateTables();
    else if (kind.startsWith(u"LASKU"_s) ||
             (!forFetch && (kind == u"SOPIM" || kind == u"VESIL" || kind == u"KAUKO")))
        t = salesTemplateTables();
    if (!t) return t;
    t->headerTable = w.model.modelRecordSource;
    t->rowTable = w.model.modelGridTable;
    const QStringList grid = w.model.rowGrid.descriptor.split(u',');
    if (grid.size() > 1 && !grid[1].trimmed().isEmpty()) t->linkColumn = grid[1].trimmed();
    return t;
}

// The header fields that take part: text boxes and drop-downs with a
// column, no relation display field, not locked, not the key field.
struct TakingPart {
    int index;
    QWidget* control;
};
QList<TakingPart> takingPart(RegisterWindow& w) {
    QList<TakingPart> out;
    for (QWidget* c : w.Frame1->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        auto* line = qobject_cast<QLineEdit*>(c);
        auto* combo = qobject_cast<QComboBox*>(c);
        if (!line && !combo) continue;
        if (line && line->parent() != w.Frame1) continue;  // a combo's own editor
        if (name != u"Text1" && name != u"Combo1" && name != u"Combo2") continue;
        if (boundColumn(c).isEmpty() || runtime::tagOf(c).startsWith(u'R')) continue;
        // A field the definition locks is grey; the window's own lock is no
        // matter here, since the buttons are pressed only while it is off.
        if (c->palette().color(QPalette::Base) == design::LightGrey) continue;
        const int index = c->property(runtime::IndexProperty).toInt();
        if (name == u"Text1" && index == 0) continue;
        out << TakingPart{index, c};
    }
    return out;
}

QString controlText(QWidget* c) { return DataControl::controlText(c); }

QString titleOf(RegisterWindow& w, const TakingPart& p) {
    const QString labelName = p.control->objectName() == u"Text1" ? u"Label1"_s : u"Label2"_s;
    auto* label = qobject_cast<QLabel*>(runtime::controlElement(&w, labelName, p.index));
    return label ? label->text() : QString();
}

}  // namespace

void setUpTemplateButtons(RegisterWindow& w) {
    if (w.model.modelRecordSource.isEmpty() || w.model.modelGridTable.isEmpty()) return;
    if (w.findChild<QToolButton*>(u"Command3"_s)) return;
    QWidget* parent = w.Viivakoodi->parentWidget();
    const struct {
        const char* name;
        QString toolTip;
        void (*run)(RegisterWindow&);
    } buttons[] = {
        {"Command3",
         w.model.command3ToolTip.isEmpty() ? u"Hae vakiotieto"_s : w.model.command3ToolTip,
         &fetchTemplate},
        {"Command4",
         w.model.command4ToolTip.isEmpty() ? u"Tallenna vakiotietoihin"_s : w.model.command4ToolTip,
         &saveTemplate},
    };
    // Right of everything the form shows, on the first field's row, so
    // that no field lies under them.
    int x = 0;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(parent) && child->objectName() != u"Grid1")  // the grid is below
            x = std::max(x, child->geometry().right() + 1);
    for (const char* name : {"Command1", "Command2", "Command5", "Command6"})
        if (auto* relation = w.findChild<QToolButton*>(QString::fromLatin1(name)))
            if (relation->isVisibleTo(&w)) x = std::max(x, relation->geometry().right() + 1);
    x += 8;
    const int y = w.text1(0) ? w.text1(0)->y() : w.Viivakoodi->y();
    const int height = w.text1(0) ? w.text1(0)->height() : 21;
    const struct {
        const char* theme;
        QStyle::StandardPixmap fallback;
    } icons[] = {{"document-open", QStyle::SP_DialogOpenButton},
                 {"document-save-as", QStyle::SP_DialogSaveButton}};
    int n = 0;
    for (const auto& b : buttons) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(b.name));
        const QString tip = core::englishEdition() ? core::TranslText(b.toolTip) : b.toolTip;
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setIcon(
            runtime::standardIcon(QLatin1String(icons[n].theme), icons[n].fallback, button));
        ++n;
        button->setGeometry(x, y, std::max(23, height), height);
        x += std::max(23, height) + 2;
        runtime::setTag(button, std::strcmp(b.name, "Command3") == 0 ? w.model.modelRecordSource
                                                                     : w.model.modelGridTable);
        const auto run = b.run;
        QObject::connect(button, &QToolButton::clicked, &w, [&w, run] { run(w); });
        button->show();
    }
    // The window's lock enables and disables them with the other buttons.
    if (QAction* lock = w.button(u"lukitse"_s))
        for (const char* name : {"Command3", "Command4"})
            w.findChild<QToolButton*>(QString::fromLatin1(name))->setEnabled(!lock->isChecked());
}

void saveTemplate(RegisterWindow& w) {
    std::optional<TemplateTables> tables = templateTablesOf(w, false);
    if (!tables) return;
    if (!writeCurrentRecord(w)) return;
    TemplateSave save;
    save.tables = *tables;
    const bool purchase = tables->ownerColumn.compare(u"AS_NRO_HAK"_s, Qt::CaseInsensitive) == 0;
    const QLineEdit* ownerField = w.text1(purchase ? 3 : 2);
    save.ownerText = ownerField ? ownerField->text().trimmed() : QString();
    save.customerFieldFilled = w.text1(3) && !w.text1(3)->text().isEmpty();
    const QList<TakingPart> parts = takingPart(w);
    for (const TakingPart& p : parts) {
        const QString trimmed = controlText(p.control).trimmed();
        if (trimmed != controlText(p.control)) DataControl::setControlText(p.control, trimmed);
        save.fields << TemplateField{p.index, boundColumn(p.control), trimmed, titleOf(w, p)};
    }
    if (platform::grid::SpreadGrid* g = w.grid1()) {
        save.grid.columns = g->property("columnFields").toStringList();
        for (int row = 1; row <= g->lastDataRow(); ++row) {
            QStringList cells;
            for (int c = 1; c <= save.grid.columns.size(); ++c) cells << g->text(c, row).trimmed();
            save.grid.rows << cells;
        }
    }
    const TemplateSaveResult r = TallennaVakiolasku(w.Data1.database(), save);
    if (r.refusedField >= 0)
        for (const TakingPart& p : parts)
            if (p.index == r.refusedField) p.control->setFocus();
}

void fetchTemplate(RegisterWindow& w) {
    std::optional<TemplateTables> tables = templateTablesOf(w, true);
    if (!tables) return;
    const bool purchase = tables->ownerColumn.compare(u"AS_NRO_HAK"_s, Qt::CaseInsensitive) == 0;
    runtime::HenkHaku picker(&w);
    const QString chosen =
        purchase ? picker.Hae(u"NRO"_s, u"ASIAKASNUM"_s, u"NIMI"_s,
                              tables->headerTable + u", OASIAKK"_s, 10, 30, u"AS_NRO_HAK"_s,
                              core::TietokantaPolku, QString(), u"AND AS_NRO_HAK=HAKUNRO"_s)
                 : picker.Hae(u"LASKUNRO"_s, u"ASIAKASNUM"_s, u"NIMI"_s,
                              tables->headerTable + u", ASIAKK"_s, 10, 30, u"AS_NRO"_s,
                              core::TietokantaPolku, QString(), u"AND AS_NRO=ASIAKASNUM"_s);
    if (chosen.isEmpty()) return;
    bool ok = false;
    const std::int64_t number = chosen.toLongLong(&ok);
    if (ok) fillFromTemplate(w, number);
}

void fillFromTemplate(RegisterWindow& w, std::int64_t number) {
    std::optional<TemplateTables> tables = templateTablesOf(w, true);
    if (!tables) return;
    const bool purchase = tables->ownerColumn.compare(u"AS_NRO_HAK"_s, Qt::CaseInsensitive) == 0;
    std::optional<TemplateRecord> record;
    try {
        record = HaeVakiolasku(w.Data1.database(), *tables, number);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
        return;
    }
    if (!record) return;

    // The question comes before any field is written, so No changes nothing.
    const QList<TakingPart> parts = takingPart(w);
    QStringList texts;
    for (const TakingPart& p : parts) texts << controlText(p.control);
    if (!vakiolaskuSaaKorvata(texts)) return;
    for (const TakingPart& p : parts) {
        // The invoice keeps its own number, reference and payments.
        if (tables->ownColumn(boundColumn(p.control))) continue;
        DataControl::setControlText(
            p.control, templateValueText(record->header.value(boundColumn(p.control).toUpper())));
        DataControl::setDataChanged(p.control, true);
    }
    refreshRelations(w);

    if (platform::grid::SpreadGrid* g = w.grid1()) {
        const QStringList columns = g->property("columnFields").toStringList();
        if (const int last = g->lastDataRow(); last > 0)
            g->clearBlock({1, 1, g->columnCount(), last});
        int row = 1;
        for (const auto& values : record->rows) {
            if (row > g->rowCount()) g->setRowCount(row + 10);
            for (int c = 1; c <= columns.size(); ++c)
                if (!columns[c - 1].isEmpty())
                    g->setText(c, row, templateValueText(values.value(columns[c - 1].toUpper())));
            ++row;
        }
        g->setChanged(true);
    }

    if (!purchase)
        if (QLineEdit* date = w.text1(1); date && boundColumn(date).toUpper() == u"PAIVAYS")
            fillField(w, 1, shortDate(QDate::currentDate()), true);
}

// ---- the entries ----------------------------------------------------------------------------

namespace {

void showPaymentButton(RegisterWindow& w, const QString& tip) {
    if (QAction* a = w.button(u"paivita"_s)) {
        a->setVisible(true);
        a->setToolTip(tip);
        // Here the button enters a payment, which its picture says.
        a->setIcon(runtime::standardIcon(u"emblem-default"_s, QStyle::SP_DialogApplyButton, &w));
    }
}

}  // namespace

void addTableDefinitionActions() {
    // The Finnish invoice forms all show the payment button; the payment
    // entry is the first one's, on the other two the button writes the
    // record (its check, its write and the number formats) and no more.
    for (const QString& name : {u"LASKUT.FLD"_s, u"LASKUT2.FLD"_s, u"LASKUT3.FLD"_s}) {
        DefinitionActions finnish;
        if (name == u"LASKUT.FLD")
            finnish.buttons.insert(u"paivita"_s,
                                   [](RegisterWindow& w) { paymentEntryCommand(w, false); });
        else
            finnish.buttons.insert(u"paivita"_s, [](RegisterWindow& w) { writeCurrentRecord(w); });
        finnish.onOpen <<
            [](RegisterWindow& w) { showPaymentButton(w, u"Maksusuorituksen kirjaus"_s); };
        addDefinitionActions(name, std::move(finnish));
    }

    DefinitionActions english;
    english.buttons.insert(u"paivita"_s, [](RegisterWindow& w) { paymentEntryCommand(w, true); });
    english.onOpen << [](RegisterWindow& w) {
        if (core::englishEdition()) showPaymentButton(w, core::TranslText(u"Payment entry"_s));
    };
    addDefinitionActions(u"INVOICES.FLD"_s, std::move(english));

    DefinitionActions purchases;
    purchases.onOpen << &showBarcodeBox;
    purchases.mayWrite << &askPaidAmountChange;
    purchases.beforeWrite << &keepBillerOnInvoice;
    addDefinitionActions(u"OSTOLASK.FLD"_s, std::move(purchases));

    DefinitionActions employees;
    // Before the first record is read, and once more when the window has
    // opened (which then changes nothing).
    employees.beforeRead << &updateTaxDates;
    employees.onOpen << &updateTaxDates;
    addDefinitionActions(u"PALKANSAAJAT.FLD"_s, std::move(employees));

    // The main window names the company from its record: a name saved here
    // shows there at once, not after the next start.
    for (const QString& name : {u"YHTIO.FLD"_s, u"OYHTIO.FLD"_s, u"COMPANY.FLD"_s, u"KPYHTIO.FLD"_s,
                                u"COMPANY_BK.FLD"_s, u"PYHTIO.FLD"_s}) {
        DefinitionActions company;
        company.afterWrite << [](RegisterWindow&) { core::showCompanyName(); };
        addDefinitionActions(name, std::move(company));
    }
}

}  // namespace kx::reg
