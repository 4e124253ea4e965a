/*
 * Asks a callback for the current picture, encodes it as PNG with its text entries, and either
 * writes it under a free file name or puts it on the clipboard. Both ways report through Say,
 * which changes the window title until a single-shot timer puts the old one back.
 */
#include "carpet/qt/picture_keeper.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QWidget>

#include "host/io/file_output.h"

namespace carpet::qt {

namespace {
constexpr int kTitleMs = 4000;
}

// The title to restore is read here, once, so the window must have its title before the keeper is
// made.
PictureKeeper::PictureKeeper(QWidget& window, std::function<Picture()> picture)
    : window_(window), picture_(std::move(picture)), title_(window.windowTitle()) {
    titleTimer_.setSingleShot(true);
    titleTimer_.setInterval(kTitleMs);
    connect(&titleTimer_, &QTimer::timeout, this, [this] { window_.setWindowTitle(title_); });
}

QString PictureKeeper::Folder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/MORVA";
}

QString PictureKeeper::Save() {
    const QString folder = Folder();
    // The folder is settled before the picture is asked for, so a failure here costs no encoding.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        Say("cannot save: cannot make the folder " + folder);
        return {};
    }
    const Picture p = picture_();
    QByteArray png;
    QString error;
    if (!host::png::Encode(p.image, p.text, png, error)) {
        Say("cannot save: " + error);
        return {};
    }
    // Named by date, time and seed; a second save in the same second gets a number.
    QString stem = folder + "/MORVA-" + QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
    if (!p.seed.isEmpty()) stem += "-seed" + p.seed;
    QString path = stem + ".png";
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + "-" + QString::number(n) + ".png";
    const std::string failed = host::io::WriteFile(path.toStdString(), png);
    if (!failed.empty()) {
        Say("cannot save: " + QString::fromStdString(failed));
        return {};
    }
    Say("saved " + path);
    return path;
}

void PictureKeeper::Copy() {
    const Picture p = picture_();
    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto* data = new QMimeData;
    data->setImageData(p.image);
    QByteArray png;
    QString error;
    // If encoding fails, the plain image set above is still copied.
    if (host::png::Encode(p.image, p.text, png, error)) data->setData("image/png", png);  // with the chunks
    QGuiApplication::clipboard()->setMimeData(data);
    Say("copied the picture");
}

void PictureKeeper::Say(const QString& message) {
    // Built from the stored title, not the one showing, so messages do not pile up; start() on a
    // running timer begins the interval anew.
    window_.setWindowTitle(title_ + " - " + message);
    titleTimer_.start();
}

}  // namespace carpet::qt
