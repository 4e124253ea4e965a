/*
 * Starts a background job that renders the window's current set-up as an MP4. The folder is made
 * first, then a free name is chosen, then size, controls and view are copied into RenderOptions,
 * so the job works from that copy and not from the live form. The returned path says where the
 * video is to be written, not that it is finished.
 */
#include "viewer/qt/video_save.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <sstream>

#include "tools/zembrano-render/video.h"
#include "viewer/qt/form2.h"
#include "viewer/settings.h"

namespace viewer::qt {

QString SaveClockVideo(host::qt::VideoSaver& saver, Form2& form) {
    const QString folder = form.SaveFolder();
    if (!QDir().mkpath(folder)) {
        saver.Tell("not saved: cannot make the folder " + folder);
        return {};
    }
    const Viewer& engine = form.Engine();
    // As the PNG saves: date, time and the settings; a second in the same second gets a number.
    const QString base = folder + QStringLiteral("/zembrano_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) +
                         QString::fromStdString(SettingsTag(engine, form));
    QString path = base + QStringLiteral(".mp4");
    // With base.mp4 and base_2.mp4 already there, n = 3 gives base_3.mp4 and the loop stops.
    for (int n = 2; QFileInfo::exists(path); ++n) path = base + QStringLiteral("_%1.mp4").arg(n);

    RenderOptions o;
    o.width = form.Surface().Width();
    o.height = form.Surface().Height();
    o.speed = form.ScrollValue(1);
    o.slowdown = form.ScrollValue(2);
    o.argY = form.ScrollValue(3);
    o.modY = form.ScrollValue(4);
    const ViewerState& s = engine.State();
    o.view2D = s.View2D == 1;
    o.moving = s.Standpoint == 1;
    o.lorentz = s.ShowLorentz == 1;
    o.tracing = s.Tracing == 1;
    o.lineWidth = engine.LineWidth();
    o.fontScale = form.FontScale();
    o.runs = kVideoRuns;
    // mutable lets the job put the file name it is handed into its own copy of the options.
    saver.Start(path, [o](const std::string& file, const host::video::Progress::Listener& listener) mutable {
        o.video = file;
        std::string error;
        std::ostringstream unused;
        zembrano_render::RunVideo(o, error, unused, false, listener);
        return error;
    });
    return path;
}

}  // namespace viewer::qt
