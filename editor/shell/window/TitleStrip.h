#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/CustomSysButton.h"
#include "shell/window/DelayedCall.h"
#include "shell/window/MoveComponent.h"

#include <functional>

// The title strip over the top of the window: the drag area that moves the
// window, the File, Device and Help menu buttons, the Play Mode and Edit
// Mode buttons and the close and minimise buttons. It owns them and places
// them on the main component; what a press means is the owner's, through
// the outlets. Message thread only.
class TitleStrip
{
public:
    enum class Menu { file, device, help };

    struct Outlets
    {
        std::function<void (int x, int y)> moveWindow;
        // A moment after the menu's button was pressed.
        std::function<void (Menu menu, CustomImageButton& button)> openMenu;
        std::function<void()> playModePressed, editModePressed;
        std::function<void()> closePressed, minimisePressed;
    };

    explicit TitleStrip (int menuOpenDelayMs);

    // The drag area, the menu buttons and the mode buttons; then, after the
    // surface's buttons, the window buttons on top of them.
    void addStripTo (juce::Component& window);
    void addWindowButtonsTo (juce::Component& window);

    // The button of the mode shown lit, the other dimmed.
    void showMode (bool play);

    CustomImageButton& getPlayModeButton() noexcept     { return playModeButton; }
    CustomImageButton& getEditModeButton() noexcept     { return editModeButton; }
    CustomSysButton& getCloseButton() noexcept          { return closeButton; }

    Outlets outlets;

private:
    void addMenuButton (juce::Component& window, CustomImageButton& button, const char* text, int index, Menu menu);
    void addModeButton (juce::Component& window, CustomImageButton& button, const char* text, bool active, int x);
    void menuButtonPressed (CustomImageButton& pressed, Menu menu);
    void showWindowButtonSymbols (bool show);

    const int menuDelayMs;

    MoveComponent dragStrip;
    CustomImageButton playModeButton { 0 }, editModeButton { 0 };
    CustomSysButton minimiseButton { false }, closeButton { true };
    CustomImageButton fileButton { 0 }, deviceButton { 0 }, helpButton { 0 };

    // The menu of the button pressed last, opened a moment after the press.
    DelayedCall menuOpening;

    JUCE_DECLARE_NON_COPYABLE (TitleStrip)
};
