/*
 * Gives tests a directory that removes itself, and ways to make writing fail on purpose: a
 * directory that refuses new files and a cap on file size. The cap acts on the whole process;
 * FileSizeLimit puts back the old limit and signal handling when it is destroyed, while
 * LimitFileSizeInChild leaves them changed.
 */
#include "tests/support/scratch_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "morva-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // Errors land in ec and are dropped, because an exception leaving a destructor ends the
    // program.
    std::error_code ec;
    // Read-only directories inside must be opened up before they can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::set<std::string> ScratchDir::Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(path_))
        names.insert(fs::relative(entry.path(), path_).string());
    return names;
}

namespace {
bool CanCreateIn(const std::string& dir) {
    const std::string probe = dir + "/.probe";
    // O_EXCL fails on an existing file, so the unlink below removes only what this call created.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
}  // namespace

std::string UnwritableDirectory(const ScratchDir& scratch) {
    const std::string own = scratch / "read-only";
    fs::create_directory(own);
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_exec);
    // Tried out rather than assumed, since permission bits do not stop root. An empty result means
    // no refusing directory was found.
    if (!CanCreateIn(own)) return own;
    if (fs::is_directory("/sys") && !CanCreateIn("/sys")) return "/sys";
    return {};
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ kills the process; ignored, it lets the oversized write fail with EFBIG.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit drops, as an unprivileged process could not raise a lowered hard limit
    // again.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

void LimitFileSizeInChild(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool IsCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace test_support
