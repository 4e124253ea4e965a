#pragma once
// A locale whose decimal separator is a comma, for checking that numbers are
// written the same whatever the user's locale. Built once per test process
// with localedef into a directory of its own, so nothing needs installing.

#include <string>

namespace test_support {

struct CommaLocale {
    std::string path;  // for LOCPATH; empty when it could not be built
    std::string name;  // for LC_ALL
    std::string why;   // why not, when path is empty
};

const CommaLocale& GermanLocale();

}  // namespace test_support
