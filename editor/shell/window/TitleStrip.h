#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/CustomSysButton.h"
#include "shell/window/DelayedCall.h"
#include "shell/window/MoveComponent.h"

#include <functional>

// The title strip over the top of the window: the drag area that moves the
// window, the File, Edit, Device and Help menu buttons, the Play Mode and
// Edit Mode buttons and the close and minimise buttons. It owns them and
// places them on the main component, the drag area under the buttons; what a
// press means is the owner's, through the outlets. Each button's component ID
// is its name: "file", "edit", "device", "help", "play mode", "edit mode",
// "minimise", "close". Message thread only.
class TitleStrip
{
public:
    enum class Menu { file, edit, device, help };

    struct Outlets
    {
        std::function<void (int x, int y)> moveWindow;
        // A moment after the menu's button was pressed.
        std::function<void (Menu menu, CustomImageButton& button)> openMenu;
        std::function<void()> playModePressed, editModePressed;
        std::function<void()> closePressed, minimisePressed;
    };

    explicit TitleStrip (int menuOpenDelayMs);

    // The drag area, then the menu, mode and window buttons on top of it.
    void addTo (juce::Component& window);

    // The button of the mode shown lit, the other dimmed.
    void showMode (bool play);

    // Whether a press could reach the menus now: nothing covers them and no
    // modal box holds the window.
    bool menusReachable() const;

    Outlets outlets;

private:
    void addMenuButton (juce::Component& window, CustomImageButton& button, const char* text, int index, Menu menu);
    void addModeButton (juce::Component& window, CustomImageButton& button, const char* text, bool active, int x);
    void addWindowButtons (juce::Component& window);
    void menuButtonPressed (CustomImageButton& pressed, Menu menu);
    void showWindowButtonSymbols (bool show);

    const int menuDelayMs;

    MoveComponent dragStrip;
    CustomImageButton playModeButton { 0 }, editModeButton { 0 };
    CustomSysButton minimiseButton { false }, closeButton { true };
    CustomImageButton fileButton { 0 }, editButton { 0 }, deviceButton { 0 }, helpButton { 0 };

    // The menu of the button pressed last, opened a moment after the press.
    DelayedCall menuOpening;

    JUCE_DECLARE_NON_COPYABLE (TitleStrip)
};
