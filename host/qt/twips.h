#pragma once
// The Qt host's unit conversion (a page uses host::kTwipsPerPixel):
//   TwipsPerPixel   twips per device-independent pixel of a widget's screen

class QWidget;

namespace host::qt {

// Twips per device-independent pixel of a widget's screen.
double TwipsPerPixel(const QWidget& widget);

}  // namespace host::qt
