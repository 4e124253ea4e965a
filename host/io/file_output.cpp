#include "host/io/file_output.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace host::io {

namespace {

namespace fs = std::filesystem;

QString Native(const std::string& path) { return QString::fromStdString(path); }

std::string Failure(const std::string& path, const QString& reason) {
    return "cannot write " + path + ": " + reason.toStdString();
}

// Qt reports a failed flush as an "Unknown error" and a short write not at
// all; the system's own reason, when it gave one, says more.
QString Reason(const QFileDevice& file, int systemError) {
    if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
    if (file.error() != QFileDevice::NoError) return file.errorString();
    return QStringLiteral("short write");
}

// A target that exists and is neither a regular file nor a directory.
bool IsDevice(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return !ec && fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st);
}

// Writes in place, unbuffered so that every failure shows at the write.
std::string WriteInPlace(const std::string& path, const QByteArray& bytes) {
    QFile file(Native(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Failure(path, file.errorString());
    errno = 0;
    if (file.write(bytes) != bytes.size()) return Failure(path, Reason(file, errno));
    file.close();
    if (file.error() != QFileDevice::NoError) return Failure(path, Reason(file, errno));
    return {};
}

// One regular file's temporary, written and flushed but not yet in place.
// Destroying it uncommitted removes the temporary.
struct Staged {
    std::string path;
    std::unique_ptr<QSaveFile> file;
};

std::string Stage(const std::string& path, const QByteArray& bytes, Staged& staged) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "cannot write " + path + ": it is a directory";
    staged.path = path;
    staged.file = std::make_unique<QSaveFile>(Native(path));
    QSaveFile& f = *staged.file;
    if (!f.open(QIODevice::WriteOnly)) return Failure(path, f.errorString());
    // A short write (file size limit, full disk) is not always flagged as an
    // error: compare the count.
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const std::string error = Failure(path, Reason(f, errno));
        f.cancelWriting();
        return error;
    }
    return {};
}

std::string Commit(Staged& staged) {
    errno = 0;
    if (!staged.file->commit()) return Failure(staged.path, Reason(*staged.file, errno));
    return {};
}

}  // namespace

std::string WriteFile(const std::string& path, const QByteArray& bytes) {
    if (path.empty()) return "cannot write a file without a name";
    if (IsDevice(path)) return WriteInPlace(path, bytes);
    Staged staged;
    std::string error = Stage(path, bytes, staged);
    if (error.empty()) error = Commit(staged);
    return error;
}

void FileSet::Add(std::string path, QByteArray bytes) { entries_.push_back({std::move(path), std::move(bytes)}); }

std::string FileSet::WriteAll() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(entries_[i].path, entries_[j].path))
                return "cannot write " + entries_[i].path + " twice in one go";

    // Regular files first into temporaries: most failures (no room, no
    // permission, no such directory) show here, while nothing is in place.
    std::vector<Staged> staged;
    std::vector<const Entry*> devices;
    for (const Entry& e : entries_) {
        if (e.path.empty()) return "cannot write a file without a name";
        if (IsDevice(e.path)) {
            devices.push_back(&e);
            continue;
        }
        staged.emplace_back();
        if (std::string error = Stage(e.path, e.bytes, staged.back()); !error.empty()) return error;
    }
    // Devices next: they cannot be taken back, but the temporaries still can.
    for (const Entry* e : devices)
        if (std::string error = WriteInPlace(e->path, e->bytes); !error.empty()) return error;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (std::string error = Commit(staged[i]); !error.empty()) {
            for (std::size_t k = 0; k < i; ++k) QFile::remove(Native(staged[k].path));
            return error;
        }
    }
    return {};
}

}  // namespace host::io
