/*
 * Parses a program's arguments into an outcome that says whether to run or to end at once with an
 * exit status and a text. The constructor registers the built-in options, a program may add its
 * own through the parser, and Parse then fills the outcome, which PrintOutcome writes out. Fail
 * can still turn a successful parse into a usage error.
 */
#include "host/qt/command_line.h"

#include <cstdio>

#include "host/version.h"

namespace host::qt {

CommandLine::CommandLine(const QString& program, const QString& summary, const QString& notes)
    : program_(program),
      notes_(notes),
      help_({"h", "help"}, "Show this help and exit."),
      version_({"v", "version"}, "Show the version and exit."),
      fullScreen_("fullscreen", "Start in full screen. F11 toggles full screen, Esc leaves it.") {
    parser_.setApplicationDescription(summary);
    // -root as well as --root: the spelling screensaver daemons' program
    // lists have long used.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An option after a stray word still counts, so "x --help" shows the help instead of
    // complaining about x.
    parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser_.addOption(help_);
    parser_.addOption(version_);
    parser_.addOption(fullScreen_);
}

bool CommandLine::Parse(const QStringList& arguments) {
    // Starts from kRun with empty texts, so a second Parse keeps nothing of the first.
    outcome_ = {};
    // The order decides which answer wins: an unknown option beats --help, --help beats --version,
    // and both beat a stray argument.
    if (!parser_.parse(arguments)) {
        Fail(parser_.errorText());
        return false;
    }
    if (parser_.isSet(help_)) {
        outcome_.exitCode = 0;
        outcome_.output = HelpText();
        return false;
    }
    if (parser_.isSet(version_)) {
        outcome_.exitCode = 0;
        outcome_.output = QStringLiteral("%1 %2\n").arg(program_, QString::fromLatin1(host::kVersion));
        return false;
    }
    if (!parser_.positionalArguments().isEmpty()) {
        Fail(QStringLiteral("unexpected argument '%1'.").arg(parser_.positionalArguments().first()));
        return false;
    }
    return true;
}

void CommandLine::Fail(const QString& message) {
    outcome_.exitCode = kUsageError;
    outcome_.output.clear();
    outcome_.error = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(program_, message);
}

QString CommandLine::HelpText() const {
    // The parser's own text names the executable from the application object,
    // which does not exist yet; the usage line is written here instead.
    QString options = parser_.helpText();
    // Cuts off everything before the options list; start + 1 skips the newline that was matched.
    // If the heading isn't found, the parser's whole text is kept.
    const qsizetype start = options.indexOf(QStringLiteral("\nOptions:"));
    options = start >= 0 ? options.mid(start + 1) : options;
    QString text = QStringLiteral("Usage: %1 [options]\n%2\n\n%3").arg(program_, parser_.applicationDescription(), options);
    if (!notes_.isEmpty()) text += QLatin1Char('\n') + notes_ + QLatin1Char('\n');
    return text;
}

QStringList ArgumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void PrintOutcome(const CommandLineOutcome& outcome) {
    if (!outcome.output.isEmpty()) {
        std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!outcome.error.isEmpty()) std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
}

bool ParseWindowId(const QString& text, unsigned long& id) {
    int base = 10;
    QStringView digits(text);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // Ten digits are enough for 4294967295, and even ten hex digits stay below 2^40, so value
    // can't overflow before the range check below.
    if (digits.isEmpty() || digits.size() > 10) return false;
    unsigned long long value = 0;
    for (const QChar c : digits) {
        // Letters count only after 0x: "0x1f" gives 1 * 16 + 15 = 31, while "g" gives 16 and is
        // refused by the base check. The 0x7f limit keeps out digits of other scripts, which
        // isDigit accepts.
        const int digit = c.isDigit() ? c.digitValue() : base == 16 && c.isLetter() ? c.toLower().unicode() - 'a' + 10 : -1;
        if (digit < 0 || digit >= base || c.unicode() > 0x7f) return false;
        value = value * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(digit);
    }
    // id is written only on success, so the caller's value survives a refusal.
    if (value == 0 || value > 0xFFFFFFFFull) return false;
    id = static_cast<unsigned long>(value);
    return true;
}

}  // namespace host::qt
