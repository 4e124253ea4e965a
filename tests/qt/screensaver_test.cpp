// weaver as a screensaver's picture, on a virtual X server of the test's own:
// carpets fill a plain X window that the test made, follow its resizes, and
// weaver ends with status 0 and says nothing on SIGTERM, SIGINT, SIGHUP and
// when the window is destroyed.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if TEST_X11
#include <xcb/xcb.h>
#endif

namespace {

#if TEST_X11

constexpr std::uint32_t kMagenta = 0xFF00FF;  // the test window's own background
constexpr int kCarpetDeadlineMs = 60000;      // generous: the machine may be busy
constexpr int kEndDeadlineMs = 1000;

// Polls a condition until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& condition, int deadlineMs, int pollMs = 50) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadlineMs) return false;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}

// Xvfb on a display number it picks itself (-displayfd), stopped at the end.
class VirtualServer {
public:
    // Empty when it runs; otherwise why no X server can run here.
    QString Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return QStringLiteral("Xvfb is not installed");
        process_.setProgram(xvfb);
        process_.setArguments({"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"});
        process_.start();
        if (!process_.waitForStarted(10000)) return QStringLiteral("Xvfb does not start: ") + process_.errorString();
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 20000 && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(500);
            out += process_.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok) return QStringLiteral("Xvfb did not name its display: ") + QString::fromLocal8Bit(process_.readAllStandardError());
        display_ = QStringLiteral(":%1").arg(number);
        return {};
    }
    ~VirtualServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    const QString& Display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

// The test's own connection: it makes the window, reads its pixels back,
// resizes and destroys it.
class Client {
public:
    explicit Client(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(c_)) return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~Client() { xcb_disconnect(c_); }
    bool Ok() const { return screen_ != nullptr; }
    xcb_window_t Root() const { return screen_->root; }

    xcb_window_t MakeWindow(int width, int height) {
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t values[] = {kMagenta};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        xcb_map_window(c_, w);
        xcb_flush(c_);
        return w;
    }
    void Resize(xcb_window_t w, int width, int height) {
        const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c_);
    }
    void Destroy(xcb_window_t w) {
        xcb_destroy_window(c_, w);
        xcb_flush(c_);
    }
    int Children(xcb_window_t w) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        const int n = tree ? tree->children_len : 0;
        std::free(tree);
        return n;
    }

    // The window's pixels as 0xRRGGBB, row after row; empty when unreadable.
    std::vector<std::uint32_t> Pixels(xcb_window_t w, int width, int height) {
        std::vector<std::uint32_t> pixels;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr);
        if (!image) return pixels;
        if (xcb_get_image_data_length(image) >= width * height * 4) {
            const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
            pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
        }
        std::free(image);
        return pixels;
    }

private:
    xcb_connection_t* c_;
    xcb_screen_t* screen_ = nullptr;
};

// A carpet fills the picture: every pixel belongs to it (none of the window's
// own background shows), it is four-fold symmetric about the centre of this
// size, and it has colour near all four edges.
bool CarpetFills(const std::vector<std::uint32_t>& p, int width, int height, std::string* why = nullptr) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (p.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return fail("no pixels");
    auto at = [&](int x, int y) { return p[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; };
    // Pixel column x lies at x - width/2 from the centre; its mirror at width/2 - that.
    const int mirrorX = 2 * (width / 2), mirrorY = 2 * (height / 2);
    std::set<std::uint32_t> colours;
    bool left = false, right = false, top = false, bottom = false;
    const int bandX = width / 10, bandY = height / 10;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = at(x, y);
            if (c == kMagenta) return fail("the window's background shows at " + std::to_string(x) + "," + std::to_string(y));
            const int mx = mirrorX - x, my = mirrorY - y;
            if (mx < width && my < height && (at(mx, y) != c || at(x, my) != c || at(mx, my) != c))
                return fail("not symmetric at " + std::to_string(x) + "," + std::to_string(y));
            colours.insert(c);
            if (c != 0) {
                left |= x < bandX;
                right |= x >= width - bandX;
                top |= y < bandY;
                bottom |= y >= height - bandY;
            }
        }
    }
    if (colours.size() < 2) return fail("one colour");
    if (!(left && right && top && bottom)) return fail("no colour near an edge");
    return true;
}

