#pragma once

// What the payroll output windows share: the pay dates that have something
// to pay, newest first, and the batches of a date, each as a combo box's
// list; the box of built records; and the guard of their handlers.

#include "core/error_handler.h"
#include "platform/error.h"

#include <QDate>

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace kx::payroll::outputs {

// Fills the list with at most limit dates (short date format) of the pays
// with Maksetaan above 0, newest first.
void fillPayDates(QComboBox* list, int limit);

// Fills the list with the batches (Kuukausi, ascending) of the pays of the
// date with Maksetaan above 0; a Null batch as the empty text.
void fillBatches(QComboBox* list, QDate payDate);

// The box that shows built records: fixed-pitch "Courier New", no
// wrapping, and nothing the user types goes in.
QPlainTextEdit* newRecordBox(QWidget* parent);

// A failure of the database or a file under a handler is shown by the
// central error handler and ends the handler; the window stays open.
template <typename F>
void guarded(F step) {
    try {
        step();
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

}  // namespace kx::payroll::outputs
