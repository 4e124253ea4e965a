#include "host/io/same_file.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace host::io {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    // Files that do not exist yet: compare the paths they would have.
    auto resolved = [](const std::string& p) {
        std::error_code e;
        fs::path r = fs::weakly_canonical(fs::absolute(p, e), e);
        return e ? fs::absolute(p, e).lexically_normal() : r;
    };
    return resolved(a) == resolved(b);
}

}  // namespace host::io
