#include "bookkeeping/postings/posting_materials.h"

#include "core/error_handler.h"
#include "core/files.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

const PostingMaterial kMaterials[] = {
    {u"Myyntitiedosto"_s, MaterialKind::Sales, u"MYYNTI"_s, u"LASKU"_s, u"Myynnin kirjaus"_s,
     u"SELECTDATE=Laskut.Toimituspv"_s, u"Laskut.Toimituspv"_s, u"1"_s},
    {u"MMaksutiedosto"_s, MaterialKind::SalesPayments, u"MYYNTI"_s, u"LASKU"_s,
     u"Maksujen kirjaus myyntireskontrasta"_s, u"SELECTDATE=Maksut.Maksupv"_s,
     u"Maksut.Maksupv"_s, u"2"_s},
    {u"Ostotiedosto"_s, MaterialKind::Purchases, u"OSTOT"_s, u"OSTOT"_s, u"Ostojen kirjaus"_s,
     u"SELECTDATE=Ostolask.Toimituspv"_s, u"Ostolask.Toimituspv"_s, u"3"_s},
    // The purchase payments are selected on OMaksut but labelled as the sales payments.
    {u"OMaksutiedosto"_s, MaterialKind::PurchasePayments, u"OSTOT"_s, u"OSTOT"_s,
     u"Maksujen kirjaus ostoreskontrasta"_s, u"SELECTDATE=OMaksut.Maksupv"_s,
     u"Maksut.Maksupv"_s, u"4"_s},
    {u"Palkattiedosto"_s, MaterialKind::Payroll, u"PALKAT"_s, u"PALKA"_s, u"Palkkojen kirjaus"_s,
     QString(), QString(), u"5"_s},
    {u"PMaksutiedosto"_s, MaterialKind::Payroll, u"PALKAT"_s, u"PALKA"_s, u"Palkkojen maksut"_s,
     QString(), QString(), u"6"_s},
};

}  // namespace

const PostingMaterial* postingMaterial(const QString& key) {
    for (const PostingMaterial& m : kMaterials)
        if (m.key == key) return &m;
    return nullptr;
}

QString sisterFolder(const QString& workFolder, const QString& folderWord) {
    QString folder = workFolder;
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return core::KansioPolusta(folder) + folderWord;
}

QString EtsiTietokanta(const QString& folder, const QString& prefix, const QString& company) {
    const QString wanted = company.toUpper();
    QDir dir(folder);
    // Without QDir::CaseSensitive the name filter ignores letter case.
    const QStringList files =
        dir.entryList({prefix + platform::db::databaseFilePattern()}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        try {
            platform::db::Database db = platform::db::Database::open(path, {.readOnly = true});
            QString name;
            bool hasRow = false;
            {
                platform::db::Recordset rs = db.openRecordset(
                    u"SELECT Nimi FROM Yhtio ORDER BY ID"_s, platform::db::RecordsetType::Snapshot);
                if (!rs.eof()) {
                    hasRow = true;
                    name = rs.value(u"Nimi"_s).toText();
                }
            }
            db.close();
            if (hasRow && name.toUpper() == wanted) return file;
        } catch (const platform::Error& e) {
            throw SisterDatabaseError{path, e};
        }
    }
    return {};
}

SisterDatabase openSisterDatabase(const PostingMaterial& material, const QString& workFolder,
                                  const QString& company) {
    const QString folder = sisterFolder(workFolder, material.folderWord);
    SisterDatabase out;
    out.fileName = EtsiTietokanta(folder, material.filePrefix, company);
    if (out.fileName.isEmpty()) return out;
    const QString path = QDir(folder).filePath(out.fileName);
    try {
        // Only read: the sister program may have the file open meanwhile.
        out.db = platform::db::Database::open(path, {.readOnly = true});
    } catch (const platform::Error& e) {
        throw SisterDatabaseError{path, e};
    }
    out.found = true;
    return out;
}

void reportSisterFailure(const SisterDatabaseError& failure) {
    // Through the general number, whose message carries the description:
    // the fixed texts of the engine's numbers would not name the file.
    core::KasitteleVirhe(core::UnexpectedFailureNumber,
                         QDir::toNativeSeparators(failure.path) + u":\n"_s + failure.error.text() +
                             u" ("_s + QString::number(failure.error.number()) + u')');
}

}  // namespace kx::bookkeeping
