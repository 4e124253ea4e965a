/*
 * Attaches to an X11 window by its id, puts a widget in it and watches it through raw xcb events.
 * The constructor asks the server for the window's size and root, selects structure events on it
 * and installs the filter last; the filter then turns those events into Resized and Destroyed.
 * ShowInside relies on the size and parent found there, and resizing the widget later is left to
 * whoever receives Resized. Without HOST_QT_X11 construction just sets an error and the filter
 * does nothing.
 */
#include "host/qt/x11_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if HOST_QT_X11
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace host::qt {

#if HOST_QT_X11

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the screen DISPLAY names (screen 0 unless it says).
xcb_window_t DefaultRoot(xcb_connection_t* c) {
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A display name such as :0.1 yields screen 1. The host string is allocated by xcb and freed
    // here.
    if (xcb_parse_display(nullptr, &host, &display, &screen)) std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it))
        if (i == screen) return it.data->root;
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

}  // namespace

ForeignX11Window::ForeignX11Window(unsigned long id) {
    xcb_connection_t* c = Connection();
    if (!c) {
        error_ = QStringLiteral("the platform '%1' has no X11 windows").arg(QGuiApplication::platformName());
        return;
    }
    window_ = id != 0 ? static_cast<xcb_window_t>(id) : DefaultRoot(c);
    const QString name = QStringLiteral("0x%1").arg(window_, 0, 16);

    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), &error);
    xcb_get_window_attributes_reply_t* attributes =
        geometry ? xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window_), &error) : nullptr;
    // The second request runs only if the first succeeded, so there is at most one error to free;
    // free accepts the null pointers.
    if (!geometry || !attributes) {
        error_ = QStringLiteral("there is no X11 window %1 on this display").arg(name);
        std::free(geometry);
        std::free(attributes);
        std::free(error);
        return;
    }
    size_ = QSize(geometry->width, geometry->height);
    // The server names the root of the window's screen, so a root passed by its own id is
    // recognised too.
    root_ = geometry->root == window_;
    // Our own selection on that window, kept and widened: its resizes and its
    // destruction are reported to us.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(geometry);
    std::free(attributes);
    // The check waits for the server's answer, so a window lost since the queries above is noticed
    // here.
    error = xcb_request_check(c, xcb_change_window_attributes_checked(c, window_, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        error_ = QStringLiteral("cannot watch the X11 window %1 (X error %2)").arg(name).arg(error->error_code);
        std::free(error);
        return;
    }
    if (!root_) foreign_.reset(QWindow::fromWinId(window_));
    qGuiApp->installNativeEventFilter(this);
    ok_ = true;
}

ForeignX11Window::~ForeignX11Window() {
    // ok_ is set right after the filter is installed, so a failed construction has nothing to
    // remove.
    if (ok_ && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

void ForeignX11Window::ShowInside(QWidget& content) {
    if (root_) content.setWindowFlag(Qt::BypassWindowManagerHint);
    content.winId();  // the native window, to be moved into the foreign one
    // windowHandle() may be null until winId() has made the native window.
    if (foreign_) content.windowHandle()->setParent(foreign_.get());
    content.setGeometry(0, 0, size_.width(), size_.height());
    content.show();
    if (root_) content.lower();
}

bool ForeignX11Window::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || gone_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by a client with SendEvent; unmasked, those would match no
    // case.
    switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = static_cast<const xcb_configure_notify_event_t*>(message);
            const QSize size(e->width, e->height);
            // A window's parent can be told of the same change, and the event field names the
            // window it was reported on. An unchanged size, as after a mere move, is not passed
            // on.
            if (e->window == window_ && e->event == window_ && size != size_) {
                size_ = size;
                emit Resized(size);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (e->window == window_) {
                gone_ = true;
                emit Destroyed();
            }
            break;
        }
        default:
            break;
    }
    return false;
}

#else

ForeignX11Window::ForeignX11Window(unsigned long) { error_ = QStringLiteral("this build has no X11 support"); }
ForeignX11Window::~ForeignX11Window() = default;
void ForeignX11Window::ShowInside(QWidget& content) { content.show(); }
bool ForeignX11Window::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

#endif

}  // namespace host::qt
