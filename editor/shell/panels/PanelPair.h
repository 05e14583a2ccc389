#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "store/EditHistory.h"
#include "store/SettingsImage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The two mode panels in the window's upper part, both on the current multi
// of the current image: the Edit Mode panel from the start, the Play Mode
// panel once the first frame has been painted, or when it is asked for
// before that. The panel of the window's mode is shown; the other one is
// kept on the shown one's tab, zone and page. The panels' reports that
// concern only the panels (the view, the zone tab, the multi's name) are
// answered here; a multi chosen goes out through the outlets. Message thread only.
class PanelPair
{
public:
    struct Outlets
    {
        // The user chose multi index (0 to 127) in a panel's selector.
        std::function<void (int index)> multiSelected;
        // The user chose zone tab (0 to 3); the hidden panel has followed.
        std::function<void (int zone)> zoneSelected;
    };

    // The panels show the image and write it through the writer; the mode
    // says which panel is shown. All three outlive the pair.
    PanelPair (SettingsImage& image, ImageWriter& writer, const std::atomic<bool>& playMode, bool allowFactoryEdit);
    ~PanelPair();

    Outlets outlets;

    // Makes the Edit Mode panel and adds it to the window; the Play Mode
    // panel goes just above it when it is made.
    void addTo (juce::Component& window);
    // The Edit Mode panel on multi 0, answered from then on.
    void showFirstMulti();

    EditComponent& edit() noexcept                  { return *editPanel; }
    // Made now if it is not there yet.
    PlayComponent& play();

    // The panel of the mode and the other one.
    ModePanel& shown();
    ModePanel& hidden();

    int currentMulti() const noexcept               { return multi; }
    // The multi the shown panel's selector shows; the current one while it shows none.
    int multiOfShownPanel();

    // Multi index becomes current: both panels show it.
    void showMulti (int index);
    // The Edit Mode panel shows the current multi again, as after a receive.
    void rebindEditPanel();
    // The keyboard's multi becomes current, on both panels once the window
    // switches; in Play Mode the selector follows without a report.
    void adoptMulti (int index);
    void followKeyboardMulti (int index);

    // The panel of the mode, on the current multi; the other one hidden.
    void showMode();
    // The page shown reads the image again, after loads and transfers.
    void refreshShown();
    // The tab, zone and page, on both panels.
    void showView (const EditPlace& place);
    // Where the user is: the current multi and the shown panel's view.
    EditPlace placeShown();

    // What the first frame does not show is made once it has been painted:
    // call from the window's paint.
    void firstFramePainted();

private:
    void connect (ModePanel& panel);
    void viewChanged (bool global, bool buttons, int zone, int page);
    void zoneSelected (int zone);
    void setMultiName (const juce::String& name);
    uint8_t* multiNameBytes();
    MultiBlock& currentMultiBlock();

    SettingsImage& image;
    ImageWriter& writer;
    const std::atomic<bool>& playMode;
    const bool allowFactoryEdit;

    juce::Component* window = nullptr;
    std::unique_ptr<EditComponent> editPanel;
    std::unique_ptr<PlayComponent> playPanel;
    bool restPosted = false;
    int multi = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PanelPair)
    JUCE_DECLARE_NON_COPYABLE (PanelPair)
};
