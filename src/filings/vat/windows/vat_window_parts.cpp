#include "filings/vat/windows/vat_window_parts.h"

#include "core/files.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "register/fields/box_rule.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx::filings::vat {

namespace ui = platform::ui;
using platform::grid::SpreadGrid;

TestBoxes makeTestBoxes() {
    TestBoxes boxes;
    boxes.frame = new QGroupBox(u"Testitila"_s);
    boxes.test = new QCheckBox(u"Testilähetys"_s);
    boxes.surfaceTest = new QCheckBox(u"Pintatesti"_s);
    auto* row = new QHBoxLayout(boxes.frame);
    row->addWidget(boxes.test);
    row->addWidget(boxes.surfaceTest);
    boxes.frame->setVisible(false);
    return boxes;
}

LoginBoxes makeLoginBoxes(const QString& ownerLabel, const QString& senderLabel) {
    LoginBoxes b;
    b.frame = new QGroupBox(u"Kirjautuminen, tunnus ja salasana"_s);
    auto* grid = new QGridLayout(b.frame);
    b.dataOwner = new QLineEdit;
    b.dataOwner->setToolTip(
        u"Yhtiön y-tunnus, jonka aineisto lähetetään (tarkista kohdassa "
        "Yhtiöt/Yhtiön nimi ja tilikausitiedot)"_s);
    // The business ID the return is filed for goes into the file as field
    // 010: it is checked as every business ID is, and a refused one never
    // stays in the box (the one it had comes back).
    reg::BoxRule::watch(b.dataOwner, u"Y"_s, ownerLabel, [box = b.dataOwner] {
        const reg::BoxRule* rule = reg::BoxRule::of(box);
        return rule ? rule->textOnEntry() : QString();
    });
    b.sender = new QLineEdit;
    b.password = new QLineEdit;
    b.password->setEchoMode(QLineEdit::Password);
    b.savePassword = new QCheckBox(u"Tallenna salasana"_s);
    b.showPassword = new QCheckBox(u"Näytä salasana"_s);
    b.help = new QPushButton(u"Kirjautumisohje"_s);
    // Each box holds a business ID, a user name or a password whole.
    for (QLineEdit* box : {b.dataOwner, b.sender, b.password})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u"0000000-00"_s) + 12);
    auto* owner = new QLabel(ownerLabel);
    auto* sender = new QLabel(senderLabel);
    for (QLabel* l : {owner, sender}) {
        l->setToolTip(u"Ilmoituksen lähettäjäyhtiön y-tunnus, jolle on haettu varmenne"_s);
        // The long captions take two lines on a narrow screen.
        l->setWordWrap(true);
    }
    grid->addWidget(owner, 0, 0);
    grid->addWidget(b.dataOwner, 0, 1);
    grid->addWidget(sender, 1, 0);
    grid->addWidget(b.sender, 1, 1);
    grid->addWidget(new QLabel(u"Salasana"_s), 2, 0);
    grid->addWidget(b.password, 2, 1);
    grid->addWidget(b.savePassword, 0, 2);
    grid->addWidget(b.showPassword, 1, 2);
    grid->addWidget(b.help, 2, 2);
    return b;
}

SpreadGrid* makeRecordGrid() {
    auto* grid = new SpreadGrid;
    grid->setColumnCount(3);
    grid->setRowCount(0);
    grid->setText(1, 0, u"Tunnus"_s);
    grid->setText(2, 0, u"Selite"_s);
    grid->setText(3, 0, u"Tieto"_s);
    grid->setColumnWidthChars(1, 7);
    grid->setColumnWidthChars(2, 38);
    grid->setColumnWidthChars(3, 18);
    grid->setProtect(true);
    grid->setBlockLocked({1, 1, 3, 1000}, true);
    fitDescriptionColumn(grid, 2, 16);
    return grid;
}

namespace {

// Gives one column of a grid whatever width the others leave in its view,
// at least a given number of characters, whenever the view changes size.
class ColumnFitter : public QObject {
  public:
    ColumnFitter(SpreadGrid* grid, int column, double least)
        : QObject(grid), grid_(grid), column_(column), least_(least) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) fit();
        return QObject::eventFilter(watched, event);
    }

  private:
    void fit() {
        const double digit =
            std::max(1, grid_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
        double others = 0;
        for (int c = 1; c <= grid_->columnCount(); ++c)
            if (c != column_) others += grid_->columnWidthChars(c);
        const double room = grid_->viewport()->width() / digit - others - 0.5;
        grid_->setColumnWidthChars(column_, std::max(least_, room));
    }
    SpreadGrid* grid_;
    int column_;
    double least_;
};

}  // namespace

void fitDescriptionColumn(SpreadGrid* grid, int column, double leastChars) {
    grid->viewport()->installEventFilter(new ColumnFitter(grid, column, leastChars));
    // The view never gets narrower than the other columns and the least.
    const double digit = std::max(1, grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    double chars = leastChars;
    for (int c = 1; c <= grid->columnCount(); ++c)
        if (c != column) chars += grid->columnWidthChars(c);
    grid->setMinimumWidth(static_cast<int>(chars * digit) + grid->verticalHeader()->sizeHint().width() +
                          grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * grid->frameWidth() + 8);
}

void showRecordRows(SpreadGrid* grid, const RecordRows& rows) {
    grid->setRedraw(false);
    grid->setRowCount(0);
    grid->setColumnCount(3);
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        grid->setText(1, i + 1, rows[i].code);
        grid->setText(2, i + 1, rows[i].description);
        grid->setText(3, i + 1, rows[i].value);
    }
    grid->setRedraw(true);
}

