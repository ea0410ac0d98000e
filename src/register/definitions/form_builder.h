#pragma once

#include "register/definitions/definition_model.h"

class QWidget;

namespace kx::reg {

// Makes a register window's controls from its definition model: the field
// controls as control arrays (shared objectName, "index" property) inside
// the field panel with their tags and bound columns ("dataField"), the hidden
// labels with their captions and tags, the relation buttons, the row grid
// Grid1, the list grid Grid2, the calculated-field table Grid3 and the code
// lists List1(0..2). Controls the window already has under those names are
// used; missing ones are made. Twips become pixels by the screen's twips per
// pixel, as the window placement converts them.
void buildDefinitionControls(QWidget* window, QWidget* frame, const DefinitionModel& model);

// Twips per pixel of the widget's screen (15 at 96 dots per inch).
double twipsPerPixel(const QWidget* widget);

// What the widget's font needs, in twips, for the layout to show every
// caption and every value of a definition's width whole.
DefinitionContext::FontMeasures fontMeasures(const QWidget* widget);

}  // namespace kx::reg
