#pragma once
// Keeps what a window shows as a video, made in the background as the render
// tools make it (a job the window hands over), while the window goes on. The
// window's title tells how far it is and then where it went, or why not.

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "host/video/progress.h"

class QWidget;

namespace host::qt {

class VideoSaver : public QObject {
    Q_OBJECT
public:
    // Writes the video to `path`, telling `listener`; "" or why not.
    using Job = std::function<std::string(const std::string& path, const host::video::Progress::Listener& listener)>;

    explicit VideoSaver(QWidget& window);
    ~VideoSaver() override;  // a running export is stopped (its file not left) and waited for

    // Starts the export unless one runs (then says so and returns false).
    bool Start(const QString& path, Job job);
    bool Running() const noexcept { return running_; }
    // Waits for the running export and lets its last messages through (tests).
    void Wait();
    QTimer& TitleTimer() noexcept { return titleTimer_; }

    // A message in the title for a few seconds.
    void Tell(const QString& message);

private:
    QWidget& window_;
    QString title_;
    QTimer titleTimer_;
    std::thread thread_;
    std::atomic<bool> running_{false}, stop_{false};
};

}  // namespace host::qt
