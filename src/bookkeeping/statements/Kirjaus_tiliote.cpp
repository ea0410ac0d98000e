#include "bookkeeping/statements/Kirjaus_tiliote.h"

#include "bookkeeping/statements/booked_rows.h"
#include "bookkeeping/statements/kept_rows.h"
#include "bookkeeping/statements/statement_grid.h"

#include "core/context.h"
#include "core/date_entry.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/grid_events.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/box_rule.h"
#include "runtime/file_choice.h"
#include "shell/MDIForm1.h"
#include "shell/command_dispatch.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping::statements {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;
using platform::Money;
using platform::grid::Block;

namespace {
const QString kCaption = u"Tositetiliotteen kirjaus"_s;
// Widths as the grid is built; 0 is a hidden column.
constexpr double kWidths[Kirjaus_tiliote::kCols] = {0, 10, 0, 0, 6,  17, 20.12,
                                                    0, 0,  0, 0, 10, 10, 0};

int say(const QString& text, int buttons = style::Information) {
    return platform::ui::MsgBox(text, buttons, kCaption);
}
}  // namespace

QString statementSettingsFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"Kirjaus_tiliote.txt"_s));
}

Kirjaus_tiliote::Kirjaus_tiliote(platform::db::Database db, const QString& tulosTili,
                                 const QString& entryDate, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), tulosTili_(tulosTili), lastDate_(entryDate) {
    setWindowTitle(kCaption);
    setObjectName(u"Kirjaus_tiliote"_s);
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* file = bar->addMenu(u"&Tiedosto"_s);
    mHaeTiliote = file->addAction(u"&Avaa tiliote..."_s, this, &Kirjaus_tiliote::HaeTiliote);
    file->addSeparator();
    mTarkista = file->addAction(u"&Tarkista viennit"_s, this, [this] {
        if (TarkistaViennit()) say(u"Viennit tarkistettu. Virheitä ei havaittu."_s);
    });
    mKirjaa =
        file->addAction(u"&Kirjaa tiliote päiväkirjaan"_s, this, &Kirjaus_tiliote::KirjaaTiliote);
    mTallenna =
        file->addAction(u"T&allenna tiliote jatkokäsittelyä varten"_s, this, [this] { keep(0); });
    file->addSeparator();
    file->addAction(u"Tul&osta"_s);
    file->addAction(u"&Esikatsele"_s);
    file->addSeparator();
    file->addAction(u"&Sulje"_s, this, &QDialog::close);

    QMenu* edit = bar->addMenu(u"&Muokkaa"_s);
    mTilinumerot =
        edit->addAction(u"&Pankkitilinumerot"_s, this, &Kirjaus_tiliote::mTilinumerot_Click);
    edit->addSeparator();
    edit->addAction(u"&Valitse kaikki"_s, this, [this] { Spread1->selectAll(); });
    QAction* copy = edit->addAction(u"&Kopioi"_s, this, [this] {
        Spread1->selectAll();
        QGuiApplication::clipboard()->setText(
            Spread1->blockText(Block{1, 1, kCols, Spread1->lastDataRow()}));
    });
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    edit->addAction(u"&Liitä"_s)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    mLisaaRivi =
        edit->addAction(u"&Lisää rivi    (Alt-Insert)"_s, this, &Kirjaus_tiliote::LisaaRivi);
    mPoistaRivi =
        edit->addAction(u"&Poista rivi  (Alt-Delete)"_s, this, &Kirjaus_tiliote::PoistaRivi);
    edit->addSeparator();
    mTyhjenna = edit->addAction(u"&Tyhjennä"_s, this, &Kirjaus_tiliote::mTyhjenna_Click);

    QMenu* view = bar->addMenu(u"&Näytä"_s);
    const char16_t* columnItems[] = {u"Kustannuspaikka", u"Kustannuslaji", u"Projekti", u"Tilitys"};
    for (int i = 0; i < 4; ++i) {
        mSarakkeet[i] = view->addAction(QString::fromUtf16(columnItems[i]), this,
                                        [this, i] { toggleColumn(i); });
        mSarakkeet[i]->setCheckable(true);
    }
    view->addSeparator();
    mSarPalauta = view->addAction(u"Palauta alkuperäinen sarakeasettelu"_s, this,
                                  &Kirjaus_tiliote::restoreColumnLayout);
    view->addSeparator();
    MnuShowAllAccounts =
        view->addAction(u"Näytä kaikki tilit"_s, this, &Kirjaus_tiliote::TilitHakulistaan);
    MnuShowAllAccounts->setCheckable(true);
    QMenu* help = bar->addMenu(u"Ohje"_s);
    // The manual of the current program kind, as the main window's help gives it.
    help->addAction(u"Ohje"_s, this,
                    [] {
                        if (auto* main = shell::MDIForm1::instance()) main->HelpMnu_Click(0);
                    })
        ->setShortcut(QKeySequence(Qt::Key_F1));

    Toolbar1 = new QToolBar(this);
    const struct {
        const char16_t* key;
        const char16_t* tip;
        std::function<void()> action;
    } tools[] = {
        {u"avaa", u"Avaa tiliotetiedosto", [this] { HaeTiliote(); }},
        {u"kirjaa_ja_tallenna", u"Kirjaa / tallenna tiliote tositteiksi",
         [this] { KirjaaTiliote(); }},
        {u"tallenna", u"Tallenna", [this] { keep(0); }},
        {u"esikatsele", u"Esikatsele", {}},
        {u"tulosta", u"Tulosta", {}},
        {u"lisaarivi", u"Lisää rivi (Alt-Insert)", [this] { LisaaRivi(); }},
        {u"poistarivi", u"Poista rivi (Alt-Delete)", [this] { PoistaRivi(); }},
    };
    for (const auto& t : tools) {
        QAction* a = Toolbar1->addAction(QString::fromUtf16(t.tip));
        a->setObjectName(QString::fromUtf16(t.key));
        a->setToolTip(QString::fromUtf16(t.tip));
        if (t.action) connect(a, &QAction::triggered, this, t.action);
    }
    tbLisaaRivi = Toolbar1->findChild<QAction*>(u"lisaarivi"_s);
    tbPoistaRivi = Toolbar1->findChild<QAction*>(u"poistarivi"_s);
    layout->addWidget(Toolbar1);

    // Two rows of fields, each with its label just above it.
    auto* header = new QGridLayout;
    const auto field = [&](const QString& label, int row, int col) {
        auto* box = new QLineEdit(this);
        if (!label.isEmpty()) header->addWidget(new QLabel(label, this), row * 2, col);
        header->addWidget(box, row * 2 + 1, col);
        return box;
    };
    txtPankkitili = field(u"Pankkitili"_s, 0, 0);
    // The statement's bank account is checked as the statement accounts'
    // register checks it: a refused one never stays, the former comes back.
    reg::BoxRule::watch(txtPankkitili, u"T"_s, u"Pankkitili"_s, [box = txtPankkitili] {
        const reg::BoxRule* rule = reg::BoxRule::of(box);
        return rule ? rule->textOnEntry() : QString();
    });
    txtPKPTili = field(u"Pankkitili tai muu vastatili kirjanpidossa"_s, 0, 1);
    txtKPTilinimi = field({}, 0, 2);
    txtTosite = field(u"Tositenumerot"_s, 0, 3);
    txtFilename = field(u"Tiliotteen kansio- ja tiedostonimi"_s, 0, 4);
    txtAlkusaldo = field(u"Alkusaldo"_s, 1, 0);
    txtDebet = field(u"Panot"_s, 1, 1);
    txtKredit = field(u"Otot"_s, 1, 2);
    txtLoppusaldo = field(u"Loppusaldo"_s, 1, 3);
    header->setColumnStretch(4, 2);
    for (QLineEdit* box : {txtPankkitili, txtPKPTili, txtKPTilinimi, txtTosite, txtAlkusaldo,
                           txtDebet, txtKredit, txtLoppusaldo}) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
        box->setPalette(p);
    }
    layout->addLayout(header);
    connect(txtPKPTili, &QLineEdit::editingFinished, this, &Kirjaus_tiliote::txtPKPTili_LostFocus);

    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setColumnCount(kCols);
    Spread1->setRowCount(500);
    const char16_t* headers[] = {u"Vienti nro", u"Päiväys",    u"Tosite",  u"Tositelaji",
                                 u"Tili",       u"Tilin nimi", u"Selite",  u"Kust.paikka",
                                 u"Kust.laji",  u"Projekti",   u"Tilitys", u"Debet e",
                                 u"Kredit e",   u"Selite2"};
    for (int c = 1; c <= kCols; ++c) {
        Spread1->setText(c, 0, QString::fromUtf16(headers[c - 1]));
        Spread1->setColumnWidthChars(c, kWidths[c - 1]);
        Spread1->setColumnVisible(c, kWidths[c - 1] > 0);
    }
    layout->addWidget(Spread1, 1);
    setUpGrid();
    resize(1000, 600);
    const double twips = 1440.0 / logicalDpiX();
    setMinimumSize(static_cast<int>(1000 / twips), static_cast<int>(900 / twips));
    core::LueIkkunanSijainti(u"[Kirjaus_tiliote]"_s, this);

    txtFilename->setText(core::LueTiedostoAsetus(statementSettingsFile(), u"Tiedostonimi"_s));
    // The voucher window's choice; only "0" limits the list to the accounts in use.
    {
        QString file = core::IkkunaTiedosto, section = u"[Kirjaus]"_s;
        MnuShowAllAccounts->setChecked(
            file.isEmpty() || core::LueAsetus(file, section, u"AllAccountsInList"_s) != u"0"_s);
    }
    TilitHakulistaan();
    fillCodeLists();
    readAccountingYear();
}

