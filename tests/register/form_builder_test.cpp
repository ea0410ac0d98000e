/*
 * Builds the controls of two built-in definitions and checks what lands on the window. The
 * definition text is first read into a model, the model is turned into controls, and the controls
 * are then found by object name, with an index where several share one name. The model must have
 * been read without error before anything is built from it.
 */
#include "register/definitions/form_builder.h"
#include "core/builtin_texts.h"
#include "platform/grid/spread_grid.h"
#include "register/definitions/definition_reader.h"
#include "runtime/controls.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

using namespace kx::reg;
using kx::runtime::controlElement;
using kx::runtime::tagOf;

namespace {

// The name picks the built-in text and also goes into the context as definition name and path. The
// other settings are fixed, so both tests read under the same conditions.
DefinitionModel builtIn(const QString& name) {
    DefinitionContext c;
    c.programKind = QStringLiteral("INVOI");
    c.edition = QStringLiteral("UK");
    c.vatMode = QStringLiteral("1");
    c.deliverySetting = 1;
    c.definitionName = name;
    c.path = name;
    return readDefinition(kx::core::fldText(name), c);
}

}  // namespace

TEST(FormBuilder, DeliveryAddressesControls) {
    QWidget window;
    auto* frame = new QWidget(&window);
    frame->setObjectName(QStringLiteral("Frame1"));
    const DefinitionModel model = builtIn(QStringLiteral("Delivery_addresses.fld"));
    ASSERT_TRUE(model.ok());
    buildDefinitionControls(&window, frame, model);
    const double perPixel = twipsPerPixel(&window);

    int texts = 0;
    while (controlElement(&window, QStringLiteral("Text1"), texts)) ++texts;
    EXPECT_EQ(texts, 11);
    // Counting stops at the first missing index. Eleven boxes have the indexes 0 to 10, so
    // fieldCount equals the highest index and not the number of boxes.
    EXPECT_EQ(texts - 1, model.fieldCount);
    auto* first = qobject_cast<QLineEdit*>(controlElement(&window, QStringLiteral("Text1"), 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(tagOf(first), QStringLiteral("I UpdatableKeyField"));
    EXPECT_EQ(first->property("dataField").toString(), QStringLiteral("delivery_address_id"));
    // Definitions measure in twips and widgets in pixels. At 15 twips to the pixel, 1455 becomes x
    // = 97 and 960 becomes a width of 64.
    EXPECT_EQ(first->x(), qRound(1455 / perPixel));
    EXPECT_EQ(first->width(), qRound(960 / perPixel));
    const FieldDef* customer = model.fieldByColumn(QStringLiteral("customer_id"));
    ASSERT_TRUE(customer);
    auto* label = controlElement(&window, QStringLiteral("Label1"), customer->element);
    ASSERT_TRUE(label);
    EXPECT_TRUE(tagOf(label).startsWith(QStringLiteral("CUSTOMERS,CUSTOMER_ID,")));
    auto* shown = controlElement(&window, QStringLiteral("Text2"), 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("dataField").toString(), QStringLiteral("NAME"));

    auto* report = window.findChild<QLabel*>(QStringLiteral("lblReportName"));
    ASSERT_TRUE(report);
    // The window is never shown here, so isVisible() would be false for everything; isVisibleTo
    // tells whether the control would appear along with the window.
    EXPECT_FALSE(report->isVisibleTo(&window));
    EXPECT_EQ(report->text(), QStringLiteral("Customers in alphabetical order"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LblGridSum"))->text(),
              QStringLiteral("LblGridSum"));
    auto* pick = window.findChild<QToolButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->toolTip(), QStringLiteral("Pick a customer from the list"));
    EXPECT_TRUE(pick->isVisibleTo(&window));
}

TEST(FormBuilder, InvoicesGrids) {
    QWidget window;
    auto* frame = new QWidget(&window);
    const DefinitionModel model = builtIn(QStringLiteral("Invoices.fld"));
    ASSERT_TRUE(model.ok());
    buildDefinitionControls(&window, frame, model);
    auto* grid = window.findChild<kx::platform::grid::SpreadGrid*>(QStringLiteral("Grid1"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->isVisibleTo(&window));
    EXPECT_EQ(grid->columnCount(), 14);
    EXPECT_EQ(grid->text(7, 0), QStringLiteral("Price"));
    EXPECT_EQ(grid->formula(10), QStringLiteral("G#*H#*I#*0.01"));
    EXPECT_EQ(tagOf(grid), model.rowGrid.descriptor);
    // value(1) is the second column, and it gives an empty text rather than failing hard if the
    // list is too short.
    EXPECT_EQ(grid->property("columnFields").toStringList().value(1), QStringLiteral("PRODUCT_ID"));
    auto* grid3 = window.findChild<kx::platform::grid::SpreadGrid*>(QStringLiteral("Grid3"));
    ASSERT_TRUE(grid3);
    EXPECT_EQ(grid3->text(2, 2), QStringLiteral("="));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LblGridSum"))->text(), *model.gridSum);
}
