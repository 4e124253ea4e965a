#pragma once
// What tests of file output need: a fresh directory, its listing, a directory
// nobody may write into, and a limit on file size that fails a write midway.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

// A new empty directory, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Every name in it, recursively, relative to it.
    std::set<std::string> Listing() const;

private:
    std::filesystem::path path_;
};

// A directory this process cannot create files in: a read-only directory of
// its own, or for root (who may write anywhere) /sys. Empty when none exists.
std::string UnwritableDirectory(const ScratchDir& scratch);

// While it lives, files of this process cannot grow beyond `bytes`: a write
// past it fails with "File too large" instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The same as above for a child process (after fork, before exec).
void LimitFileSizeInChild(rlim_t bytes);

bool IsCharacterDevice(const std::string& path);

}  // namespace test_support
