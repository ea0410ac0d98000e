#include "runtime/file_choice.h"

#include "core/context.h"
#include "core/files.h"
#include "platform/ui/asking_window.h"
#include "runtime/fileListview.h"
#include "runtime/remote_drives.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace kx::runtime {

namespace {

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

QString chooseOnOwnComputer(const QString& currentPath, int dialogType) {
    QString converted = currentPath;
    QString driveRoot;
    QString folder;
    if (!TarkistaKansio(converted, driveRoot, folder)) return currentPath;
    const QString initFile = kx::core::TiedostonimiPolusta(converted);
    const QString answer = fileListview::instance().SelectFolderAndFile(driveRoot, folder, initFile,
                                                                        dialogType, folder, 1);
    kx::core::PalaaOhjelmakansioon();
    // The file-name box takes any text, "../.." included, and a link in a
    // folder may lead elsewhere: only what stays on the user's drives counts.
    if (!TarkistaTulostustiedosto(answer)) return currentPath;
    return ownComputerPath(answer).value_or(currentPath);
}

QStringList chooseWithDialog(const QString& currentPath, int dialogType, const QString& filter,
                             bool several) {
    const QString initialFolder = kx::core::KansioPolusta(currentPath);
    QFileDialog dialog(platform::ui::askingWindow());
    dialog.setObjectName(QStringLiteral("CMDialog1"));
    // Our own dialog rather than the desktop's, the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialFolder.isEmpty()) dialog.setDirectory(initialFolder);
    const QStringList filters = fileDialogFilters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (dialogType == OpenFileChoice) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialogType == FolderChoice)
            dialog.selectFile(QString::fromUtf16(FolderChoicePlaceholder));
    }

    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QStringList selected = accepted ? dialog.selectedFiles() : QStringList();
    kx::core::PalaaOhjelmakansioon();
    QStringList chosen;
    for (const QString& file : selected) {
        if (file.isEmpty()) continue;
        if (!initialFolder.isEmpty() &&
            withoutTrailingSlash(file) == withoutTrailingSlash(QDir(initialFolder).absolutePath()))
            continue;
        // An import may not pick a database or a definition file either.
        if (!TarkistaTulostustiedosto(file)) continue;
        chosen << file;
        if (!several) break;
    }
    return chosen;
}

}  // namespace

QStringList fileDialogFilters(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // The description often shows its patterns already; the dialog reads
        // the patterns from the last parentheses, so they are put there once.
        if (description.endsWith(u')')) {
            const int open = description.lastIndexOf(u'(');
            if (open > 0) description = description.left(open).trimmed();
        }
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QString ValitseKansioTaiTiedosto(const QString& currentPath, int dialogType,
                                 const QString& filter) {
    if (kx::core::EtaPalvelu) return chooseOnOwnComputer(currentPath, dialogType);
    const QStringList chosen = chooseWithDialog(currentPath, dialogType, filter, false);
    return chosen.isEmpty() ? currentPath : chosen.front();
}

QStringList ValitseTiedostot(const QString& currentPath, const QString& filter) {
    if (kx::core::EtaPalvelu) {
        const QString one = chooseOnOwnComputer(currentPath, OpenFileChoice);
        return one.isEmpty() || one == currentPath ? QStringList() : QStringList{one};
    }
    return chooseWithDialog(currentPath, OpenFileChoice, filter, true);
}

}  // namespace kx::runtime
