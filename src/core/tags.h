#pragma once

#include <QString>
#include <QStringList>

namespace kx::core {

// Cutting values out of XML and similar tagged text by their tags, without a
// document model. start is a position counted from 1, in and out: 0 on entry
// means 1; on return it tells where the search stopped, so callers loop over
// repeated elements until it is 0. Tags are found without regard to case.

// The element with its tags; with removeTags every occurrence of the two tags
// is removed from the result (case-sensitive). start: where the closing tag
// begins, 0 when either tag is missing.
QString HaeTagienValista(int& start, const QString& text, const QString& openTag,
                         const QString& closeTag, bool removeTags = false);
// The element's content without its tags.
QString HaeTaginSisalto(int& start, const QString& text, const QString& openTag,
                        const QString& closeTag);
// Like HaeTaginSisalto, but a missing closing tag lets the value run to the end
// (start becomes the text's length) and double quotes are removed.
QString HaeTaginArvo(int& start, const QString& text, const QString& openTag,
                     const QString& closeTag);
// The value of an element behind its attributes: give "<" and the name as the
// opening tag.
QString HaeXmlArvo(int& start, const QString& text, const QString& openTag,
                   const QString& closeTag);
// The content of the innermost element at a path of element names.
QString HaeXmlPolunArvo(const QString& xml, const QStringList& names);

}  // namespace kx::core
