#include "platform/zip/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace kx::platform::zip {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const {
        if (archive) zip_discard(archive);
    }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const {
        if (file) zip_fclose(file);
    }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

QString libzipText(int zipError) {
    zip_error_t error;
    zip_error_init_with_code(&error, zipError);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t* archive) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

void addLine(Outcome& outcome, const QString& line) {
    if (!outcome.message.isEmpty()) outcome.message += u'\n';
    outcome.message += line;
}

Outcome failure(int failureCode, const QString& line) {
    Outcome outcome;
    outcome.code = failureCode;
    outcome.message = line;
    return outcome;
}

// Opens an archive for reading; nullptr with the outcome filled on failure.
ArchivePtr openForReading(const QString& archivePath, Outcome& outcome) {
    int error = 0;
    zip_t* archive = zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        outcome = failure(
            code::NotFound,
            QStringLiteral("cannot open zip file %1: %2").arg(archivePath, libzipText(error)));
    }
    return ArchivePtr(archive);
}

// ---- making archives ------------------------------------------------------

struct Source {
    QString path;       // the file on disk
    QString entryName;  // the name it gets in the archive
    QFileInfo info;
};

QString entryNameFor(const QString& filePath, const QString& rootFolder, bool storeFolderNames) {
    QFileInfo info(filePath);
    if (!storeFolderNames) return info.fileName();
    QString relative = QDir(rootFolder.isEmpty() ? QDir::currentPath() : rootFolder)
                           .relativeFilePath(info.absoluteFilePath());
    // A file outside the root folder keeps its whole path, without the leading
    // "/", so no stored name ever climbs out of the folder it is extracted to.
    if (relative.startsWith(QStringLiteral("../")) || relative == QStringLiteral(".."))
        relative = info.absoluteFilePath();
    while (relative.startsWith(u'/')) relative.remove(0, 1);
    return relative;
}

// Resolves the listed names into the files to archive; false with the outcome
// filled when one of them cannot be taken.
bool collectSources(const QStringList& files, const MakeOptions& options,
                    std::vector<Source>& sources, Outcome& outcome) {
    const QDir root(options.rootFolder.isEmpty() ? QDir::currentPath() : options.rootFolder);
    std::map<QString, QString> taken;  // entry name -> file
    auto take = [&](const QString& path) {
        QFileInfo info(path);
        Source source{info.absoluteFilePath(),
                      entryNameFor(path, root.path(), options.storeFolderNames), info};
        auto [it, inserted] = taken.emplace(source.entryName, source.path);
        if (!inserted) {
            if (it->second == source.path) return true;  // listed twice: once is enough
            outcome = failure(code::RepeatedName,
                              QStringLiteral("zip error: name in zip file repeated: %1\n"
                                             "        first full name: %2\n"
                                             "       second full name: %3")
                                  .arg(source.entryName, it->second, source.path));
            return false;
        }
        sources.push_back(std::move(source));
        return true;
    };

    for (const QString& listed : files) {
        const QString path = QDir::isAbsolutePath(listed) ? listed : root.filePath(listed);
        QFileInfo info(path);
        if (info.isDir()) {
            if (!options.recurseFolders) {
                addLine(outcome, QStringLiteral("zip warning: folder left out (folders not taken "
                                                "with their contents): %1")
                                     .arg(listed));
                continue;
            }
            QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QStringList found;
            while (it.hasNext()) found << it.next();
            found.sort();
            for (const QString& file : found)
                if (!take(file)) return false;
            continue;
        }
        if (!info.exists() || !info.isFile()) {
            outcome = failure(code::CannotRead,
                              QStringLiteral("zip error: file not found: %1").arg(listed));
            return false;
        }
        if (!info.isReadable()) {
            outcome = failure(code::CannotRead,
                              QStringLiteral("zip error: cannot read file: %1").arg(listed));
            return false;
        }
        if (!take(path)) return false;
    }
    return true;
}

}  // namespace

