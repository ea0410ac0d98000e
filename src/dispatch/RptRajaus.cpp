#include "dispatch/RptRajaus.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/openers.h"
#include "dispatch/report_output.h"
#include "dispatch/rptExport.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_date_pick.h"
#include "runtime/remote_drives.h"
#include "runtime/select_on_entry.h"
#include "runtime/window_translation.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace style = platform::ui::style;

namespace {

const QString kPlacement = u"[rptSelections]"_s;

// The design's twips on the screen: 15 twips a pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kFrameLeft = 8;
constexpr int kFrameTop = 8;
constexpr int kFrameWidth = px(4650);
constexpr int kBoxLeft = px(300);
constexpr int kToLeft = px(2520);
constexpr int kBoxWidth = px(1800);
constexpr int kBoxHeight = 22;
constexpr int kDashLeft = px(2220);
constexpr int kComboWidth = px(4035);
constexpr int kButtonWidth = px(1700);  // wide enough for "Sähköpostiin" in the program font
constexpr int kButtonHeight = px(510);
constexpr int kBottomRoom = px(510);

int boxTop(int row) { return px(540 + 600 * row); }

QPointer<RptRajaus>& theDialog() {
    static QPointer<RptRajaus> dialog;
    return dialog;
}

}  // namespace

RptRajaus::RptRajaus(QWidget* parent) : QDialog(parent) {
    setObjectName(u"RptRajaus"_s);
    setWindowTitle(u"Tulostus"_s);
    setModal(true);
    Frame1 = new QGroupBox(u"Raportin rajaus"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setGeometry(kFrameLeft, kFrameTop, kFrameWidth, boxTop(4) + kBoxHeight + 20);
    const QIcon calendar = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int i = 0; i < 5; ++i) {
        Label1[i] = new QLabel(Frame1);
        Label1[i]->setObjectName(u"Label1_%1"_s.arg(i));
        Label1[i]->setGeometry(kBoxLeft, boxTop(i) - px(240), kComboWidth, px(240));
        Text1[i] = new QLineEdit(Frame1);
        Text1[i]->setObjectName(u"Text1_%1"_s.arg(i));
        Text1[i]->setGeometry(kBoxLeft, boxTop(i), kBoxWidth, kBoxHeight);
        Label2[i] = new QLabel(u"-"_s, Frame1);
        Label2[i]->setObjectName(u"Label2_%1"_s.arg(i));
        Label2[i]->setGeometry(kDashLeft, boxTop(i), px(300), kBoxHeight);
        Text2[i] = new QLineEdit(Frame1);
        Text2[i]->setObjectName(u"Text2_%1"_s.arg(i));
        Text2[i]->setGeometry(kToLeft, boxTop(i), kBoxWidth, kBoxHeight);
        for (auto [buttons, box] :
             {std::pair{&cmdDatePicker, Text1[i]}, std::pair{&cmdDatePicker2, Text2[i]}}) {
            auto* b = new QToolButton(Frame1);
            b->setIcon(calendar);
            b->setGeometry(box->x() + kBoxWidth - px(255) - 2, boxTop(i) + 2, px(255),
                           kBoxHeight - 4);
            b->hide();
            (*buttons)[i] = b;
        }
        cmdDatePicker[i]->setObjectName(u"cmdDatePicker_%1"_s.arg(i));
        cmdDatePicker2[i]->setObjectName(u"cmdDatePicker2_%1"_s.arg(i));
        connect(cmdDatePicker[i], &QToolButton::clicked, this, [this, i] { pickDate(i, false); });
        connect(cmdDatePicker2[i], &QToolButton::clicked, this, [this, i] { pickDate(i, true); });
        Text1[i]->installEventFilter(this);
        Text2[i]->installEventFilter(this);
        runtime::selectsOnEntry(Text1[i]);
        runtime::selectsOnEntry(Text2[i]);
    }
    for (int k = 0; k < 2; ++k) {
        Combo1[k] = new QComboBox(Frame1);
        Combo1[k]->setObjectName(u"Combo1_%1"_s.arg(k));
        Combo1[k]->setGeometry(kBoxLeft, boxTop(k), kComboWidth, kBoxHeight + 2);
        Combo1[k]->hide();
    }
    const int buttonsLeft = kFrameLeft + kFrameWidth + 8;
    const auto button = [&](const QString& name, const QString& caption, int index,
                            QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setGeometry(buttonsLeft, kFrameTop + 8 + index * (kButtonHeight + 6), kButtonWidth,
                       kButtonHeight);
        return b;
    };
    CmdToWindow = button(u"CmdToWindow"_s, u"&Esikatsele"_s, 0, QStyle::SP_FileDialogContentsView);
    CmdToPrinter = button(u"CmdToPrinter"_s, u"&Tulosta"_s, 1, QStyle::SP_DialogSaveButton);
    cmdToEmail = button(u"cmdToEmail"_s, u"&Sähköpostiin"_s, 2, QStyle::SP_MessageBoxInformation);
    CmdToFile = button(u"CmdToFile"_s, u"&Tiedostoon"_s, 3, QStyle::SP_DriveHDIcon);
    connect(CmdToWindow, &QPushButton::clicked, this, [this] { CmdToWindow_Click(); });
    connect(CmdToPrinter, &QPushButton::clicked, this, [this] { CmdToPrinter_Click(); });
    connect(cmdToEmail, &QPushButton::clicked, this, [this] { cmdToEmail_Click(); });
    connect(CmdToFile, &QPushButton::clicked, this, [this] { CmdToFile_Click(); });
    // Cancel leaves no destination, which every caller reads as cancelled.
    cmdCancel = button(u"cmdCancel"_s, u"Peruuta"_s, 4, QStyle::SP_DialogCancelButton);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    setFixedSize(buttonsLeft + kButtonWidth + 8,
                 std::max(kFrameTop + Frame1->height() + kBottomRoom,
                          cmdCancel->y() + cmdCancel->height() + kBottomRoom));

    try {
        core::LueIkkunanSijainti(kPlacement, this);
    } catch (...) {
        // A window without its remembered place opens where Qt puts it.
    }
    if (core::englishEdition()) retranslate();
}

