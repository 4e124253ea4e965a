/*
 * Runs a program through QProcess and gathers its output and exit status in a ToolRun, blocking
 * until the program ends or 240 seconds have passed.
 */
#include "tests/support/tool_process.h"

#include <QProcess>
#include <QStringList>

#include "tests/support/scratch_dir.h"

namespace test_support {

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, long fileSizeLimit,
                const std::string& workingDirectory, const std::vector<std::string>& environment) {
    QProcess process;
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    // The limit is set in the child between fork and exec, so it binds the tool and not the test
    // process that started it.
    if (fileSizeLimit > 0)
        process.setChildProcessModifier([fileSizeLimit] { LimitFileSizeInChild(static_cast<rlim_t>(fileSizeLimit)); });
    if (!workingDirectory.empty()) process.setWorkingDirectory(QString::fromStdString(workingDirectory));
    if (!environment.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const std::string& entry : environment) {
            const auto eq = entry.find('=');
            env.insert(QString::fromStdString(entry.substr(0, eq)), QString::fromStdString(entry.substr(eq + 1)));
        }
        process.setProcessEnvironment(env);
    }
    process.start(QString::fromStdString(program), list);
    ToolRun run;
    // This is also false when the program could not be started. Either way the caller gets status
    // -1 and empty texts, even if something had been printed.
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
    return run;
}

}  // namespace test_support
