#include "runtime/caption_rows.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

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