void Kirjaus_tiliote::moveAmount(int col, int row) {
    // At most one amount column of a row holds an amount, as a positive number.
    const int other = col == CDebit ? CCredit : CDebit;
    const Money v = core::TekstiRahaksi(Spread1->text(col, row));
    if (v < Money()) {
        Spread1->setText(col, row, {});
        Spread1->setText(other, row, (-v).format(core::userLocale(), 2));
    } else if (v > Money()) {
        Spread1->setText(other, row, {});
    }
    LaskeTositeSummat();
}

void Kirjaus_tiliote::readAccountingYear() {
    QDate from, to;
    try {
        platform::db::Recordset rs = db_.openRecordset(u"SELECT * FROM Määrittelyt"_s,
                                                       platform::db::RecordsetType::Snapshot);
        if (rs.eof()) return;
        from = rs.value(u"Tilivuoden alkupv"_s).toDate();
        to = rs.value(u"Tilivuoden päättpv"_s).toDate();
    } catch (const platform::Error&) {
        return;
    }
    const auto shown = [](const QDate& d) {
        return d.isValid() ? d.toString(u"d.M.yyyy"_s) : u"0"_s;
    };
    const QString message =
        u"Tarkista tilivuoden alku- ja päättymispäivät: "_s + shown(from) + u" - "_s + shown(to);
    if (!from.isValid() || !to.isValid()) {
        say(message);
        return;
    }
    if (from >= to) say(message);
    firstMonth_ = from.year() * 100 + from.month();
    lastMonth_ = to.year() * 100 + to.month();
    Spread1->setTextCell(CType, -1, 60, platform::grid::CharSet::Digits);
    syncColumnItems();
    // The statement kept for completion comes back whole, with its head;
    // a reload is no change.
    const QList<StatementRow> kept = LueEdellTiliote(db_);
    if (!kept.isEmpty()) {
        const KeptHeader header = keptHeader(statementSettingsFile());
        txtPKPTili->setText(header.ledgerAccount);
        txtPKPTili_LostFocus();
        if (!header.bankAccount.isEmpty()) txtPankkitili->setText(header.bankAccount);
        txtAlkusaldo->setText(header.opening);
    }
    showRows(kept);
    Spread1->setChanged(false);
}