Outcome makeArchive(const QString& archivePath, const QStringList& files,
                    const MakeOptions& options) {
    Outcome outcome;
    if (archivePath.trimmed().isEmpty())
        return failure(code::CannotCreate, QStringLiteral("zip error: no zip file name given"));

    std::vector<Source> sources;
    if (!collectSources(files, options, sources, outcome)) return outcome;
    if (sources.empty()) {
        outcome.code = code::NothingToDo;
        addLine(outcome, QStringLiteral("zip error: Nothing to do! (%1)").arg(archivePath));
        return outcome;
    }

    const bool keepOld = options.update || options.freshen;
    int error = 0;
    const int flags =
        keepOld && QFileInfo::exists(archivePath) ? ZIP_CREATE : ZIP_CREATE | ZIP_TRUNCATE;
    ArchivePtr archive(zip_open(nativePath(archivePath).constData(), flags, &error));
    if (!archive) {
        return failure(code::CannotCreate,
                       QStringLiteral("zip error: cannot create zip file %1: %2")
                           .arg(archivePath, libzipText(error)));
    }

    int changed = 0;
    for (const Source& source : sources) {
        if (options.progress) options.progress();
        const QByteArray name = source.entryName.toUtf8();
        const zip_int64_t existing =
            zip_name_locate(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        const qint64 fileTime = source.info.lastModified().toSecsSinceEpoch();
        if (keepOld) {
            zip_stat_t st;
            zip_stat_init(&st);
            const bool known =
                existing >= 0 && zip_stat_index(archive.get(), existing, 0, &st) == 0;
            if (options.freshen && !known) continue;
            // Zip times have a two-second grain; an entry as new as its file stays.
            if (known && (st.valid & ZIP_STAT_MTIME) && st.mtime + 1 >= fileTime) continue;
        }
        zip_source_t* data =
            zip_source_file(archive.get(), nativePath(source.path).constData(), 0, -1);
        if (!data) {
            return failure(code::CannotRead,
                           QStringLiteral("zip error: cannot read file: %1 (%2)")
                               .arg(source.path, archiveErrorText(archive.get())));
        }
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), data,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return failure(code::CannotCreate,
                           QStringLiteral("zip error: cannot add %1: %2")
                               .arg(source.entryName, archiveErrorText(archive.get())));
        }
        zip_file_set_mtime(archive.get(), index, static_cast<time_t>(fileTime), 0);
        const bool executable = source.info.permissions() & QFile::ExeOwner;
        const zip_uint32_t mode = S_IFREG | 0644 | (executable ? 0111 : 0);
        zip_file_set_external_attributes(archive.get(), index, 0, ZIP_OPSYS_UNIX, mode << 16);
        addLine(outcome,
                (existing >= 0 ? QStringLiteral("updating: ") : QStringLiteral("  adding: ")) +
                    source.entryName);
        ++changed;
    }

    if (changed == 0) {
        addLine(outcome, QStringLiteral("zip: nothing to update in %1").arg(archivePath));
        return outcome;  // the archive is left exactly as it was
    }
    // libzip writes into a temporary file beside the archive and renames it
    // over the archive only when everything went in.
    if (zip_close(archive.get()) != 0) {
        Outcome failed =
            failure(code::CannotCreate, QStringLiteral("zip error: cannot write zip file %1: %2")
                                            .arg(archivePath, archiveErrorText(archive.get())));
        return failed;  // ArchivePtr discards it
    }
    archive.release();
    return outcome;
}

// ---- reading archives -----------------------------------------------------

namespace {

bool isLinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// A Unix entry that is neither a plain file nor a folder (a device, a pipe).
bool isSpecialEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK;
}

QString entryName(zip_t* archive, zip_uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

}  // namespace

