#pragma once
// Runs one of the render tools as a user would and collects what it said.

#include <string>
#include <vector>

namespace test_support {

struct ToolRun {
    int status = -1;  // exit status; -1 when it crashed or did not finish
    std::string out, err;
};

// `fileSizeLimit` > 0: the tool's files cannot grow beyond that many bytes.
// `environment`: NAME=value entries set on top of this process's environment.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, long fileSizeLimit = 0,
                const std::string& workingDirectory = {}, const std::vector<std::string>& environment = {});

}  // namespace test_support