void Kirjaus_tiliote::showRows(const QList<StatementRow>& rows) {
    const QLocale locale = core::userLocale();
    Spread1->setRowCount(0);
    Spread1->setRowCount(std::max(500, static_cast<int>(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const StatementRow& r = rows.at(i);
        const QString cells[] = {QString(),
                                 r.date,
                                 r.voucher,
                                 r.type,
                                 r.account,
                                 r.accountName,
                                 r.description,
                                 r.costCentre,
                                 r.costType,
                                 r.project,
                                 r.code,
                                 r.amount > Money() ? r.amount.format(locale, 2) : QString(),
                                 r.amount < Money() ? (-r.amount).format(locale, 2) : QString(),
                                 r.archiveRef};
        for (int c = CDate; c <= kCols; ++c)
            if (!cells[c - 1].isEmpty()) Spread1->setText(c, i + 1, cells[c - 1]);
    }
    LaskeTositeSummat();
}

bool Kirjaus_tiliote::bankAccountRefused() {
    reg::BoxRule* rule = reg::BoxRule::of(txtPankkitili);
    return rule && rule->refusedOnWrite();
}

bool Kirjaus_tiliote::keep(int voucher) {
    if (bankAccountRefused()) return false;
    endTyping();
    const QList<StatementRow> rows = gridRows();
    if (!TallennaTiliote(db_, rows, voucher)) return false;
    Spread1->setChanged(false);
    try {
        if (voucher == 0)
            keepHeader(statementSettingsFile(),
                       {txtPankkitili->text(), txtPKPTili->text(), txtAlkusaldo->text()});
        else
            dropKeptHeader(statementSettingsFile());
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    return true;
}

void Kirjaus_tiliote::HaeTiliote() {
    // A read replaces the rows: typed accounts are not lost without a question.
    if (Spread1->lastDataRow() > 0 &&
        say(u"Tiliotteen tai tilitapahtumien haku tiedostosta.\n\nTyhjennetäänkö "
            "kirjaustaulukko."_s,
            style::OkCancel | style::Information) != answer::Ok)
        return;
    const QString path =
        runtime::ValitseKansioTaiTiedosto(txtFilename->text(), runtime::OpenFileChoice, {});
    if (!path.isEmpty()) readFile(path);
}

void Kirjaus_tiliote::readFile(const QString& path) {
    QFile f(path);
    if (!core::TiedostoOlemassa(path) || !f.open(QIODevice::ReadOnly)) {
        say(u"Tiedostoa "_s + path + u" ei löydy."_s);
        return;
    }
    const QByteArray bytes = f.readAll();
    if (!holdsStatementRecords(bytes)) {
        // Another kind of file chosen by mistake: said so, and the rows stay.
        say(u"Tiedosto "_s + path +
            u" ei ole TITO-tiliote: siitä ei löytynyt yhtään "
            "tiliotteen tietuetta."_s);
        return;
    }
    const Statement s = LueTiliote(db_, bytes);
    if (!s.complete) return;
    txtFilename->setText(path);
    setWindowTitle(kCaption + u" - "_s + QFileInfo(path).fileName());
    txtPankkitili->setText(s.bankAccount);
    txtPKPTili->setText(s.ledgerAccount);
    txtKPTilinimi->setText(s.ledgerName);
    txtTosite->setText(s.voucherRange());
    txtAlkusaldo->setText(s.opening.format(core::userLocale(), 2));
    // Rows without an account learn it from the kept rows.
    QList<StatementRow> rows = s.rows;
    TaydennaTilitiedot(db_, rows);
    showRows(rows);
    Spread1->setChanged(true);
    tellWhatTheBooksHold(s, rows);
}

void Kirjaus_tiliote::tellWhatTheBooksHold(const Statement& s, QList<StatementRow>& rows) {
    try {
        findBookedRows(db_, s.ledgerAccount, rows);
        const QString note = bookedRowsNote(rows);
        if (!note.isEmpty()) say(note);
        // The books' bank balance when the statement begins: its first day,
        // or the day of its first transaction when the basic record gives
        // none, so rows booked from that day on do not count.
        QDate first = s.periodStart;
        if (!first.isValid() && !rows.isEmpty()) first = core::parseDateText(rows.first().date);
        if (!first.isValid()) return;
        const Money books = bookBalanceBefore(db_, s.ledgerAccount, first);
        if (books == s.opening) return;
        // A second statement of the day (an intraday file) begins where the
        // day's statements booked before it end.
        const Money earlier = bookedEarlierThatDay(db_, s.ledgerAccount, first, rows);
        if (!earlier.isZero() && books + earlier == s.opening) return;
        const QLocale locale = core::userLocale();
        QString text = u"Tiliotteen alkusaldo "_s + s.opening.format(locale, 2) +
                       u" ei täsmää kirjanpitoon: tilin "_s + s.ledgerAccount + u" saldo ennen "_s +
                       first.toString(u"dd.MM.yyyy"_s) + u" on "_s + books.format(locale, 2);
        if (!earlier.isZero())
            text += u" ja saman päivän jo kirjattujen tiliotteiden jälkeen "_s +
                    (books + earlier).format(locale, 2);
        say(text + u"."_s);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
}

void Kirjaus_tiliote::LaskeTositeSummat() {
    // Column 12 is money out of the bank, column 13 money in.
    Money out, in;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        out += core::TekstiRahaksi(Spread1->text(CDebit, r));
        in += core::TekstiRahaksi(Spread1->text(CCredit, r));
    }
    const QLocale locale = core::userLocale();
    txtDebet->setText(in.format(locale, 2));
    txtKredit->setText(out.format(locale, 2));
    const Money opening = core::TekstiRahaksi(txtAlkusaldo->text());
    txtLoppusaldo->setText((opening + (in - out)).format(locale, 2));
}

QList<StatementRow> Kirjaus_tiliote::gridRows() const {
    QList<StatementRow> rows;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        StatementRow row = rowTextsOf(*Spread1, r);
        // Column 12 first; an empty or zero one gives minus column 13.
        const Money debit = core::TekstiRahaksi(Spread1->text(CDebit, r));
        row.amount = !debit.isZero() ? debit : -core::TekstiRahaksi(Spread1->text(CCredit, r));
        row.archiveRef = Spread1->text(CText2, r).trimmed();  // hidden: the bank's own
        rows << row;
    }
    return rows;
}

void Kirjaus_tiliote::endTyping() {
    // Menus and buttons take no focus: a cell still being typed into is ended
    // with its rules (the date check, the amount's side) before the rows are
    // read.
    if (Spread1->isEditing()) Spread1->setEditMode(false);
}

bool Kirjaus_tiliote::TarkistaViennit() {
    endTyping();
    QList<StatementRow> rows = gridRows();
    QString name;
    const RowCheck check = TarkistaRivit(db_, rows, txtPKPTili->text().trimmed(), &name, true,
                                         firstMonth_, lastMonth_, kCaption);
    txtKPTilinimi->setText(name);
    // The check trims the cells; the grid shows what is posted.
    for (int i = 0; i < rows.size(); ++i) {
        Spread1->setText(CAccount, i + 1, rows.at(i).account);
        Spread1->setText(CDate, i + 1, rows.at(i).date);
    }
    if (!check.ok && check.failedRow > 0)
        Spread1->setActiveCell(check.accountCell ? CAccount : CDate, check.failedRow);
    if (check.ok && !rows.isEmpty()) lastDate_ = rows.last().date;
    return check.ok;
}

void Kirjaus_tiliote::KirjaaTiliote() {
    if (bankAccountRefused()) return;
    PostResult p;
    if (TarkistaViennit()) {
        QList<StatementRow> rows = gridRows();
        const QString ledger = txtPKPTili->text().trimmed();
        try {
            findBookedRows(db_, ledger, rows);
        } catch (const platform::Error& e) {
            core::KasitteleVirhe(e);
            return;
        }
        bool booked = false;
        for (const StatementRow& r : rows) booked = booked || r.bookedVoucher > 0;
        const QList<StatementRow> toBook = rowsToBook(rows, kCaption);
        bool any = false;
        for (const StatementRow& r : toBook) any = any || !r.amount.isZero();
        if (booked && !any) {
            // Every row was in the books and the user kept them there once:
            // nothing posts, and the statement is not kept for completion.
            say(u"Tiliotteen tapahtumat on jo kirjattu. Mitään ei kirjattu."_s);
            return;
        }
        p = statements::KirjaaTiliote(db_, journalNames(false), tulosTili_, toBook, ledger,
                                      txtKPTilinimi->text());
    }
    if (!p.ok) {
        // Not posted (nothing to post included): the rows are kept for completion.
        txtTosite->clear();
        keep(0);
        return;
    }
    added_ = true;
    txtTosite->setText(p.first == p.last ? QString::number(p.first)
                                         : u"%1-%2"_s.arg(p.first).arg(p.last));
    Spread1->setChanged(false);
    say(u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot "_s +
        txtTosite->text());
    keep(p.last);
}

void Kirjaus_tiliote::txtPKPTili_LostFocus() {
    const QString account = txtPKPTili->text();
    if (account.isEmpty()) {
        txtKPTilinimi->clear();
        txtPankkitili->clear();
        return;
    }
    try {
        platform::db::Recordset a =
            db_.openRecordset(u"SELECT [Tilin nimi] FROM Tilit WHERE Tilinumero = ?"_s,
                              platform::db::RecordsetType::Snapshot, {account});
        if (a.eof()) {
            txtKPTilinimi->clear();
            txtPankkitili->clear();
            return;
        }
        txtKPTilinimi->setText(a.value(0).isNull() ? QString() : a.value(0).toText());
        platform::db::Recordset m =
            db_.openRecordset(u"SELECT Pankkitilinumero FROM Titotilit WHERE Tilinumero = ?"_s,
                              platform::db::RecordsetType::Snapshot, {account});
        txtPankkitili->setText(m.eof() || m.value(0).isNull() ? QString() : m.value(0).toText());
    } catch (const platform::Error&) {
        // A failed look-up leaves the fields as they were.
    }
}

void Kirjaus_tiliote::mTilinumerot_Click() {
    shell::CommandArguments a;
    a.otsikko = u"Tositetiliotteiden tilinumerot"_s;
    a.modal = 1;
    shell::SuoritaToiminto(a);
    // The upkeep was modal: the header shows the mapping as it now stands.
    txtPKPTili_LostFocus();
}

void Kirjaus_tiliote::LisaaRivi() {
    const int r = Spread1->activeRow();
    if (r <= 0) return;
    // A further posting row of the same voucher.
    const QString date = Spread1->text(CDate, r), voucher = Spread1->text(CVoucher, r),
                  type = Spread1->text(CType, r);
    Spread1->insertRow(r);
    Spread1->setText(CDate, r, date);
    Spread1->setText(CVoucher, r, voucher);
    Spread1->setText(CType, r, type);
}

void Kirjaus_tiliote::PoistaRivi() {
    const int r = Spread1->activeRow();
    if (r <= 0) return;
    Spread1->deleteRow(r);
    LaskeTositeSummat();
}

void Kirjaus_tiliote::mTyhjenna_Click() {
    // The header, the totals and the changed flag stay as they were.
    const bool changed = Spread1->isChanged();
    Spread1->setRowCount(0);
    Spread1->setRowCount(500);
    Spread1->setChanged(changed);
}

void Kirjaus_tiliote::done(int result) {
    if (Spread1->isEditing()) {
        Spread1->setEditMode(false);
        return;
    }
    if (Spread1->lastDataRow() > 0 && Spread1->isChanged()) {
        const int a = say(u"Tallennetaanko?"_s, style::YesNoCancel | style::Exclamation);
        if (a == answer::Cancel) return;
        if (a == answer::Yes) {
            // A refused bank account keeps the window open for its correction.
            if (bankAccountRefused()) return;
            keep(0);
        }
    }
    try {
        core::TallennaIkkunanSijainti(u"[Kirjaus_tiliote]"_s, this);
    } catch (const platform::Error& e) {
        core::KasitteleVirhe(e);
    }
    core::TallennaTiedostoAsetus(statementSettingsFile(), u"Tiedostonimi"_s, txtFilename->text());
    QDialog::done(result);
}

}  // namespace kx::bookkeeping::statements
