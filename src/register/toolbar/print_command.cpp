// "tulosta", "esikatsele" and "email": the record written first, one of the
// definition's reports chosen and handed to the command dispatcher with the
// record's key as its first criterion, or the stored PDF of a received
// invoice shown; a printed or e-mailed invoice stamped with the date.

#include "register/register_window.h"

#include "core/context.h"
#include "core/translation.h"
#include "dispatch/RptRajaus.h"
#include "dispatch/handover.h"
#include "dispatch/report_email.h"
#include "dispatch/report_output.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/decimals.h"
#include "register/popup_choice.h"
#include "register/toolbar/record_print.h"
#include "runtime/controls.h"
#include "runtime/pdf_viewer_x_form.h"
#include "shell/command_dispatch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
namespace style = platform::ui::style;

bool RegisterWindow::checkBeforeCommand() {
    // A cell still being edited ends first: what it shows is part of the
    // record, its rows and totals.
    if (auto* g = grid1(); g && g->isEditing()) g->setEditMode(false);
    data1Tag.clear();
    if (Data1.runValidate(DataControl::Update, 0) == DataControl::Cancel) return false;
    return data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) != 0;
}

bool RegisterWindow::writeBeforeCommand() {
    if (!checkBeforeCommand()) return false;
    if (web() || !Data1.recordset().isOpen()) return true;
    // A write that fails has been told about, and the command stops there:
    // no report may show what the database does not hold.
    if ((Data1.recordset().editMode() == db::EditMode::Adding || Data1.anyChanged()) &&
        !writeRecord())
        return false;
    // A record not yet written has no stored key for its rows to carry, so
    // its rows wait through the first write; with the record now stored they
    // are written with it, and the report shows them.
    if (const platform::grid::SpreadGrid* g = grid1(); g && g->isChanged()) {
        data1Tag.clear();
        Data1.runValidate(DataControl::Update, 0);
        if (data1Tag.compare(u"Virhe"_s, Qt::CaseInsensitive) == 0) return false;
        if (Data1.anyChanged() && !writeRecord()) return false;
    }
    Desimaalit(this);
    return true;
}

bool RegisterWindow::writeTypedRecordsOf(const QString& table) {
    // The table a window shows is the first one its record source reads.
    static const QRegularExpression from(u"\\bFROM\\s+\\[?([^\\]\\s,;]+)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* window = qobject_cast<RegisterWindow*>(widget);
        if (!window || window->twin_ || !window->isVisible()) continue;
        const QRegularExpressionMatch m = from.match(window->Data1.recordSource());
        if (!m.hasMatch() || m.captured(1).compare(table, Qt::CaseInsensitive) != 0) continue;
        if (!window->Data1.recordset().isOpen()) continue;
        const bool pending = window->Data1.recordset().editMode() != db::EditMode::None ||
                             window->Data1.anyChanged() ||
                             (window->grid1() && window->grid1()->isChanged());
        if (pending && !window->writeBeforeCommand()) return false;
    }
    return true;
}

void RegisterWindow::reportCommand(const QString& key) {
    const QString list = label(u"lblReportName"_s) ? label(u"lblReportName"_s)->text() : QString();
    if (!twin_ && isStoredPdfList(list)) {
        const std::optional<platform::Value> name = recordValue(u"Tiedosto"_s);
        if (!name) db::throwDbError(db::DbMessage::ItemNotFound, {u"Tiedosto"_s});
        const StoredPdf pdf = findStoredPdf(core::TyoKansio, name->isNull() ? QString() : name->toText());
        if (pdf.outcome == StoredPdf::Outcome::NoName) return;
        if (pdf.outcome == StoredPdf::Outcome::Found)
            runtime::PDFViewerXForm::showPdf(pdf.path, QString());
        else
            platform::ui::MsgBox(storedPdfMissingMessage(pdf.shownPath), style::Information);
        return;
    }
    if (!writeBeforeCommand()) return;
    if (list.isEmpty()) return;

    QString entry = list;
    const QStringList entries = reportEntries(list);
    if (entries.size() > 1) {
        QStringList captions;
        for (const QString& e : entries) captions << (e.trimmed() == u"-" ? u"-"_s : core::TranslText(e));
        const int chosen = popupChoice(this, captions);
        if (chosen < 0) return;
        entry = entries[chosen];
    }

    dispatch::RptRajaus& dialog = dispatch::RptRajaus::load();
    const QString selectField =
        label(u"lblReportSelect"_s) ? label(u"lblReportSelect"_s)->text().trimmed() : QString();
    if (!selectField.isEmpty()) {
        const std::optional<platform::Value> value = recordValue(selectField);
        if (!value) {
            dispatch::RptRajaus::unload();
            db::throwDbError(db::DbMessage::ItemNotFound, {selectField});
        }
        const QString text = value->isNull() ? QString() : value->toText();
        dialog.Text1[0]->setText(text);
        dialog.Text2[0]->setText(text);
    }
    dialog.tag = dispatch::RptRajaus::kNoDisplay;
    const bool print = key == u"tulosta";
    const bool email = key == u"email";
    if (print) {
        if (!twin_ && !dispatch::ValitseTulostin()) {
            dispatch::RptRajaus::unload();
            return;
        }
        dialog.setDestination(u"Printer"_s);
    } else if (email) {
        // The mail of an invoice whose first row is a maintenance product
        // (its code begins with "Y") may take the maintenance message as its
        // body; the e-mail output decides by the company's setting.
        dispatch::SahkopostiRiviTeksti = firstRowProductCode();
        dialog.setDestination(u"EMail"_s);
    } else {
        dialog.setDestination(u"Window"_s);
    }
    shell::SuoritaToiminto(entry);
    dispatch::RptRajaus::unload();

    if (!twin_) {
        // LatausKeskeytetty stays set when the report or its message did not
        // go out; only what went is stamped.
        if ((print || email) && !dispatch::LatausKeskeytetty) UpdateEMailDate();
        dispatch::LatausKeskeytetty = false;
        if ((print || email) && writesOwnDeliveryMark(entry)) Data1.showRecord();
    } else if (!email && entry.compare(u"Verkkolaskut"_s, Qt::CaseInsensitive) == 0) {
        Data1.showRecord();
    }
}

QString RegisterWindow::firstRowProductCode() const {
    const platform::grid::SpreadGrid* g = grid1();
    if (!g) return {};
    const QStringList fields = g->property("columnFields").toStringList();
    const int column = static_cast<int>(fields.indexOf(u"TUOTEKOODI"_s)) + 1;
    return column > 0 ? g->text(column, 1) : QString();
}

void RegisterWindow::UpdateEMailDate() {
    for (int i = 0;; ++i) {
        QLineEdit* box = text1(i);
        if (!box) return;
        if (box->property("dataField").toString().compare(u"lahetystapa"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (const std::optional<QString> stamped = stampedDeliveryText(box->text(), registerToday())) {
            box->setText(*stamped);
            DataControl::setDataChanged(box, true);
        }
        return;
    }
}

}  // namespace kx::reg
