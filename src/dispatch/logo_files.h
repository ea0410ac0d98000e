#pragma once

// Invoice-form logos: a picture beside the form's report file in the working
// folder, named after the report's company-specific name with a picture
// extension (Laskvk1.jpg for the default company, Laskvk1001.jpg for the
// company of Laskut001.mdb).

#include <QString>
#include <QStringList>

namespace kx::dispatch {

// The picture extensions in the order they are looked for.
QStringList logoExtensions();  // jpg, png, tiff, bmp

// The logo's path without its extension, up to and including the "." (a
// bare report name lies in the working folder); empty for an empty name.
QString logoStem(const QString& reportFile);

// The path of the report's logo, or the empty text when the name is empty
// or no logo exists. Names match without regard to letter case; the path
// returned is the file's own.
QString HaeLogotiedosto(const QString& reportFile);

}  // namespace kx::dispatch
