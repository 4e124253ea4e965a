#pragma once
// Files written whole or not at all. Bytes go to a temporary beside the
// target, every step is checked (the last buffer, the sync, the rename), and
// only then does the target take the new contents; on any failure the target
// keeps what it had, no temporary is left, and the message names the reason
// ("cannot write out.png: No space left on device").
//
// A target that exists and is not a regular file (/dev/null, /dev/full, a
// pipe) is written in place, checked the same way: renaming over it would
// replace the device, and it has no half-written state to clean up.

#include <QByteArray>
#include <string>
#include <vector>

#include "host/io/same_file.h"

namespace host::io {

// Returns "" when the file was written, otherwise the reason.
std::string WriteFile(const std::string& path, const QByteArray& bytes);

// Several files of one result, all or none: each is staged in a temporary and
// checked, and only when every one is complete are they put in place. If
// putting one in place fails, those already in place are removed again.
class FileSet {
public:
    void Add(std::string path, QByteArray bytes);
    // Returns "" when every file was written, otherwise the reason for the
    // first that failed; then none of the files is left.
    std::string WriteAll();

private:
    struct Entry {
        std::string path;
        QByteArray bytes;
    };
    std::vector<Entry> entries_;
};


}  // namespace host::io