std::vector<EntryInfo> listArchive(const QString& archivePath, Outcome* outcome) {
    Outcome local;
    std::vector<EntryInfo> entries;
    ArchivePtr archive = openForReading(archivePath, local);
    if (archive) {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive.get(), i, 0, &st) != 0) continue;
            EntryInfo info;
            info.name = entryName(archive.get(), i);
            info.size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
            info.compressedSize =
                (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(st.comp_size) : 0;
            if (st.valid & ZIP_STAT_MTIME) info.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
            info.isFolder = info.name.endsWith(u'/');
            info.isLink = isLinkEntry(archive.get(), i);
            info.encrypted =
                (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
            entries.push_back(std::move(info));
        }
    }
    if (outcome) *outcome = local;
    return entries;
}

QString unsafeEntryReason(const QString& rawName) {
    if (rawName.isEmpty()) return QStringLiteral("empty entry name");
    if (rawName.contains(QChar(0))) return QStringLiteral("NUL character in entry name");
    // Archives made on Windows may separate folders with "\"; both count.
    QString name = rawName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/')) return QStringLiteral("absolute path");
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return QStringLiteral("drive in path");
    const QStringList steps = name.split(u'/');
    for (const QString& step : steps)
        if (step == QStringLiteral("..")) return QStringLiteral("\"..\" in path");
    return {};
}

namespace {

struct Planned {
    zip_uint64_t index;
    QString name;    // as stored
    QString target;  // where it goes on disk; empty for a folder entry without keepFolders
    bool isFolder;
    bool encrypted;
    qint64 size;
    qint64 compressedSize;
    qint64 mtime;  // -1 when unknown
};

// True when path, or the nearest part of it that exists, lies inside root
// once links are followed.
bool staysInside(const QString& canonicalRoot, const QString& path) {
    QString probe = path;
    while (!probe.isEmpty()) {
        QFileInfo info(probe);
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty()) return false;  // a dangling link
            return canonical == canonicalRoot || canonical.startsWith(canonicalRoot + u'/');
        }
        const int slash = probe.lastIndexOf(u'/');
        if (slash <= 0) break;
        probe.truncate(slash);
    }
    return false;
}

qint64 clampedSize(zip_uint64_t size) {
    return size > zip_uint64_t(std::numeric_limits<qint64>::max())
               ? std::numeric_limits<qint64>::max()
               : static_cast<qint64>(size);
}

// Entries smaller than this are never taken for a bomb, whatever their ratio.
constexpr qint64 kRatioFloor = qint64(64) * 1024 * 1024;

// Why the entries' declared sizes refuse the archive, or the empty text.
QString sizeRefusal(const std::vector<Planned>& plan, qint64 archiveBytes,
                    const ExtractOptions& options) {
    qint64 total = 0;
    for (const Planned& entry : plan) {
        if (entry.isFolder) continue;
        total = entry.size > std::numeric_limits<qint64>::max() - total
                    ? std::numeric_limits<qint64>::max()
                    : total + entry.size;
        // Deflate cannot do much better than about 1000 to 1 on real data;
        // far beyond that is what zip bombs are made of.
        if (options.maxRatio > 0 && entry.size > kRatioFloor &&
            (entry.compressedSize <= 0 || entry.size / entry.compressedSize > options.maxRatio))
            return QStringLiteral(
                       "error: %1: %2 bytes from %3 compressed, more than %4 to 1 as "
                       "in a zip bomb; nothing was extracted")
                .arg(entry.name)
                .arg(entry.size)
                .arg(entry.compressedSize)
                .arg(options.maxRatio);
    }
    if (options.maxTotalBytes > 0 && total > options.maxTotalBytes)
        return QStringLiteral(
                   "error: the entries would take %1 bytes, more than the %2 bytes "
                   "allowed; nothing was extracted")
            .arg(total)
            .arg(options.maxTotalBytes);
    // Entries that share their compressed data expand the archive as a whole
    // far beyond what any one of them shows.
    if (options.maxRatio > 0 && total > kRatioFloor && archiveBytes > 0 &&
        total / archiveBytes > options.maxRatio)
        return QStringLiteral(
                   "error: the entries would take %1 bytes from an archive of %2, more "
                   "than %3 to 1 as in a zip bomb; nothing was extracted")
            .arg(total)
            .arg(archiveBytes)
            .arg(options.maxRatio);
    return {};
}

