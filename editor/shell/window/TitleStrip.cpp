/*
 * Builds and lays out the window's title strip on a given component, then turns presses into calls
 * on the owner's outlets. Each outlet is checked for null before it is called. A menu press first
 * clears the other menu buttons' hover, and the menu is opened later through a DelayedCall.
 * Because a new request replaces one still waiting, only the last pressed menu opens. showMode
 * swaps which mode button is lit.
 */
#include "shell/window/TitleStrip.h"

#include "resources/EmbeddedResources.h"

namespace
{
    juce::Image modeButtonImage (bool active)
    {
        return active ? juce::ImageCache::getFromMemory (BinaryData::playedit_modeon_png, BinaryData::playedit_modeon_pngSize)
                      : juce::ImageCache::getFromMemory (BinaryData::playedit_modeoff_png, BinaryData::playedit_modeoff_pngSize);
    }

    void callOutlet (const std::function<void()>& outlet)
    {
        if (outlet != nullptr)
            outlet();
    }
}

TitleStrip::TitleStrip (int menuOpenDelayMs)
    : menuDelayMs (menuOpenDelayMs)
{
}

void TitleStrip::addTo (juce::Component& window)
{
    // The drag strip is added first, so the buttons added afterwards lie above it and receive
    // their own presses. It spans a fixed 1280 by 50 points.
    window.addAndMakeVisible (dragStrip);
    dragStrip.setBounds (0, 0, 1280, 50);
    dragStrip.onWindowMove = [this] (int x, int y)
    {
        if (outlets.moveWindow != nullptr)
            outlets.moveWindow (x, y);
    };

    addMenuButton (window, fileButton, "File", 0, Menu::file);
    addMenuButton (window, editButton, "Edit", 1, Menu::edit);
    addMenuButton (window, deviceButton, "Device", 2, Menu::device);
    addMenuButton (window, helpButton, "Help", 3, Menu::help);

    addModeButton (window, playModeButton, "Play Mode", false, 520);
    addModeButton (window, editModeButton, "Edit Mode", true, 642);

    playModeButton.onDown = [this] { callOutlet (outlets.playModePressed); };
    editModeButton.onDown = [this] { callOutlet (outlets.editModePressed); };

    addWindowButtons (window);
}

void TitleStrip::addMenuButton (juce::Component& window, CustomImageButton& button, const char* text, int index, Menu menu)
{
    button.setText (text);
    button.setTextColour (juce::Colours::white);
    button.setFontHeight (13.0f);
    // The ID is the lower-cased label, for example "Device" becomes "device".
    button.setComponentID (juce::String (text).toLowerCase());
    window.addAndMakeVisible (button);
    // Menu buttons sit 70 points apart from x 120: File at 120, Edit at 190, Device at 260, Help
    // at 330.
    button.setBounds (120 + 70 * index, 14, 70, 30);
    button.onDown = [this, &button, menu] { menuButtonPressed (button, menu); };
}

void TitleStrip::addModeButton (juce::Component& window, CustomImageButton& button, const char* text, bool active, int x)
{
    button.setImages (modeButtonImage (active), modeButtonImage (active));
    button.setText (text);
    button.setTextColour (juce::Colours::white);
    // The inactive mode's label is dimmed; showMode keeps this in step later.
    button.dimText = ! active;
    button.setComponentID (juce::String (text).toLowerCase());
    window.addAndMakeVisible (button);
    button.setBounds (x, 15, 102, 30);
}

void TitleStrip::addWindowButtons (juce::Component& window)
{
    minimiseButton.setComponentID ("minimise");
    closeButton.setComponentID ("close");
    window.addAndMakeVisible (minimiseButton);
    minimiseButton.setBounds (42, 21, 14, 14);
    window.addAndMakeVisible (closeButton);
    closeButton.setBounds (20, 21, 14, 14);

    // Hovering either window button shows the symbols on both.
    minimiseButton.onHover = closeButton.onHover = [this] (bool hovered) { showWindowButtonSymbols (hovered); };
    minimiseButton.onClick = [this] { callOutlet (outlets.minimisePressed); };
    closeButton.onClick = [this] { callOutlet (outlets.closePressed); };
}

void TitleStrip::showMode (bool play)
{
    playModeButton.setImages (modeButtonImage (play), modeButtonImage (play));
    playModeButton.dimText = ! play;
    editModeButton.setImages (modeButtonImage (! play), modeButtonImage (! play));
    editModeButton.dimText = play;

    // Changing images and dimText does not redraw the buttons by itself.
    playModeButton.repaint();
    editModeButton.repaint();
}

bool TitleStrip::menusReachable() const
{
    auto* window = fileButton.getParentComponent();

    // Hit-tests the File button's centre: it counts as reachable only if that point finds the
    // button itself, not a component covering it. Only the File button is tested.
    return window != nullptr && fileButton.isVisible() && ! fileButton.isCurrentlyBlockedByAnotherModalComponent()
           && window->getComponentAt (fileButton.getBounds().getCentre()) == &fileButton;
}

void TitleStrip::showWindowButtonSymbols (bool show)
{
    minimiseButton.showSymbol = closeButton.showSymbol = show;
    minimiseButton.repaint();
    closeButton.repaint();
}

void TitleStrip::menuButtonPressed (CustomImageButton& pressed, Menu menu)
{
    for (auto* button : { &fileButton, &editButton, &deviceButton, &helpButton })
        if (button != &pressed)
            button->clearHover();

    // The menu opens once the press itself has been handled.
    menuOpening.callAfter (menuDelayMs, [this, &pressed, menu]
    {
        if (outlets.openMenu != nullptr)
            outlets.openMenu (menu, pressed);
    });
}
