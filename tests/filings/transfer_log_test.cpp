// The filing window's connection log: lines in the box and the file, and the
// move aside of a full file under a name not yet taken.

#include "common/test_support.h"
#include "filings/transport/transfer_log.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using kx::filings::TransferLog;

void writeFile(const QString& path, qint64 size) { writeFileBytes(path, QByteArray(size, 'x')); }

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

TEST(TransferLog, LinesGoToTheBoxAndTheFile) {
    TempFolder folder;
    TransferLog log(folder.path());
    log.append(u"Palkkatietoilmoituksen lähetys.\r\nToinen rivi"_s, kNow);
    log.append(QString(), kNow);
    const QString expected = u"05.03.2024 07.08.09 - Palkkatietoilmoituksen lähetys.\r\nToinen rivi\r\n\r\n"_s;
    EXPECT_EQ(log.boxText(), expected);
    EXPECT_EQ(readFileBytes(log.filePath()),
              QByteArray("05.03.2024 07.08.09 - Palkkatietoilmoituksen l\xE4hetys.\r\nToinen rivi\r\n\r\n"));
}

TEST(TransferLog, FullFileIsMovedAsideUnderAFreeName) {
    const struct {
        qint64 size;
        int taken;  // moved-aside names already there
        const char* aside;  // empty: appended in place
    } cases[] = {
        {60000, 0, ""},
        {60001, 0, "tulorekisteri_20240305_070809.log"},
        {60001, 1, "tulorekisteri_20240305_070809_2.log"},
        {60001, 2, "tulorekisteri_20240305_070809_3.log"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        TransferLog log(folder.path());
        writeFile(log.filePath(), c.size);
        if (c.taken >= 1)
            writeFile(folder.file(u"tulorekisteri_20240305_070809.log"_s), 1);
        if (c.taken >= 2)
            writeFile(folder.file(u"tulorekisteri_20240305_070809_2.log"_s), 1);
        log.append(u"rivi"_s, kNow);
        const QString aside = QString::fromLatin1(c.aside);
        if (aside.isEmpty()) {
            EXPECT_EQ(QFileInfo(log.filePath()).size(), c.size + 28);
        } else {
            EXPECT_EQ(QFileInfo(folder.file(aside)).size(), c.size) << c.aside;
            EXPECT_EQ(readFileBytes(log.filePath()), QByteArray("05.03.2024 07.08.09 - rivi\r\n"));
        }
    }
}

}  // namespace
}  // namespace kx::test
