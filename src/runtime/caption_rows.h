#pragma once

class QWidget;

namespace kx::runtime {

// Fields placed by hand from a design made for another font: each a box
// with its caption above it (the caption's buddy), in rows. Each row is laid
// out again by its captions' widths: a field whose caption would run into
// the next one moves the rest of the row right, keeping the order and the
// rows; a button in a row (a help button beside its box) counts as a field,
// and a list box is first widened to its longest choice. A frame the row
// then outgrows widens, the frames right of it move along, and the area
// grows to hold them. The area's own fields and those of each frame
// directly inside it are laid out. Laying out again (after the lists are
// filled) only moves what now needs room.
void spreadRowsByCaptions(QWidget* area, int gap = 4);

}  // namespace kx::runtime
