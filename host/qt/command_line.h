#pragma once
// The windowed programs' command lines: one parser setup, one way to answer
// --help and --version and to report a usage error. It needs no application
// object, so --help and --version work without a display.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace host::qt {

// What the program does after reading its command line: run, or end at once
// with an exit status after printing a text.
struct CommandLineOutcome {
    static constexpr int kRun = -1;
    int exitCode = kRun;
    QString output;  // for standard output (help, version)
    QString error;   // for standard error (usage errors)
    bool Run() const noexcept { return exitCode == kRun; }
};

// Exit status of a usage error: an unknown option, a bad value, a clash.
constexpr int kUsageError = 2;

class CommandLine {
public:
    // program: the name as typed; summary: what the program does, for --help;
    // notes: paragraphs shown after the options.
    CommandLine(const QString& program, const QString& summary, const QString& notes = {});

    // Options before Parse; --help, --version and --fullscreen are built in.
    QCommandLineParser& Parser() noexcept { return parser_; }

    // Reads the arguments (the first is the program's path). False when the
    // program should end at once; Outcome() then says how.
    bool Parse(const QStringList& arguments);
    // A bad value or clash found after Parse: a usage error.
    void Fail(const QString& message);
    const CommandLineOutcome& Outcome() const noexcept { return outcome_; }

    bool FullScreen() const { return parser_.isSet(fullScreen_); }

    // The whole --help text.
    QString HelpText() const;

private:
    QString program_;
    QString notes_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QCommandLineOption fullScreen_;
    CommandLineOutcome outcome_;
};

// argv as text, before any application object exists to convert it.
QStringList ArgumentList(int argc, char** argv);

// Prints the outcome's texts to standard output and standard error.
void PrintOutcome(const CommandLineOutcome& outcome);

// An X11 window id: decimal, or hexadecimal after 0x; nothing else (no sign,
// no blanks, no octal). Zero and values beyond 32 bits are not ids.
bool ParseWindowId(const QString& text, unsigned long& id);

}  // namespace host::qt