RptRajaus::~RptRajaus() {
    try {
        core::TallennaIkkunanSijainti(kPlacement, this);
    } catch (...) {
        // The placement is a convenience; unloading goes on without it.
    }
}

RptRajaus& RptRajaus::load() {
    if (!theDialog()) theDialog() = new RptRajaus;
    return *theDialog();
}

RptRajaus* RptRajaus::loaded() { return theDialog().data(); }

void RptRajaus::unload() {
    if (RptRajaus* d = theDialog()) {
        theDialog() = nullptr;
        d->hide();
        delete d;
    }
}

void RptRajaus::retranslate() {
    setWindowTitle(u"Report"_s);
    Frame1->setTitle(u"Report selection"_s);
    CmdToWindow->setText(u"Preview"_s);
    CmdToPrinter->setText(u"Print"_s);
    cmdToEmail->setText(u"E-mail"_s);
    CmdToFile->setText(u"To file"_s);
    cmdCancel->setText(u"Cancel"_s);
    for (int i = 0; i < 5; ++i) {
        cmdDatePicker[i]->setToolTip(u"Pick date from the calendar"_s);
        cmdDatePicker2[i]->setToolTip(u"Pick date from the calendar"_s);
    }
    runtime::TranslForm(this);
}

void RptRajaus::hideRow(int r) {
    Label2[r]->hide();
    Label1[r]->hide();
    Text1[r]->hide();
    Text2[r]->hide();
    cmdDatePicker[r]->hide();
    cmdDatePicker2[r]->hide();
}

void RptRajaus::setRow(int i, const QString& caption, RowKind kind, const QString& field) {
    rows_[i] = RowState{kind, field, false, {}, {}};
    Label1[i]->setText(caption);
    Label1[i]->show();
    Text1[i]->show();
    Text2[i]->show();
    Label2[i]->setText(u"-"_s);
    Label2[i]->show();
    cmdDatePicker[i]->setVisible(kind == RowKind::Date);
    cmdDatePicker2[i]->setVisible(kind == RowKind::Date);
    rowCount_ = std::max(rowCount_, i + 1);
}

