// The e-invoice delivery command: its step in the dispatcher's table and
// the folder the batch goes into.

#include "dispatch/openers.h"
#include "finvoice_fixture.h"
#include "invoicing/einvoice/finvoice_openers.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

class FinvoiceCommand : public FinvoiceCompany {};

TEST_F(FinvoiceCommand, BothCommandWordsHaveTheirDeliveryStep) {
    dispatch::resetOpeners();
    invoicing::registerFinvoiceOpeners();
    EXPECT_NE(dispatch::findOpener(u"REPORT FINVOICE"_s), nullptr);
    EXPECT_NE(dispatch::findOpener(u"REPORT FINVOICE-SVEA"_s), nullptr);
    dispatch::resetOpeners();
}

TEST_F(FinvoiceCommand, TheBatchFolderMustBeAFolderThatExists) {
    const QString plain = folder.file(u"tiedosto"_s);
    writeFileBytes(plain, "x");
    for (const QString& bad : {folder.file(u"eiole"_s), plain}) {
        SCOPED_TRACE(bad.toStdString());
        db.execute(u"UPDATE Yhtio SET Verkkolaskukansio = ?"_s, {platform::Value(bad)});
        prompts.clear();
        QString written = u"?"_s;
        EXPECT_FALSE(invoicing::runFinvoiceCommand(platform::report::SqlCondition{}, 9, &written));
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Verkkolaskukansiota "_s + bad + u" ei löydy."_s));
        // Nothing was made in its place.
        EXPECT_EQ(QFileInfo(bad).isDir(), false);
        EXPECT_EQ(written, u"?"_s);
    }
    const QString good = folder.file(u"verkkolaskut"_s);
    QDir().mkpath(good);
    db.execute(u"UPDATE Yhtio SET Verkkolaskukansio = ?"_s, {platform::Value(good)});
    QString written;
    prompts.clear();
    // Nothing to write is the writer's own refusal, not the folder's.
    invoicing::runFinvoiceCommand(platform::report::SqlCondition{}, 9, &written);
    for (const auto& shown : prompts.shown())
        EXPECT_FALSE(shown.prompt.startsWith(u"Verkkolaskukansiota"_s)) << shown.prompt.toStdString();
}

}  // namespace
}  // namespace kx::test