void layOutSentReturns(SpreadGrid* grid, const SentColumn (&columns)[9]) {
    grid->setRowCount(0);
    grid->setColumnCount(9);
    for (int c = 0; c < 9; ++c) {
        grid->setText(c + 1, 0, QString::fromUtf16(columns[c].header));
        grid->setColumnWidthChars(c + 1, columns[c].width);
        grid->setColumnVisible(c + 1, columns[c].width > 0);
    }
}

void fillSentReturns(SpreadGrid* grid, const QList<SentReturn>& returns) {
    grid->setRedraw(false);
    grid->setRowCount(0);
    grid->setRowCount(int(returns.size()));
    for (int i = 0; i < returns.size(); ++i) {
        const SentReturn& s = returns[i];
        const QStringList cells = {s.companyId,     s.reportName, s.period,   s.periodLength,
                                   s.sendTimestamp, s.type,       s.contents, s.tamoresult};
        for (int c = 0; c < cells.size(); ++c) grid->setText(c + 1, i + 1, cells[c]);
        grid->setButtonCell(9, i + 1);
        grid->setText(9, i + 1, u"Näytä"_s);
    }
    grid->setRedraw(true);
}

RecordRows recordRowsOf(const SpreadGrid* grid) {
    RecordRows rows;
    for (int r = 1; r <= grid->rowCount(); ++r)
        rows << RecordRow{grid->text(1, r), grid->text(2, r), grid->text(3, r)};
    return rows;
}

void layOutPeriodsGrid(SpreadGrid* grid) {
    grid->setRowCount(0);
    grid->setColumnCount(9);
    const struct {
        int col;
        const char16_t* header;
        double width;
    } columns[] = {{1, u"", 0},          {2, u"", 0}, {3, u"Kausi", 8},        {4, u"", 0},
                   {5, u"Aikaväli", 20}, {6, u"", 0}, {7, u"Alv-ilmoitus", 0}, {8, u"Tila", 12}};
    for (const auto& c : columns) {
        grid->setText(c.col, 0, QString::fromUtf16(c.header));
        grid->setColumnWidthChars(c.col, c.width);
        grid->setColumnVisible(c.col, c.width > 0);
    }
}

QString testCaption(const QString& caption, bool testing) {
    return testing ? caption + u" - TESTI"_s : caption;
}

void appendLogLine(QPlainTextEdit* log, const QString& text) {
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(textToLogLine(QDateTime::currentDateTime(), text) + u"\n"_s);
    log->moveCursor(QTextCursor::End);
    log->repaint();
}

void showExchange(QWidget* window, const VatReply& reply,
                  const std::function<void(const QString&)>& log) {
    Q_UNUSED(window);
    for (const QString& line : reply.logLines) log(line);
    if (reply.message.isEmpty()) return;
    if (reply.confirmation)
        ui::MsgBox(reply.message, ui::style::OkOnly);
    else
        ui::MsgBox(reply.message, ui::style::Information);
}

bool prepareRecordFile(const QString& path, const SaveQuestions& questions) {
    const QString folder = core::KansioPolusta(path);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        if (questions.askFolder &&
            ui::MsgBox(u"Luodaanko uusi kansio: '"_s + folder + u"' ?"_s, ui::style::YesNo,
                       questions.folderTitle) != ui::answer::Yes)
            return false;
        core::LuoKansio(folder);
    }
    const QFileInfo file(path);
    if (file.isFile() && file.size() > 0) {
        const int answer = ui::MsgBox(u"Poistetaanko entinen tiedosto: "_s + path + u'?',
                                      questions.overwriteStyle, questions.overwriteTitle);
        if (answer != ui::answer::Yes && answer != ui::answer::Ok) return false;
    }
    return true;
}

QString missingBusinessIdRefusal(const RecordRows& rows, RefusedStep step) {
    bool anyValue = false;
    bool businessId = false;
    for (const RecordRow& row : rows) {
        if (row.value.trimmed().isEmpty()) continue;
        anyValue = true;
        if (row.code == u"010") businessId = true;
    }
    if (!anyValue || businessId) return {};
    return u"Alv-ilmoituksesta puuttuu yhtiön Y-tunnus (010 Maksajan Y-tunnus).\n\n"
           "Merkitse Y-tunnus kohdassa 'Yhtiöt' / 'Yhtiön nimi- ja tilikausitiedot' tai kenttään "
           "'Alv-ilmoituksen Y-tunnus' ja hae tiedot uudelleen kirjanpidosta.\n\n"_s +
           (step == RefusedStep::Save ? u"Tiedostoa ei tallennettu."_s
                                      : u"Ilmoitusta ei lähetetty."_s);
}

QString vatLoginHelp() {
    return u"Alv-ilmoitusten lähetyspalveluun kirjaudutaan samalla y-tunnuksella ja salasanalla "
           "kuin palkkaohjelman tulorekisteri-ilmoituksissa.\n\n"
           "Yritys tai tilitoimisto voi lähettää myös muiden yhtiöiden alv-ilmoitukset omalla "
           "y-tunnuksellaan, kun sen varmenne on haettu toimimaan niiden puolesta.\n\n"
           "Toisin kuin tulorekisterissä, toisen yhtiön vastuuhenkilön on lisäksi annettava "
           "lähettävälle yritykselle Suomi.fi-valtuuksissa valtuus hoitaa veroasioita, "
           "lähettävän yrityksen y-tunnukselle. Henkilökohtainen valtuus ei riitä.\n\n"
           "Jos lähettäjällä ei ole varmennetta, se haetaan tulorekisterin asiointipalvelussa ja "
           "tallennetaan palkkaohjelmassa."_s;
}

}  // namespace kx::filings::vat