void RptRajaus::hideRowsFrom(int first) {
    for (int row = first; row < 5; ++row) {
        Label1[row]->hide();
        Label2[row]->hide();
        Text1[row]->hide();
        Text2[row]->hide();
        cmdDatePicker[row]->hide();
        cmdDatePicker2[row]->hide();
    }
    Frame1->setFixedHeight(Text1[2]->y());
}

void RptRajaus::setUpRows(const ReportCommand& command) {
    // Each command lays the dialog out whole: one left loaded by an earlier
    // command (the delivery commands end with it loaded) kept that command's
    // hidden buttons, button text and code-list boxes, so after an e-invoice
    // batch the barcode form offered only Esikatsele and Peruuta, and a
    // later command read its criteria from the wrong boxes, until a restart.
    CmdToWindow->setText(core::englishEdition() ? u"Preview"_s : u"&Esikatsele"_s);
    CmdToWindow->show();
    for (QPushButton* b : {CmdToPrinter, cmdToEmail, CmdToFile})
        b->setVisible(!command.previewOnly);
    for (QComboBox* combo : Combo1) combo->hide();
    for (RowState& r : rows_) r.codeList = false;
    rowCount_ = 0;
    for (int i = 0; i < int(command.rows.size()) && i < 5; ++i) {
        const CriteriaRow& r = command.rows[i];
        setRow(i, r.caption, r.kind, r.field);
        if (!r.codeList) continue;
        const int k = int(command.codeListRows.indexOf(i));
        rows_[i].codeList = true;
        Label2[i]->hide();
        Text1[i]->hide();
        Text2[i]->hide();
        cmdDatePicker[i]->hide();
        cmdDatePicker2[i]->hide();
        Combo1[k]->clear();
        Combo1[k]->addItems(command.comboValues.value(k));
        Combo1[k]->move(Combo1[k]->x(), Text1[i]->y());
        Combo1[k]->show();
    }
    const int last = command.viimeinenRivi;
    for (int r = last + 1; r < 5; ++r) hideRow(r);
    int frameHeight = Frame1->height();
    if (last <= 1)
        frameHeight = boxTop(2);
    else if (last == 2)
        frameHeight = boxTop(3);
    else if (last == 3)
        frameHeight = boxTop(4);
    Frame1->resize(Frame1->width(), frameHeight);
    if (last >= 0 && !command.rows[last].field.contains(u'.')) {
        Text2[last]->hide();
        Label2[last]->setText(QString());
    }
    int height = Frame1->y() + frameHeight + kBottomRoom;
    height = std::max(height, cmdCancel->y() + cmdCancel->height() + kBottomRoom);
    setFixedSize(width(), height);
}

CriteriaRow RptRajaus::row(int i) const {
    CriteriaRow r;
    r.caption = Label1[i]->text();
    r.kind = rows_[i].kind;
    r.field = rows_[i].field;
    r.codeList = rows_[i].codeList;
    r.range = !Label2[i]->text().isEmpty();
    r.from = rows_[i].from;
    r.from.text = Text1[i]->text();
    r.to = rows_[i].to;
    r.to.text = Text2[i]->text();
    return r;
}

void RptRajaus::TextFmt(QLineEdit* box, int r) {
    RowState& state = rows_[r];
    CriteriaBox& literal = box == Text1[r] ? state.from : state.to;
    const CriteriaBox before = literal;
    literal.text = box->text();
    if (state.kind == RowKind::Date && literal.text.isEmpty()) {
        // An empty date box keeps the literals it had.
        literal.value = platform::Value();
        return;
    }
    normaliseBox(state.kind, literal, core::userLocale());
    if (state.kind == RowKind::Date && literal.text.isEmpty()) {
        literal.formulaLiteral = before.formulaLiteral;
        literal.jetLiteral = before.jetLiteral;
    }
    if (state.kind != RowKind::Text) box->setText(literal.text);
}

