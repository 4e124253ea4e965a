#pragma once
// Whether two names reach one file, for programs that must not write one file
// as two outputs. Needs no Qt, so that argument rules using it build anywhere.

#include <string>

namespace host::io {

// The same file named twice (also through another spelling or a link).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace host::io
