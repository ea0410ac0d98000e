#pragma once

#include "tools/translation/translator_table.h"

#include <QString>
#include <QStringList>

namespace kx::tools {

// The English texts our sources already carry beside the Finnish ones: the
// quoted texts of each `if (... englishTexts())` branch up to its `} else`
// (nested blocks inside it included), and of the first branch of each
// `englishTexts() ? ... : ...`. messagesOnly keeps only the texts of
// statements that show a message box. Comment lines are passed over. The
// texts come in source order, trimmed by SpecialTrim, one-character ones left out.
QStringList englishBranchTexts(const QString& source, bool messagesOnly);

// Appends each English text not yet in rows 1..R of the table (R its row
// count at the start) with module in Modul; gives the number appended.
int LueUKTekstit(const QString& source, TranslatorTable& table, const QString& module,
                 bool messagesOnly = false);

// The harvest of a list of source files (paths relative to folder): each file
// read whole, then the table sorted, compacted and given 1,000 rows when fewer
// are in use. An unreadable file is passed over.
int harvestEnglishBranches(const QString& folder, const QStringList& files,
                           TranslatorTable& table, bool messagesOnly);

}  // namespace kx::tools
