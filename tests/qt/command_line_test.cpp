// The windowed programs' command lines: every option, the usage errors (exit
// status 2) and --help / --version without a display, read by the parsers and
// by the built programs themselves.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "carpet/qt/weaver_options.h"
#include "host/version.h"
#include "viewer/qt/zembrano_options.h"

namespace {

using carpet::qt::ParseWeaverCommandLine;
using viewer::qt::ParseZembranoCommandLine;

TEST(WindowId, DecimalOrHexadecimalAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        unsigned long id;
    };
    // Accepted ids run from 1 to 0xFFFFFFFF, because X11 ids are 32 bits wide and 0 names no
    // window. 4294967296 is one past the end yet fits a 64-bit unsigned long, so it takes a range
    // check to refuse it, not just a failed conversion. Signs, spaces, exponents and trailing
    // characters are refused, although common number parsers accept several of them, and so is the
    // Arabic-Indic digit five, which Unicode also counts as a digit.
    const Case cases[] = {
        {"4194311", true, 4194311},   {"0x400007", true, 0x400007}, {"0X1a", true, 0x1a},
        {"0xFFFFFFFF", true, 0xFFFFFFFFul},
        {"", false, 0},               {"0", false, 0},              {"0x", false, 0},
        {"0x0", false, 0},            {"-5", false, 0},             {"+5", false, 0},
        {" 5", false, 0},             {"5 ", false, 0},             {"12ab", false, 0},
        {"0x12g", false, 0},          {"0x100000000", false, 0},    {"4294967296", false, 0},
        {"99999999999999999999", false, 0}, {"1e3", false, 0},     {"\u0665", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 7 is no case's expected id, so a parser that reports success without storing a result
        // fails the comparison. After a refusal the value is left unchecked.
        unsigned long id = 7;
        EXPECT_EQ(host::qt::ParseWindowId(QString::fromUtf8(c.text), id), c.ok);
        if (c.ok) {
            EXPECT_EQ(id, c.id);
        }
    }
}

// The parsers expect the full argument list with the program first. A path is used here although
// the error messages are expected to begin with plain "weaver: ".
QStringList Args(std::initializer_list<const char*> rest) {
    QStringList args{QStringLiteral("/usr/bin/weaver")};
    for (const char* a : rest) args << QString::fromUtf8(a);
    return args;
}

TEST(WeaverCommandLine, OptionsAndTheScreensaverWindow) {
    struct Case {
        // Case must stay an aggregate: its brace initialisation then keeps the arrays behind the
        // initializer_list members alive as long as the cases array. With a constructor they would
        // end with the initialisation and the list would dangle.
        std::initializer_list<const char*> args;
        // Being optional, it tells an unset variable from one that is set but empty.
        std::optional<const char*> env;  // XSCREENSAVER_WINDOW
        bool fullScreen, screensaver, root;
        unsigned long id;
    };
    // With --root, a usable id in the variable selects that window and leaves root false; an unset
    // or empty variable selects the root window with id 0. An explicit --window-id takes its id
    // from the command line even when the variable holds another one. The single-dash -root is
    // accepted as well.
    const Case cases[] = {
        {{}, std::nullopt, false, false, false, 0},
        // Without --root the variable is not weaver's business.
        {{}, "0x400007", false, false, false, 0},
        {{"--fullscreen"}, std::nullopt, true, false, false, 0},
        {{"--root"}, std::nullopt, false, true, true, 0},
        {{"--root"}, "", false, true, true, 0},
        {{"--root"}, "0x400007", false, true, false, 0x400007},
        {{"--root"}, "4194311", false, true, false, 4194311},
        {{"-root"}, "4194311", false, true, false, 4194311},
        {{"--window-id", "0x2a"}, std::nullopt, false, true, false, 42},
        {{"--window-id=42"}, "0x400007", false, true, false, 42},
    };
    for (const Case& c : cases) {
        const QStringList args = Args(c.args);
        SCOPED_TRACE(args.join(' ').toStdString());
        // The variable's value is passed in as an argument, so each case sets it without changing
        // the environment of the test process.
        const auto line = ParseWeaverCommandLine(args, c.env ? std::optional<QString>(*c.env) : std::nullopt);
        ASSERT_TRUE(line.outcome.Run()) << line.outcome.error.toStdString();
        EXPECT_EQ(line.options.fullScreen, c.fullScreen);
        EXPECT_EQ(line.options.screensaver, c.screensaver);
        EXPECT_EQ(line.options.rootWindow, c.root);
        EXPECT_EQ(line.options.windowId, c.id);
    }
}

TEST(WeaverCommandLine, UsageErrorsNameTheProblemAndEndWithStatus2) {
    struct Case {
        std::initializer_list<const char*> args;
        std::optional<const char*> env;
        const char* says;
    };
    // An invalid variable is an error under --root, unlike the empty one accepted in the test
    // above, and it is named in the message so the user can tell it from a bad option. Repeating
    // --window-id is refused rather than letting the last one win, and --fullscreen cannot be
    // combined with either way of choosing a screensaver window.
    const Case cases[] = {
        {{"--bogus"}, std::nullopt, "bogus"},
        {{"-x"}, std::nullopt, "'x'"},
        {{"picture.png"}, std::nullopt, "picture.png"},
        {{"--window-id"}, std::nullopt, "window-id"},
        {{"--window-id", "0x12g"}, std::nullopt, "'0x12g' is not an X11 window id"},
        {{"--window-id", "0"}, std::nullopt, "'0' is not an X11 window id"},
        {{"--window-id", "1", "--window-id", "2"}, std::nullopt, "more than once"},
        {{"--root"}, "root", "XSCREENSAVER_WINDOW='root'"},
        {{"--root", "--window-id", "5"}, std::nullopt, "exclude each other"},
        {{"--fullscreen", "--root"}, std::nullopt, "--fullscreen"},
        {{"--fullscreen", "--window-id", "5"}, std::nullopt, "--fullscreen"},
        {{"--fullscreen=yes"}, std::nullopt, "fullscreen"},
    };
    for (const Case& c : cases) {
        const QStringList args = Args(c.args);
        SCOPED_TRACE(args.join(' ').toStdString());
        const auto line = ParseWeaverCommandLine(args, c.env ? std::optional<QString>(*c.env) : std::nullopt);
        EXPECT_EQ(line.outcome.exitCode, 2);
        // A usage error leaves the normal output empty. The message carries the program's name,
        // the problem and a pointer to --help, so the three checks after this one each look for
        // one of these parts.
        EXPECT_TRUE(line.outcome.output.isEmpty());
        EXPECT_TRUE(line.outcome.error.startsWith("weaver: ")) << line.outcome.error.toStdString();
        EXPECT_TRUE(line.outcome.error.contains(QString::fromUtf8(c.says))) << line.outcome.error.toStdString();
        EXPECT_TRUE(line.outcome.error.contains("weaver --help"));
    }
}

TEST(ZembranoCommandLine, FullScreenAndUsageErrors) {
    EXPECT_FALSE(ParseZembranoCommandLine({"zembrano"}).options.fullScreen);
    const auto full = ParseZembranoCommandLine({"zembrano", "--fullscreen"});
    ASSERT_TRUE(full.outcome.Run());
    EXPECT_TRUE(full.options.fullScreen);
    // The screensaver options belong to weaver alone: here they are as wrong as a file name.
    for (const QStringList& args : {QStringList{"zembrano", "--root"}, QStringList{"zembrano", "--window-id", "5"},
                                    QStringList{"zembrano", "frame.png"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const auto line = ParseZembranoCommandLine(args);
        EXPECT_EQ(line.outcome.exitCode, 2);
        EXPECT_TRUE(line.outcome.error.startsWith("zembrano: ")) << line.outcome.error.toStdString();
    }
}

TEST(CommandLineHelp, ListsEveryOptionAndTheVersionIsTheProjects) {
    struct Case {
        const char* program;
        // Lambdas without captures convert to this plain function pointer, which gives two parsers
        // with different result types one signature. Weaver's lambda fixes the variable as unset.
        host::qt::CommandLineOutcome (*parse)(const QStringList&);
        QStringList options;
    };
    const Case cases[] = {
        {"weaver", [](const QStringList& a) { return ParseWeaverCommandLine(a, std::nullopt).outcome; },
         {"--help", "--version", "--fullscreen", "--root", "--window-id <id>", "XSCREENSAVER_WINDOW", "weaver --root"}},
        {"zembrano", [](const QStringList& a) { return ParseZembranoCommandLine(a).outcome; },
         {"--help", "--version", "--fullscreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        for (const char* flag : {"--help", "-h"}) {
            const auto help = c.parse({c.program, flag});
            EXPECT_EQ(help.exitCode, 0);
            // The usage line has to come first, with the program's name filled in; the options may
            // follow anywhere in the text.
            EXPECT_TRUE(help.output.startsWith(QStringLiteral("Usage: %1 [options]\n").arg(c.program)));
            for (const QString& o : c.options) EXPECT_TRUE(help.output.contains(o)) << o.toStdString();
        }
        for (const char* flag : {"--version", "-v"}) {
            const auto version = c.parse({c.program, flag});
            EXPECT_EQ(version.exitCode, 0);
            // Compared whole, including the single line end, so nothing may surround the name and
            // version. The number comes from host::kVersion, so raising it needs no change here.
            EXPECT_EQ(version.output, QStringLiteral("%1 %2\n").arg(c.program, host::kVersion));
        }
    }
}

struct ProgramRun {
    // Stays -1 when the program crashes, hangs or cannot be started. That matches neither 0 nor 2,
    // the statuses the cases expect, so such a run cannot pass.
    int exitCode = -1;
    QString out, err;
};

// Runs a built program with no display at all: xcb, the default platform,
// would abort without one, so a program that got as far as opening a window
// would not exit as expected.
ProgramRun RunWithoutDisplay(const QString& program, const QStringList& args, const QString& extraEnv = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XSCREENSAVER_WINDOW goes too, so a test run started from within a screensaver session
    // behaves like any other.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XSCREENSAVER_WINDOW"}) env.remove(name);
    // Replaces a platform inherited from the test run. With offscreen, for instance, a program
    // could open its window without a display and the mistake would go unnoticed.
    env.insert("QT_QPA_PLATFORM", "xcb");
    if (!extraEnv.isEmpty()) env.insert(extraEnv.section('=', 0, 0), extraEnv.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProgramRun r;
    // waitForFinished fails after 60 seconds or when the program did not start; a crash finishes
    // in time but is no normal exit. The kill and the second wait make sure no child is still
    // running when the QProcess is destroyed.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(CommandLinePrograms, HelpVersionAndUsageErrorsNeedNoDisplay) {
    struct Case {
        const char* program;
        QStringList args;
        int exitCode;
        const char* out;
        const char* err;
    };
    const QString version = QString::fromLatin1(host::kVersion);
    const Case cases[] = {
        {WEAVER_PROGRAM, {"--help"}, 0, "--window-id <id>", ""},
        {WEAVER_PROGRAM, {"--version"}, 0, "weaver ", ""},
        {WEAVER_PROGRAM, {"--no-such-option"}, 2, "", "weaver: Unknown option 'no-such-option'."},
        {WEAVER_PROGRAM, {"--window-id", "twelve"}, 2, "", "'twelve' is not an X11 window id"},
        {ZEMBRANO_PROGRAM, {"--help"}, 0, "--fullscreen", ""},
        {ZEMBRANO_PROGRAM, {"--version"}, 0, "zembrano ", ""},
        {ZEMBRANO_PROGRAM, {"--speed", "3"}, 2, "", "zembrano: Unknown option 'speed'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.program) + ' ' + c.args.join(' ')).toStdString());
        const ProgramRun r = RunWithoutDisplay(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.out))) << r.out.toStdString();
        // A case that expects text on one stream also requires the other to be empty, so help must
        // not go to standard error nor a usage error to standard output.
        if (*c.out) {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
        if (*c.err) {
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << r.err.toStdString();
        }
        // first() needs a non-empty list, so every case must pass at least one argument. The
        // output is trimmed because the version is followed by a line end.
        if (c.args.first() == "--version") {
            EXPECT_TRUE(r.out.trimmed().endsWith(version));
        }
    }
}

}  // namespace
