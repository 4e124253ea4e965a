/*
 * Checks that there is an image with a known seed, picks a free file name and hands the saver a
 * job that renders the video from the origin's seed and size and the background. The path comes
 * back as soon as the job is handed over, so it does not show that the video succeeded.
 */
#include "carpet/qt/video_save.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <sstream>

#include "carpet/qt/picture_keeper.h"
#include "tools/weaver-render/video.h"

namespace carpet::qt {

QString SaveCarpetVideo(host::qt::VideoSaver& saver, const Origin& origin, host::Colour background) {
    if (!origin.known || !origin.seed) {
        saver.Tell("no carpet to save yet");
        return {};
    }
    const QString folder = PictureKeeper::Folder();
    if (!QDir().mkpath(folder)) {
        saver.Tell("cannot save: cannot make the folder " + folder);
        return {};
    }
    // As the PNG saves: date, time and seed; a second save in the same second gets a number.
    const QString stem = folder + "/MORVA-" + QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss") + "-seed" +
                         QString::number(*origin.seed);
    QString path = stem + ".mp4";
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + "-" + QString::number(n) + ".mp4";

    weaver_render::RenderOptions o;
    o.width = origin.width;
    o.height = origin.height;
    o.seed = origin.seed;
    o.background = background;
    // The job holds its own copy of the options, since it can run after this function has
    // returned; it is mutable because it sets the file name in that copy.
    saver.Start(path, [o](const std::string& file, const host::video::Progress::Listener& listener) mutable {
        o.video = file;
        std::ostringstream messages;
        // An empty string means success; any other text is the reason for the failure.
        if (weaver_render::RunVideo(o, messages, false, nullptr, listener) == 0) return std::string();
        // The tool's last message, without its name.
        std::string text = messages.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
        text = text.substr(text.rfind('\n') + 1);
        const std::string prefix = "weaver-render: ";
        // rfind from position 0 can match only at the start, so a prefix further along is left
        // alone.
        return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    });
    return path;
}

}  // namespace carpet::qt