class Screensaver : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = server_.Start();
        if (!why.isEmpty()) GTEST_SKIP() << "No X server can run here (" << why.toStdString() << ")";
        client_ = std::make_unique<Client>(server_.Display());
        ASSERT_TRUE(client_->Ok()) << "cannot connect to the virtual server " << server_.Display().toStdString();
        ASSERT_TRUE(runtime_.isValid());
    }

    void Start(const QStringList& args, const QString& xscreensaverWindow = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XSCREENSAVER_WINDOW", "QT_LOGGING_RULES"})
            env.remove(name);
        env.insert("DISPLAY", server_.Display());
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        if (!xscreensaverWindow.isEmpty()) env.insert("XSCREENSAVER_WINDOW", xscreensaverWindow);
        // Under the sanitizers, the leak scan at the end of a process connected
        // to X takes longer than the second allowed here and reports the
        // toolkit's own allocations; our code's leaks are checked in-process.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", asan.isEmpty() ? QStringLiteral("detect_leaks=0") : asan + ":detect_leaks=0");
        weaver_.setProcessEnvironment(env);
        weaver_.start(QStringLiteral(WEAVER_PROGRAM), args);
        ASSERT_TRUE(weaver_.waitForStarted(10000));
    }

    // Waits for a carpet filling the window at this size.
    void ExpectCarpet(xcb_window_t w, int width, int height) {
        std::string why;
        const bool filled = WaitUntil(
            [&] {
                EXPECT_EQ(weaver_.state(), QProcess::Running) << weaver_.readAllStandardError().toStdString();
                return weaver_.state() != QProcess::Running || CarpetFills(client_->Pixels(w, width, height), width, height, &why);
            },
            kCarpetDeadlineMs);
        EXPECT_TRUE(filled && weaver_.state() == QProcess::Running)
            << "no carpet fills " << width << "x" << height << ": " << why;
    }

    // Something of weaver's shows in the window.
    void WaitForPicture(xcb_window_t w) {
        ASSERT_TRUE(WaitUntil([&] { return client_->Children(w) > 0 || weaver_.state() != QProcess::Running; },
                              kCarpetDeadlineMs));
        ASSERT_EQ(weaver_.state(), QProcess::Running) << weaver_.readAllStandardError().toStdString();
    }

    // Ends within the deadline with status 0 and nothing on standard error.
    void ExpectCleanEnd(int deadlineMs = kEndDeadlineMs) {
        EXPECT_TRUE(weaver_.waitForFinished(deadlineMs)) << "still running after " << deadlineMs << " ms";
        if (weaver_.state() != QProcess::NotRunning) {
            weaver_.kill();
            weaver_.waitForFinished();
            return;
        }
        EXPECT_EQ(weaver_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(weaver_.exitCode(), 0);
        EXPECT_EQ(weaver_.readAllStandardError().toStdString(), "");
    }

    void Signal(int number) { ASSERT_EQ(::kill(static_cast<pid_t>(weaver_.processId()), number), 0); }

    void TearDown() override {
        if (weaver_.state() != QProcess::NotRunning) {
            weaver_.kill();
            weaver_.waitForFinished();
        }
    }

    VirtualServer server_;
    std::unique_ptr<Client> client_;
    QTemporaryDir runtime_;
    QProcess weaver_;
};

TEST_F(Screensaver, CarpetsFillTheGivenWindowFollowItsSizeAndEndOnSIGTERM) {
    const xcb_window_t w = client_->MakeWindow(320, 240);
    Start({"--window-id", QString::number(w)});
    ExpectCarpet(w, 320, 240);
    for (const QSize size : {QSize(401, 299), QSize(250, 180)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        client_->Resize(w, size.width(), size.height());
        ExpectCarpet(w, size.width(), size.height());
    }
    Signal(SIGTERM);
    ExpectCleanEnd();
}

TEST_F(Screensaver, TheDaemonsWindowByEnvironmentAndAnEndOnSIGINT) {
    const xcb_window_t w = client_->MakeWindow(200, 150);
    Start({"--root"}, QStringLiteral("0x%1").arg(w, 0, 16));
    ExpectCarpet(w, 200, 150);
    Signal(SIGINT);
    ExpectCleanEnd();
}

TEST_F(Screensaver, TheRootWindowAndAnEndOnSIGHUP) {
    Start({"--root"});
    ExpectCarpet(client_->Root(), 640, 480);
    Signal(SIGHUP);
    ExpectCleanEnd();
}

// The first fill of a large window answers inside show(), before the event
// loop runs: a signal heard there (the daemon ending the hack as it starts)
// must still end it. The signal goes as soon as weaver's window appears, while
// its 36 million pixels are being filled.
TEST_F(Screensaver, ASignalDuringTheFirstFillOfALargeWindowEndsIt) {
    const xcb_window_t w = client_->MakeWindow(6000, 6000);
    Start({"--window-id", QString::number(w)});
    ASSERT_TRUE(WaitUntil([&] { return client_->Children(w) > 0 || weaver_.state() != QProcess::Running; },
                          kCarpetDeadlineMs, 1));
    ASSERT_EQ(weaver_.state(), QProcess::Running) << weaver_.readAllStandardError().toStdString();
    Signal(SIGTERM);
    // Handing back a large surface's memory takes a while, under the
    // sanitizers more: what counts here is that it ends at all.
    ExpectCleanEnd(20000);
}

TEST_F(Screensaver, EndsWhenTheWindowIsDestroyed) {
    const xcb_window_t w = client_->MakeWindow(160, 120);
    Start({"-window-id", QStringLiteral("0x%1").arg(w, 0, 16)});
    WaitForPicture(w);
    client_->Destroy(w);
    ExpectCleanEnd();
}

TEST_F(Screensaver, AWindowThatDoesNotExistIsAUsageError) {
    Start({"--window-id", "0x7ffffff"});
    ASSERT_TRUE(weaver_.waitForFinished(30000));
    EXPECT_EQ(weaver_.exitCode(), 2);
    EXPECT_TRUE(weaver_.readAllStandardError().contains("no X11 window 0x7ffffff"));
}

#else

TEST(Screensaver, NeedsX11) { GTEST_SKIP() << "No X server can run here: this build has no X11 (xcb) support."; }

#endif

}  // namespace
