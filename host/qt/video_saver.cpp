/*
 * Runs one export job at a time on its own thread and reports in the window's title. The worker
 * does not touch the window itself: its progress and its result are queued to this object's
 * thread, where Tell sets the title and running_ is cleared.
 */
#include "host/qt/video_saver.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

namespace host::qt {

namespace {
constexpr int kTitleMs = 4000;
}

VideoSaver::VideoSaver(QWidget& window) : window_(window), title_(window.windowTitle()) {
    titleTimer_.setSingleShot(true);
    titleTimer_.setInterval(kTitleMs);
    connect(&titleTimer_, &QTimer::timeout, this, [this] { window_.setWindowTitle(title_); });
}

// The listener's next call returns false, which asks the job to stop; the join then waits for it.
VideoSaver::~VideoSaver() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool VideoSaver::Start(const QString& path, Job job) {
    if (running_) {
        Tell("a video is being saved already");
        return false;
    }
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // terminates the program.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    Tell("saving a video: 0 %");
    thread_ = std::thread([this, path, job = std::move(job)] {
        const auto listener = [this](long long done, long long total) {
            const int percent = total > 0 ? static_cast<int>(100 * done / total) : 0;
            QMetaObject::invokeMethod(
                this, [this, percent] { if (running_) Tell(QString("saving a video: %1 %").arg(percent)); },
                Qt::QueuedConnection);
            return !stop_;
        };
        const std::string error = job(path.toStdString(), listener);
        QMetaObject::invokeMethod(
            this,
            [this, path, error] {
                running_ = false;
                Tell(error.empty() ? "saved " + path : "cannot save the video: " + QString::fromStdString(error));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void VideoSaver::Wait() {
    if (thread_.joinable()) thread_.join();
    // The join alone leaves the last messages queued; this delivers them without an event loop.
    QCoreApplication::sendPostedEvents(this);
}

void VideoSaver::Tell(const QString& message) {
    window_.setWindowTitle(title_ + " - " + message);
    titleTimer_.start();
}

}  // namespace host::qt
