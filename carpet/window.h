#pragma once
// The carpet window as the engine sees it: Form1 with its text box and timer.

#include <string>

#include "host/host.h"

namespace carpet {

// The window's smallest outer size.
inline constexpr int kMinOuterWidthTwips = 1680;
inline constexpr int kMinOuterHeightTwips = 800;

class Window : public host::Host {
public:
    virtual host::WindowState State() const = 0;
    // Client area in pixels (one unit is one device pixel).
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Outer size in twips. Setting it raises Form_Resize again where the
    // platform does so at once; elsewhere a minimum-size hint keeps the window
    // from staying smaller.
    virtual int OuterWidthTwips() const = 0;
    virtual int OuterHeightTwips() const = 0;
    virtual void SetOuterWidthTwips(int twips) = 0;
    virtual void SetOuterHeightTwips(int twips) = 0;

    // Text1.
    virtual bool TextVisible() const = 0;
    virtual void SetTextVisible(bool visible) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetTextSize(int widthPixels, int heightPixels) = 0;

    virtual host::Timer& Timer1() = 0;

    // Memory for a grid to go with the surface ran short: a window makes the
    // surface smaller, so that the carpets are woven at the largest size it
    // can hold (the client area then reads the surface's size), and returns
    // true; false where a smaller picture is no answer.
    virtual bool ShrinkSurface() { return false; }
};

}  // namespace carpet
