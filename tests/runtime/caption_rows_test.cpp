#include "runtime/caption_rows.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

using kx::runtime::spreadRowsByCaptions;

namespace {

struct Placed {
    QLabel* caption;
    QLineEdit* box;
};

Placed fieldIn(QWidget* holder, int x, int y, int width, const QString& caption) {
    auto* box = new QLineEdit(holder);
    box->setGeometry(x, y + 14, width, 20);
    auto* label = new QLabel(caption, holder);
    label->setGeometry(x, y, width + 40, 14);
    label->setBuddy(box);
    return {label, box};
}

int captionEnd(const Placed& f) {
    return f.caption->x() + f.caption->fontMetrics().horizontalAdvance(f.caption->text());
}

}  // namespace

// The pay calculation window's captions, placed for a narrower font, ran
// into each other ("Palkkanro" over "Nimi", "Eränro Veropvt Työpvt"): each
// row of captioned fields moves apart as its captions need, in its order,
// the frame widens, the frame beside it moves along and the area grows.
TEST(CaptionRows, FieldsOfARowMoveApartByTheirCaptions) {
    QWidget area;
    area.setFixedSize(420, 200);
    auto* frame = new QGroupBox(QStringLiteral("Maksutiedot"), &area);
    frame->setGeometry(0, 0, 200, 100);
    auto* beside = new QGroupBox(QStringLiteral("Palkkasummat"), &area);
    beside->setGeometry(200, 0, 200, 100);
    auto* below = new QGroupBox(QStringLiteral("Erittelyt"), &area);
    below->setGeometry(200, 120, 200, 60);
    const Placed row[] = {fieldIn(frame, 6, 16, 30, QStringLiteral("Eränumero")),
                          fieldIn(frame, 42, 16, 35, QStringLiteral("Veropäivät")),
                          fieldIn(frame, 83, 16, 30, QStringLiteral("Työpäivät yhteensä"))};
    const Placed alone = fieldIn(frame, 6, 54, 80, QStringLiteral("Maksupv"));
    const QRect aloneWas = alone.box->geometry();
    spreadRowsByCaptions(frame->parentWidget());

    for (size_t i = 1; i < std::size(row); ++i) {
        EXPECT_GE(row[i].caption->x(), captionEnd(row[i - 1])) << i;
        // The caption boxes, made 40 pixels wider than their fields, lay
        // over the next caption though their words did not: each now ends
        // where its words end.
        EXPECT_GT(row[i].caption->x(), row[i - 1].caption->geometry().right()) << i;
        EXPECT_LE(row[i - 1].caption->geometry().right(), captionEnd(row[i - 1]) + 2) << i;
        EXPECT_GE(row[i].box->x(), row[i - 1].box->geometry().right()) << i;
        EXPECT_EQ(row[i].caption->x(), row[i].box->x()) << i;  // still over its box
        EXPECT_EQ(row[i].box->y(), 30) << i;                   // still on its row
    }
    EXPECT_EQ(row[0].box->x(), 6);
    EXPECT_EQ(alone.box->geometry(), aloneWas);
    EXPECT_GE(frame->width(), captionEnd(row[2]));
    EXPECT_EQ(beside->x(), frame->geometry().right() + 1);
    EXPECT_EQ(below->x(), 200);  // not beside the frame: stays
    EXPECT_GE(area.width(), beside->geometry().right() + 1);
}

// A help button put beside a box after the rows were laid out stood outside
// them, and a list box kept the width made for another font:
// "Vakuuttamisen poikkeustilanteen tyypit" ran into the next caption past
// its "Ohje" button, and "KUMULATIIVINEN" was cut by its dropdown arrow.
// Laid out again, the button stays beside its box and the next field clears
// it, and a list box holds its longest short choice whole.
TEST(CaptionRows, AHelpButtonAndAListBoxTakeTheirRoomInTheRow) {
    QWidget area;
    area.setFixedSize(600, 200);
    auto* frame = new QGroupBox(QStringLiteral("Palkansaajan tiedot"), &area);
    frame->setGeometry(0, 0, 400, 120);
    const Placed exception =
        fieldIn(frame, 6, 16, 60, QStringLiteral("Vakuuttamisen poikkeustilanteen tyypit"));
    auto* help = new QPushButton(QStringLiteral("Ohje"), frame);
    help->setGeometry(exception.box->geometry().right() + 3, exception.box->y(), 38, 20);
    auto* list = new QComboBox(frame);
    list->setEditable(true);
    list->setGeometry(110, 30, 40, 20);
    auto* caption = new QLabel(QStringLiteral("Verolask.tapa"), frame);
    caption->setGeometry(110, 16, 80, 14);
    caption->setBuddy(list);
    const QString longest = QStringLiteral("KUMULATIIVINEN");
    list->addItems({QString(), QStringLiteral("KAUSITTAINEN"), longest,
                    QStringLiteral("311 Kilometrikorvaus (verovapaa), pitkä selite")});
    spreadRowsByCaptions(&area);

    EXPECT_EQ(help->x(), exception.box->geometry().right() + 3);  // beside its box
    EXPECT_GT(caption->x(), help->geometry().right());
    EXPECT_GT(caption->x(), captionEnd(exception));
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    option.frame = list->hasFrame();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    EXPECT_GE(field.width() - 2, list->fontMetrics().horizontalAdvance(longest));
    // A long code with its description scrolls in its box: not widened for.
    EXPECT_LT(list->width(), list->fontMetrics().horizontalAdvance(list->itemText(3)));
    // Laid out again, nothing moves.
    const QRect listWas = list->geometry(), helpWas = help->geometry();
    spreadRowsByCaptions(&area);
    EXPECT_EQ(list->geometry(), listWas);
    EXPECT_EQ(help->geometry(), helpWas);
}
