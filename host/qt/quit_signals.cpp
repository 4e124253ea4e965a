/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop. The handler writes one byte
 * to a pipe kept at file level, the notifier sees its reading end become readable, and Read
 * empties it and emits Received. The pipe also marks that an instance exists, so a second one
 * fails until the first is destroyed.
 */
#include "host/qt/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace host::qt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipeEnds[2] = {-1, -1};

extern "C" void OnQuitSignal(int signalNumber) {
    // write may change errno, and the interrupted code may be about to check its own.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; nothing more to say.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0) {
        error_ = QStringLiteral("the quit signals are already caught");
        return;
    }
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = QStringLiteral("cannot make a pipe for the quit signals: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    // Owned from here on, so the destructor also cleans up when a sigaction below fails.
    ownsPipe_ = true;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::Read);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) {
        if (::sigaction(s, &action, nullptr) != 0) {
            error_ = QStringLiteral("cannot catch signal %1: %2").arg(s).arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
    }
    ok_ = true;
}

QuitSignals::~QuitSignals() {
    if (!ownsPipe_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The handlers go before the pipe closes, so that none writes to a closed or reused
    // descriptor.
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

// Signals that pile up give one Received with the last number: SIGTERM (15), then SIGINT (2),
// emits 2. The non-blocking end stops the loop once the pipe is empty.
void QuitSignals::Read() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) last = byte;
    if (last != 0) emit Received(last);
}

}  // namespace host::qt
