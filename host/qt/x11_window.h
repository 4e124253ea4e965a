#pragma once
// An X11 window made by another program (a screensaver daemon's window, or the
// root window of the screen) with one of our widgets drawn inside it: the
// widget becomes a child window that fills it and follows its size.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

class QWidget;
class QWindow;

namespace host::qt {

class ForeignX11Window : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The window `id`, or with id 0 the root window of the display's default
    // screen. Needs the application to run on the xcb platform.
    explicit ForeignX11Window(unsigned long id);
    ~ForeignX11Window() override;

    // False when the window cannot be used (no X11, no such window); Error()
    // says why.
    bool Ok() const noexcept { return ok_; }
    const QString& Error() const noexcept { return error_; }
    bool IsRoot() const noexcept { return root_; }
    // Its size in pixels, as last reported.
    QSize Size() const noexcept { return size_; }
    bool Gone() const noexcept { return gone_; }

    // Makes `content` (not yet shown) a child window at the top-left corner at
    // the window's size, and shows it. Inside the root window it lies below
    // every other window, as the root's own picture would. The content must be
    // destroyed before this object.
    void ShowInside(QWidget& content);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Resized(QSize size);
    // The window was destroyed (our child window with it).
    void Destroyed();

private:
    bool ok_ = false;
    bool root_ = false;
    bool gone_ = false;
    QString error_;
    unsigned int window_ = 0;
    QSize size_;
    std::unique_ptr<QWindow> foreign_;
};

}  // namespace host::qt
