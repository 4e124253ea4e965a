#pragma once
// Keeps the carpet on screen (the keys are carpet::Commands'): saves it as
// PNG, with the chunks that make it again, into the pictures folder's MORVA
// subfolder, or copies it. Where it went, or why it could not, is said in the window title
// for a few seconds: nothing is painted over the carpet.

#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

#include "host/image/png.h"

namespace carpet::qt {

class PictureKeeper : public QObject {
    Q_OBJECT
public:
    struct Picture {
        QImage image;
        host::png::Texts text;
        QString seed;  // for the file name; empty when not known
    };

    PictureKeeper(QWidget& window, std::function<Picture()> picture);

    // The path written, or empty after a failure (said in the title).
    QString Save();
    void Copy();

    static QString Folder();
    QTimer& TitleTimer() noexcept { return titleTimer_; }

private:
    void Say(const QString& message);

    QWidget& window_;
    std::function<Picture()> picture_;
    QString title_;
    QTimer titleTimer_;
};

}  // namespace carpet::qt