// Reads an entry through in pieces, handing each to the sink; a sink that
// answers false stops the reading. Counts what it read against the size the
// entry declares: an entry that gives more is refused, so the declared sizes
// weighed before the extraction bound what it writes.
bool readEntry(zip_file_t* file, const Planned& entry,
               const std::function<bool(const char*, qsizetype)>& sink, QString& problem) {
    char buffer[65536];
    qint64 read = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            // Covers a bad CRC as well: libzip checks it at the end of the data.
            problem = QString::fromUtf8(zip_file_strerror(file));
            return false;
        }
        if (n == 0) return true;
        read += n;
        if (read > entry.size) {
            problem = QStringLiteral("more data than the entry's stated size of %1 bytes")
                          .arg(entry.size);
            return false;
        }
        if (!sink(buffer, static_cast<qsizetype>(n))) return false;
    }
}

// The zip tools' own test for a text entry: no control characters other
// than tab, line ends, form feed and the old end-of-file mark.
bool looksLikeText(const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != 0x1A) return false;
    }
    return true;
}

// A line feed not preceded by a carriage return gets one; previousWasCr
// carries the last byte of the piece before.
QByteArray toCrLf(const char* bytes, qsizetype length, bool& previousWasCr) {
    QByteArray out;
    out.reserve(length + length / 16);
    for (qsizetype i = 0; i < length; ++i) {
        if (bytes[i] == '\n' && !previousWasCr) out += '\r';
        out += bytes[i];
        previousWasCr = bytes[i] == '\r';
    }
    return out;
}

void setModified(const QString& target, qint64 mtime) {
    if (mtime < 0) return;
    struct timespec times[2];
    times[0].tv_sec = mtime;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    utimensat(AT_FDCWD, nativePath(target).constData(), times, 0);
}

}  // namespace

