// Every shipped form definition laid out in the program's default font:
// every caption shows whole, every field is as wide as its definition's
// characters, no control lies over another, and no row-grid heading is cut.

#include "core/builtin_texts.h"
#include "core/files.h"
#include "platform/grid/spread_grid.h"
#include "register/definitions/definition_reader.h"
#include "register/definitions/form_builder.h"
#include "runtime/controls.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

using namespace kx::reg;

namespace {

struct Shipped {
    QString name;
    QString text;
    bool english;
};

// The Finnish texts are read straight from the source folder. For the English ones the folder
// gives just the names, and the text comes from the program's built-in copy. The flag travels
// along because layOut picks the program kind and edition by it.
QList<Shipped> shippedDefinitions() {
    QList<Shipped> all;
    const QDir finnish(QStringLiteral(KX_SOURCE_DATA_DIR "/forms"));
    for (const QString& name : finnish.entryList({QStringLiteral("*.FLD")}, QDir::Files))
        all << Shipped{name, kx::core::readTextFile(finnish.filePath(name)), false};
    const QDir english(QStringLiteral(KX_SOURCE_DATA_DIR "/builtin/forms"));
    for (const QString& name : english.entryList({QStringLiteral("*.fld")}, QDir::Files))
        all << Shipped{name, kx::core::fldText(name), true};
    return all;
}

// The window owns the frame through Qt's parent link, so the frame goes with it. A QWidget cannot
// be copied, which is why this is filled in by reference; frame is null until layOut has run.
struct Laid {
    QWidget window;
    QWidget* frame = nullptr;
    DefinitionModel model;
};

// Does the whole path from definition text to controls. The font is measured from the window while
// the definition is read, so a test that wants another font must set it on the window before
// calling this; a later change would not reach the model's widths.
void layOut(Laid& laid, const Shipped& shipped, int deliverySetting) {
    laid.frame = new QWidget(&laid.window);
    laid.frame->setObjectName(QStringLiteral("Frame1"));
    DefinitionContext c;
    c.programKind = shipped.english ? QStringLiteral("INVOI") : QStringLiteral("LASKU");
    c.edition = shipped.english ? QStringLiteral("UK") : QStringLiteral("FI");
    c.vatMode = QStringLiteral("1");
    c.deliverySetting = deliverySetting;
    c.definitionName = shipped.name;
    c.path = shipped.name;
    c.measures = fontMeasures(&laid.window);
    laid.model = readDefinition(shipped.text, c);
    buildDefinitionControls(&laid.window, laid.frame, laid.model);
}

// Names a control in failure messages, for example "Text1(3)@97,40 64x19": object name, index,
// position and size in pixels.
QString where(const QWidget* w) {
    const QRect g = w->geometry();
    return QStringLiteral("%1(%2)@%3,%4 %5x%6")
        .arg(w->objectName(), w->property(kx::runtime::IndexProperty).toString())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

}  // namespace

TEST(FormLayout, EveryShippedDefinitionShowsItsCaptionsAndValuesWholeAndNothingOverlaps) {
    const QList<Shipped> shipped = shippedDefinitions();
    // Without this floor an empty or wrong folder would let the loops below pass having checked
    // nothing.
    ASSERT_GE(shipped.size(), 25);
    for (const Shipped& s : shipped) {
        for (int delivery : {1, 2}) {
            SCOPED_TRACE((s.name + u' ' + QString::number(delivery)).toStdString());
            Laid laid;
            layOut(laid, s, delivery);
            ASSERT_TRUE(laid.model.ok()) << laid.model.message.toStdString();
            QList<QWidget*> shown;
            // Direct children share the frame's coordinates, so their rectangles can be compared.
            // Inner parts of a compound control would lie over their own parent and be reported as
            // overlaps.
            for (QWidget* child : laid.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(&laid.window)) shown << child;
            for (const char* name : {"Command1", "Command2", "Command5", "Command6"})
                if (auto* b = laid.window.findChild<QToolButton*>(QString::fromLatin1(name)))
                    if (b->isVisibleTo(&laid.window)) shown << b;
            ASSERT_FALSE(shown.isEmpty());

            for (QWidget* w : shown) {
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    if (label->text().isEmpty()) continue;
                    const QSize needed = label->sizeHint();
                    EXPECT_LE(needed.width(), label->width()) << where(label).toStdString()
                                                              << " " << label->text().toStdString();
                    EXPECT_LE(needed.height(), label->height()) << where(label).toStdString();
                }
            }
            const QFontMetrics metrics(laid.window.font());
            for (const FieldDef& f : laid.model.fields) {
                if (f.kind != FieldKind::Text && f.kind != FieldKind::RelationDisplay) continue;
                auto* box = qobject_cast<QLineEdit*>(kx::runtime::controlElement(
                    laid.frame, f.kind == FieldKind::Text ? QStringLiteral("Text1") : QStringLiteral("Text2"),
                    f.element));
                if (!box || !box->isVisibleTo(&laid.window) || f.widthChars <= 0) continue;
                // A line edit's size hint is 17 widths of "x" plus its frame and margins, so
                // taking the 17 away leaves the part that holds no text. With an "x" of 7 px and a
                // hint of 127 px the margin is 127 - 119 = 8; ten digits of 7 px then need a box
                // of at least 78 px.
                const int margin =
                    box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
                const int value = metrics.horizontalAdvance(QString(f.widthChars, u'0'));
                EXPECT_GE(box->width(), value + margin) << where(box).toStdString();
                EXPECT_GE(box->height(), box->minimumSizeHint().height()) << where(box).toStdString();
            }
            // Starting at i + 1 compares each pair once and no control with itself. Controls that
            // merely touch pass: one covering x 0 to 9 does not intersect one starting at x 10.
            for (qsizetype i = 0; i < shown.size(); ++i)
                for (qsizetype j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                        << where(shown[i]).toStdString() << " over " << where(shown[j]).toStdString();

            auto* grid = laid.frame->findChild<kx::platform::grid::SpreadGrid*>(QStringLiteral("Grid1"));
            // This leaves the current delivery setting, so the grid check has to stay last; a
            // check added after it would be skipped for definitions without a visible grid.
            if (!grid || !grid->isVisibleTo(&laid.window)) continue;
            // Columns are counted from 1 here, while both the model's list and the grid count from
            // 0, hence col - 1. Columns that are unset, have no width or have no title have no
            // heading to cut.
            for (int col = 1; col <= laid.model.rowGrid.columns.size(); ++col) {
                const GridColumnDef& c = laid.model.rowGrid.columns[col - 1];
                if (!c.set || c.width <= 0 || c.title.isEmpty()) continue;
                EXPECT_GE(grid->columnWidth(col - 1), grid->horizontalHeader()->sectionSizeHint(col - 1))
                    << c.title.toStdString();
            }
        }
    }
}

// The design sizes are the least a field gets; a larger font widens the
// captions and the fields with it.
TEST(FormLayout, ALargerFontWidensCaptionsAndFieldsButNeverNarrowsThem) {
    const QList<Shipped> shipped = shippedDefinitions();
    const auto laskut = std::find_if(shipped.begin(), shipped.end(),
                                     [](const Shipped& s) { return s.name == u"LASKUT.FLD"; });
    ASSERT_NE(laskut, shipped.end());
    Laid normal, large;
    QFont font = large.window.font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    // The font must be in place before layOut, which measures it. A 10 pt font becomes 16 pt here,
    // and the other window keeps the default for comparison.
    large.window.setFont(font);
    layOut(normal, *laskut, 1);
    layOut(large, *laskut, 1);
    const FieldDef* a = normal.model.fieldByColumn(QStringLiteral("Laskunro"));
    const FieldDef* b = large.model.fieldByColumn(QStringLiteral("Laskunro"));
    ASSERT_TRUE(a && b);
    // These are the design sizes, so the default font may exceed them but not go below. With the
    // larger font both widths must strictly grow, while the height may stay the same.
    EXPECT_GE(a->box.width, 12 * 120);
    EXPECT_GE(a->label.width, 1395);
    EXPECT_GT(b->box.width, a->box.width);
    EXPECT_GT(b->label.width, a->label.width);
    EXPECT_GE(b->box.height, a->box.height);
}

// The English company window showed its invoice texts and reminders,
// sentences kept as memos, in boxes of ten characters (80 px for texts of
// hundreds): a memo's one-line box is as wide as the widest box of its
// column, and the other fields keep their widths.
TEST(FormLayout, AMemoBoxIsAsWideAsTheWidestBoxOfItsColumn) {
    const QList<Shipped> shipped = shippedDefinitions();
    const auto company = std::find_if(shipped.begin(), shipped.end(),
                                      [](const Shipped& s) { return s.name == u"Company.fld"; });
    ASSERT_NE(company, shipped.end());
    Laid laid;
    layOut(laid, *company, 1);
    // info_1 gives the width and left edge the memos must match. The charge field is the
    // counter-check: if every box were widened, the memos would still match but this one would no
    // longer be narrower.
    const FieldDef* info = laid.model.fieldByColumn(QStringLiteral("info_1"));
    const FieldDef* charge = laid.model.fieldByColumn(QStringLiteral("reminder_charge_1"));
    ASSERT_TRUE(info && charge);
    for (const char* memo : {"invoice_text_1", "invoice_text_2", "reminder_1", "reminder_2",
                             "reminder_3", "letter_text"}) {
        const FieldDef* f = laid.model.fieldByColumn(QString::fromLatin1(memo));
        ASSERT_TRUE(f) << memo;
        EXPECT_EQ(f->box.width, info->box.width) << memo;
        EXPECT_EQ(f->box.left, info->box.left) << memo;
    }
    EXPECT_LT(charge->box.width, info->box.width);
}
