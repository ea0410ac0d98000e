#include "invoicing/contracts/batch_boxes_panel.h"

#include "core/company.h"
#include "core/locale_settings.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/ui/prompt.h"
#include "runtime/date_box.h"
#include "runtime/select_on_entry.h"

#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::invoicing {

namespace {

struct BoxSpec {
    const char* tag;
    int maxLength;
};

}  // namespace

QString termNote() {
    return u"Kaikki ajon laskut saavat tämän maksuehdon; asiakkaan tai jäsenen omaa "
           "maksuehtoa ei käytetä."_s;
}

QGroupBox* framed(QWidget* parent, const QString& title, QWidget* content) {
    auto* f = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return f;
}

BatchBoxesPanel::BatchBoxesPanel(BatchWindow window, const QString& title, QWidget* parent)
    : QGroupBox(title, parent), window_(window) {
    // The billing-data and metered windows keep the shorter boxes.
    const bool billing = window != BatchWindow::Laskujen_muodostus;
    const std::array<BoxSpec, 7> spec{{{"N", 8},
                                       {"P", 10},
                                       {"K", billing ? 25 : 28},
                                       {"P", 10},
                                       {"K", billing ? 20 : 28},
                                       {"K", billing ? 50 : 28},
                                       {"N2", 8}}};
    const QStringList captions = boxCaptions(window);
    auto* form = new QFormLayout(this);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(u"Label1_%1"_s.arg(i));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(u"Text1_%1"_s.arg(i));
        edit->setProperty("tag", QString::fromLatin1(spec[size_t(i)].tag));
        edit->setMaxLength(spec[size_t(i)].maxLength);
        edit->installEventFilter(this);
        // A box keeps the last batch's text (the period of "Laskutus ajalta"
        // above all): entering it selects that text to be typed over.
        runtime::selectsOnEntry(edit);
        if (i == 0 || i == 3) {
            // Shown, not typed into: the next number and the computed due date
            // (which the metered window lets the user change).
            edit->setReadOnly(i == 0 || window != BatchWindow::Vesilaskut);
            edit->setBackgroundRole(QPalette::Midlight);
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Midlight));
            edit->setPalette(p);
        }
        if (i == 4 || i == 5)
            label->setToolTip(u"Laskulle tulostuva laskutusjakso tai laskun aihe"_s);
        form->addRow(label, edit);
        label_[size_t(i)] = label;
        text_[size_t(i)] = edit;
        if (i == 2) {
            // Every invoice of the run takes this term, whatever a customer's
            // or member's own term is; the window says so where it is typed.
            auto* note = new QLabel(termNote(), this);
            note->setObjectName(u"lblMaksuehtoOhje"_s);
            note->setWordWrap(true);
            QFont small = note->font();
            small.setPointSizeF(small.pointSizeF() * 0.9);
            note->setFont(small);
            edit->setToolTip(termNote());
            form->addRow(QString(), note);
        }
    }
}

BatchBoxes BatchBoxesPanel::boxes() const {
    BatchBoxes b;
    for (size_t i = 0; i < 7; ++i) b.text[i] = text_[i]->text();
    return b;
}

void BatchBoxesPanel::setBox(int index, const QString& text) {
    text_[size_t(index)]->setText(text);
}

void BatchBoxesPanel::load(const QString& settingsFile, long nextNumber) {
    BatchBoxes b;
    readBatchSettings(settingsFile, window_, b);
    // A term or interest the company's batches have not set yet is the
    // company record's.
    if (b.text[2].isEmpty() || b.text[6].isEmpty()) {
        const core::YhtionLaskuehdot company = core::HaeYhtionLaskuehdot();
        if (b.text[2].isEmpty()) b.text[2] = company.maksuehto;
        if (b.text[6].isEmpty()) b.text[6] = company.viivKorko;
    }
    for (int i : {2, 4, 5, 6}) setBox(i, b.text[size_t(i)]);
    setBox(0, QString::number(nextNumber));
    setBox(1, QDate::currentDate().toString(core::GetShortDateFormat()));
    updateDueDate();
}

void BatchBoxesPanel::save(const QString& settingsFile) const {
    // A text the box refused is not kept for the next batch: the setting
    // stays as it was.
    BatchBoxes b = boxes();
    const QStringList captions = boxCaptions(window_);
    for (int i : {2, 6})
        if (!boxRefusal(i, b.text[size_t(i)]).isEmpty())
            b.text[size_t(i)] = core::LueTiedostoAsetus(settingsFile, captions[i]);
    saveBatchSettings(settingsFile, window_, b);
}

void BatchBoxesPanel::updateDueDate() {
    if (const auto due = dueDateText(text_[1]->text(), text_[2]->text())) setBox(3, *due);
}

bool BatchBoxesPanel::validate(int index) {
    QLineEdit* edit = text_[size_t(index)];
    const QString tag = edit->property("tag").toString();
    // A number or a term the box cannot take is told at once and stays in
    // the box to be mended; the run and the settings never take it.
    if (const QString refusal = boxRefusalMessage(window_, index, edit->text());
        !refusal.isEmpty()) {
        platform::ui::MsgBox(refusal, platform::ui::style::Exclamation);
        runtime::keepForCorrection(edit);
        return false;
    }
    if (tag == u"N"_s || tag == u"N0"_s) {
        const double n = core::leadingNumber(edit->text().trimmed());
        edit->setText(n == 0 ? QString() : QString::number(qint64(std::llround(n))));
    } else if (tag == u"P"_s || tag == u"D"_s) {
        if (edit->isReadOnly()) return true;
        runtime::checkDateBox(edit);
    }
    return true;
}

bool BatchBoxesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 7; ++i)
            if (watched == text_[size_t(i)]) {
                if (!validate(i)) break;
                if (i == 1 || i == 2) updateDueDate();
                if (i == 1) emit invoiceDateLeft();
            }
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace kx::invoicing