Outcome extractArchive(const QString& archivePath, const QString& targetFolder,
                       const ExtractOptions& options) {
    Outcome outcome;
    ArchivePtr archive = openForReading(archivePath, outcome);
    if (!archive) return outcome;

    const bool writes = !options.testOnly && !options.listOnly;
    const QString root = QDir::cleanPath(
        QDir(targetFolder.isEmpty() ? QDir::currentPath() : targetFolder).absolutePath());
    // Links already inside the target folder are checked only when it
    // exists; a folder yet to be made holds none.
    const bool rootExists = QFileInfo(root).isDir();
    QString canonicalRoot = rootExists ? QFileInfo(root).canonicalFilePath() : QString();

    // Every entry is checked before the first byte is written, so a refused
    // archive leaves the target folder exactly as it was.
    std::vector<Planned> plan;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive.get(), i);
        QString reason = unsafeEntryReason(name);
        if (reason.isEmpty() && isLinkEntry(archive.get(), i))
            reason = QStringLiteral("link entry");
        if (reason.isEmpty() && isSpecialEntry(archive.get(), i))
            reason = QStringLiteral("special file entry");
        if (!reason.isEmpty()) {
            return failure(
                code::BadArchive,
                QStringLiteral("error: %1: refused (%2); nothing was extracted").arg(name, reason));
        }
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), i, 0, &st) != 0)
            return failure(code::BadArchive,
                           QStringLiteral("error: cannot read entry %1").arg(name));

        QString relative = name;
        relative.replace(u'\\', u'/');
        const bool isFolder = relative.endsWith(u'/');
        if (options.spacesToUnderscores) relative.replace(u' ', u'_');
        if (!options.keepFolders) relative = isFolder ? QString() : relative.section(u'/', -1);
        QString target;
        if (!relative.isEmpty()) target = QDir::cleanPath(root + u'/' + relative);
        if (!target.isEmpty() && writes) {
            if (!target.startsWith(root + u'/') ||
                (rootExists &&
                 (!staysInside(canonicalRoot, target) || QFileInfo(target).isSymLink()))) {
                return failure(code::BadArchive,
                               QStringLiteral("error: %1: refused (would be written outside %2); "
                                              "nothing was extracted")
                                   .arg(name, root));
            }
        }
        plan.push_back(
            Planned{static_cast<zip_uint64_t>(i), name, target, isFolder,
                    (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE,
                    (st.valid & ZIP_STAT_SIZE) ? clampedSize(st.size) : 0,
                    (st.valid & ZIP_STAT_COMP_SIZE) ? clampedSize(st.comp_size) : 0,
                    (st.valid & ZIP_STAT_MTIME) ? static_cast<qint64>(st.mtime) : -1});
    }

    // The sizes the entries declare are weighed before anything is written:
    // a small archive must not fill the disk, nor run for hours.
    if (!options.listOnly) {
        const QString refusal = sizeRefusal(plan, QFileInfo(archivePath).size(), options);
        if (!refusal.isEmpty()) return failure(code::BadArchive, refusal);
    }

    if (options.showComment) {
        int length = 0;
        const char* comment = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_GUESS);
        if (comment && length > 0) addLine(outcome, QString::fromUtf8(comment, length));
    }

    if (options.listOnly) {
        for (const Planned& entry : plan)
            addLine(outcome, QStringLiteral("%1  %2").arg(entry.size, 9).arg(entry.name));
        addLine(outcome, QStringLiteral("%1 file(s)").arg(plan.size()));
        return outcome;
    }

    if (writes) {
        if (!QDir().mkpath(root))
            return failure(code::WriteFailed, QStringLiteral("cannot create folder %1").arg(root));
        canonicalRoot = QFileInfo(root).canonicalFilePath();
    }

    std::optional<QByteArray> password;
    bool passwordRefused = false;
    bool overwriteNone = false;
    int badPassword = 0;

    for (const Planned& entry : plan) {
        if (options.progress) options.progress();
        if (entry.isFolder) {
            if (writes && !entry.target.isEmpty() && !QDir().mkpath(entry.target)) {
                return failure(code::WriteFailed,
                               QStringLiteral("error: cannot create folder %1").arg(entry.target));
            }
            continue;
        }
        if (writes && entry.target.isEmpty()) continue;

        if (writes) {
            QFileInfo existing(entry.target);
            const bool exists = existing.exists();
            const bool older = !exists || entry.mtime < 0 ||
                               existing.lastModified().toSecsSinceEpoch() + 1 < entry.mtime;
            if (options.onlyExistingNewer && (!exists || !older)) continue;
            if (options.onlyNewer && !older) continue;
            if (exists && !options.overwriteExisting) {
                OverwriteAnswer answer = OverwriteAnswer::Skip;
                if (!overwriteNone && options.askOverwrite)
                    answer = options.askOverwrite(entry.target);
                if (answer == OverwriteAnswer::OverwriteNone) overwriteNone = true;
                if (answer != OverwriteAnswer::Overwrite) {
                    if (options.verbose)
                        addLine(outcome, QStringLiteral("   skipping: %1").arg(entry.name));
                    continue;
                }
            }
        }

        zip_file_t* opened = nullptr;
        if (entry.encrypted) {
            // One more try after a wrong password; a refused password is not
            // asked for again during this extraction.
            for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
                if (!password) {
                    if (passwordRefused || !options.askPassword) break;
                    password = options.askPassword();
                    if (!password || password->isEmpty()) {
                        password.reset();
                        passwordRefused = true;
                        break;
                    }
                }
                opened =
                    zip_fopen_index_encrypted(archive.get(), entry.index, 0, password->constData());
                if (!opened) password.reset();
            }
            if (!opened) {
                ++badPassword;
                addLine(outcome,
                        QStringLiteral("   skipping: %1  incorrect password").arg(entry.name));
                continue;
            }
        } else {
            opened = zip_fopen_index(archive.get(), entry.index, 0);
        }
        EntryPtr file(opened);
        const auto openFailure = [&]() {
            const zip_error_t* error = zip_get_error(archive.get());
            const int zipError = zip_error_code_zip(error);
            const int failedCode =
                (zipError == ZIP_ER_COMPNOTSUPP || zipError == ZIP_ER_ENCRNOTSUPP)
                    ? code::Unsupported
                    : code::BadArchive;
            return failure(
                failedCode,
                QStringLiteral("error: %1: %2").arg(entry.name, archiveErrorText(archive.get())));
        };
        const auto readFailure = [&](const QString& problem) {
            Outcome failed =
                failure(code::BadArchive, QStringLiteral("error: %1: %2").arg(entry.name, problem));
            if (!outcome.message.isEmpty())
                failed.message = outcome.message + u'\n' + failed.message;
            return failed;
        };
        if (!file) return openFailure();
        QString problem;

        if (options.testOnly) {
            // Read and checked; kept in memory only for a caller that asked
            // for the contents, within the sizes weighed above.
            QByteArray bytes;
            const bool keep = bool(options.contents);
            if (!readEntry(
                    file.get(), entry,
                    [&](const char* data, qsizetype n) {
                        if (keep) bytes.append(data, n);
                        return true;
                    },
                    problem))
                return readFailure(problem);
            if (keep) options.contents(entry.name, bytes);
            if (options.verbose)
                addLine(outcome, QStringLiteral("    testing: %1   OK").arg(entry.name));
            continue;
        }

        // Whether a text entry's line ends are converted needs the whole
        // entry: it is read through once for that, then again to be written.
        bool convert = false;
        if (options.convertLineEnds) {
            convert = true;
            if (!readEntry(
                    file.get(), entry,
                    [&](const char* data, qsizetype n) {
                        convert = looksLikeText(data, n);
                        return convert;
                    },
                    problem) &&
                convert)
                return readFailure(problem);
            file.reset(entry.encrypted ? zip_fopen_index_encrypted(archive.get(), entry.index, 0,
                                                                   password->constData())
                                       : zip_fopen_index(archive.get(), entry.index, 0));
            if (!file) return openFailure();
        }

        const QString folder = QFileInfo(entry.target).path();
        if (!QDir().mkpath(folder) || !staysInside(canonicalRoot, folder)) {
            return failure(code::WriteFailed,
                           QStringLiteral("error: cannot create folder %1").arg(folder));
        }
        // Streamed to the file piece by piece, never held whole; the file
        // takes its place only once complete.
        QSaveFile out(entry.target);
        // Unbuffered, so a short write (a full disk) fails here instead of
        // committing a cut file.
        bool writeFailed = !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        bool previousWasCr = false;
        const bool readOk = !writeFailed && readEntry(
                                                file.get(), entry,
                                                [&](const char* data, qsizetype n) {
                                                    const QByteArray piece =
                                                        convert ? toCrLf(data, n, previousWasCr)
                                                                : QByteArray::fromRawData(data, n);
                                                    writeFailed = out.write(piece) != piece.size();
                                                    return !writeFailed;
                                                },
                                                problem);
        if (!writeFailed && readOk) writeFailed = !out.commit();
        if (writeFailed) {
            const QString reason = out.errorString();
            out.cancelWriting();
            Outcome failed =
                failure(code::WriteFailed,
                        QStringLiteral("error: cannot write %1: %2").arg(entry.target, reason));
            if (!outcome.message.isEmpty())
                failed.message = outcome.message + u'\n' + failed.message;
            return failed;
        }
        if (!readOk) {
            out.cancelWriting();
            return readFailure(problem);
        }
        setModified(entry.target, entry.mtime);
        if (options.verbose) addLine(outcome, QStringLiteral("  inflating: %1").arg(entry.target));
    }

    if (options.testOnly)
        addLine(outcome,
                QStringLiteral("No errors detected in compressed data of %1.").arg(archivePath));
    // Leaving existing files as they are is not a failure; a missing password is.
    if (badPassword > 0) outcome.code = code::BadPassword;
    return outcome;
}

}  // namespace kx::platform::zip