bool RptRajaus::KentatOk() {
    for (int i = 0; i < 5; ++i) {
        if (rows_[i].kind != RowKind::Date) continue;
        for (QLineEdit* box : {Text1[i], Text2[i]}) {
            if (box->isHidden() || box->text().isEmpty() || isCriteriaDate(box->text())) continue;
            if (core::englishEdition())
                core::TranslMsgBox(u"Date error"_s, style::Information);
            else
                platform::ui::MsgBox(u"Anna päivämäärä muodossa pp.kk.vvvv"_s, style::Information);
            box->setFocus();
            return false;
        }
    }
    return true;
}

bool RptRajaus::cmdOk_Click() {
    for (int i = 0; i < 5; ++i) {
        TextFmt(Text1[i], i);
        TextFmt(Text2[i], i);
    }
    if (!KentatOk()) return false;
    if (acceptCheck && isVisible() && !acceptCheck(*this)) return false;
    QList<CriteriaRow> rows;
    for (int i = 0; i < rowCount_; ++i) {
        CriteriaRow r = row(i);
        if (r.codeList) {
            int k = 0;
            for (int j = 0; j < i; ++j) k += rows_[j].codeList ? 1 : 0;
            r.chosen = k < 2 && Combo1[k]->isVisibleTo(this) ? Combo1[k]->currentText() : QString();
        }
        rows << r;
    }
    results_ = buildCriteria(rows);
    hide();
    return true;
}

void RptRajaus::Text1_LostFocus(int r) {
    TextFmt(Text1[r], r);
    // A row that held one value (its to box the copy of its from box) stays
    // one value when its from box is typed over: a to box left at the old
    // value would make a reversed range that selects nothing.
    const bool single = !fromOnEntry_[r].isEmpty() && Text2[r]->text() == fromOnEntry_[r];
    if (Text2[r]->text().isEmpty() || single) Text2[r]->setText(Text1[r]->text());
    fromOnEntry_[r].clear();
}

void RptRajaus::Text2_LostFocus(int r) { TextFmt(Text2[r], r); }

bool RptRajaus::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 5; ++i) {
        if (watched != Text1[i] && watched != Text2[i]) continue;
        if (event->type() == QEvent::FocusIn && watched == Text1[i])
            fromOnEntry_[i] = Text1[i]->text();
        if (event->type() == QEvent::FocusOut) {
            if (watched == Text1[i])
                Text1_LostFocus(i);
            else
                Text2_LostFocus(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString RptRajaus::destination() const { return CmdToWindow->property("tag").toString(); }

void RptRajaus::setDestination(const QString& word) { CmdToWindow->setProperty("tag", word); }

void RptRajaus::CmdToWindow_Click() {
    setDestination(u"Window"_s);
    cmdOk_Click();
}

void RptRajaus::CmdToPrinter_Click() {
    if (ValitseTulostin()) {
        setDestination(u"Printer"_s);
        if (!cmdOk_Click()) return;
    }
    hide();
}

void RptRajaus::CmdToFile_Click() {
    QString path;
    {
        rptExport exportWindow(windowTitle(), this);
        exportWindow.exec();
        if (exportWindow.tag() == u"Ok") path = exportWindow.txtFileName->text();
    }
    if (!path.isEmpty()) {
        if (runtime::TarkistaTulostustiedosto(path)) {
            setDestination(u"ToFile"_s);
            filePath_ = path;
            if (!cmdOk_Click()) return;
        } else if (core::englishEdition()) {
            core::TranslMsgBox(u"Cannot print to selected folder or file."_s, style::Information);
        } else {
            platform::ui::MsgBox(u"Valittuun kansioon tai tiedostoon ei voi tulostaa."_s,
                                 style::Information);
        }
    }
    hide();
}

void RptRajaus::cmdCancel_Click() {
    setDestination(QString());
    reject();
}

void RptRajaus::cmdToEmail_Click() {
    setDestination(u"ReportToEMail"_s);
    cmdOk_Click();
}

void RptRajaus::pickDate(int r, bool second) {
    runtime::frmDatePick picker(this);
    const QPoint at = mapToGlobal(QPoint(0, 0)) + Frame1->pos() + Text1[r]->pos();
    picker.move(at.x() + px(240), at.y() + Text1[r]->height() + px(400));
    picker.exec();
    if (picker.pickedDate().isValid()) (second ? Text2[r] : Text1[r])->setText(picker.tag());
}

}  // namespace kx::dispatch
