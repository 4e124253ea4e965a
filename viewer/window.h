#pragma once
// The viewer's windows as the engine sees them: Form2 with its control panel
// (Picture1 and its controls), the five axis labels, the timer, and the info
// window FormHlp with its text box.

#include <string>

#include "host/host.h"

namespace viewer {

enum class AxisLabel { x_as, t_as, y_as, x_mov_as, t_mov_as };
enum class Caption { Label1, Label2, Label3, Label4 };

class Window : public host::Host {
public:
    // Form2. Sizes in twips. Setting the outer size raises Form_Resize again
    // where the platform does so at once (the scripted host does); elsewhere a
    // minimum-size hint keeps the window from staying smaller.
    virtual host::WindowState State() const = 0;
    virtual int OuterWidthTwips() const = 0;
    virtual int OuterHeightTwips() const = 0;
    virtual void SetOuterWidthTwips(int twips) = 0;
    virtual void SetOuterHeightTwips(int twips) = 0;
    virtual int ClientWidthTwips() const = 0;   // the whole client area, panel included
    virtual int ClientHeightTwips() const = 0;
    virtual int ScreenWidthTwips() const = 0;
    virtual int ScreenHeightTwips() const = 0;
    virtual void MoveTwips(int left, int top) = 0;

    // Picture1, the control panel docked on the right.
    virtual int PanelWidthTwips() const = 0;
    virtual void SetPanelVisible(bool visible) = 0;

    // Controls: scroll bar values (1..4 for HScroll1..HScroll4), label captions.
    virtual int ScrollValue(int which) const = 0;
    virtual void SetCaption(Caption label, const std::string& text) = 0;

    // Axis labels: top-left corner at a user point; shown or hidden.
    virtual void PlaceLabel(AxisLabel label, double left, double top) = 0;
    virtual void SetLabelVisible(AxisLabel label, bool visible) = 0;

    // Command2 ("show Info").
    virtual void SetInfoButton(const std::string& caption, const std::string& toolTip) = 0;

    // FormHlp: touching it creates it hidden when it does not exist.
    virtual bool InfoVisible() = 0;
    virtual void SetInfoVisible(bool visible) = 0;
    virtual void SetInfoText(const std::string& text) = 0;
    virtual void MoveInfoTwips(int left, int top) = 0;

    virtual host::Timer& Timer1() = 0;
};

}  // namespace viewer
