#pragma once
// Text for the pages' JSON answers.

#include <string>

namespace host {

// The text as a JSON string, quoted, with quotes, backslashes and control
// characters escaped.
std::string JsonString(const std::string& text);

}  // namespace host
