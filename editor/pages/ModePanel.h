#pragma once

#include "controls/CustomComboBox.h"
#include "controls/CustomImageButton.h"
#include "pages/ButtonContent.h"
#include "pages/GlobalContent.h"
#include "pages/MyComponent.h"
#include "pages/ZoneContent.h"
#include "store/SettingsImage.h"

#include <cstdint>
#include <functional>
#include <memory>

// What the Edit and Play Mode panels share: the multi selector, the tabs
// "Global Settings", "Buttons" and "Zones", and one page of the three shown
// to their right. The panels decide which multi and page is shown and
// whether it may be edited; the pages' controls write the image in place,
// through the one writer the owner hands the panel.
// The panel reports through its outlets, which the owner sets before the
// user can act. Message thread only, unless a panel says otherwise.
class ModePanel : public MyComponent
{
public:
    // What a panel reports to its owner, on the message thread.
    struct Outlets
    {
        // The user chose multi index (0 to 127) in the selector.
        std::function<void (int index)> multiSelected;
        // The user finished editing the name in the Edit Mode panel's name field.
        std::function<void (juce::String name)> setMultiName;
        // The 16 name bytes of the current multi; not zero-terminated when all 16 are used.
        std::function<uint8_t*()> getMultiName;
        // The tab, zone or page shown changed. global: the Global Settings
        // tab; else buttons: the Buttons tab; else the Zones tab. zone (0 to 3)
        // and page (1 to 4) are -1 when unchanged.
        std::function<void (bool global, bool buttons, int zone, int page)> viewChanged;
        // The user chose a zone tab (0 to 3) in the zone editor.
        std::function<void (int zone)> zoneSelected;
    };

    ModePanel();
    ~ModePanel() override;

    Outlets outlets;

    // Shows multi index of the image on every page and in the selector.
    void setData (SettingsImage* image, int index);

    // What every page's controls write the image through (nullptr: straight
    // into it), not owned; pages made later get it too.
    void setImageWriter (ImageWriter* writer);

    // Follows the panel the user works in (called on the hidden one).
    void mirrorView (bool global, bool buttons, int zone, int page);
    void selectZone (int zone)                  { zonesPage().setCurrentZone (zone); }

    // The Buttons and Zones pages are hidden at first: they are made when
    // first asked for, or by this (which does nothing once they exist).
    void makeHiddenPages();

    // The image shown, not owned; nullptr before the first setData.
    SettingsImage* getSettingsImage() const noexcept    { return settingsImage; }

    // The selected item index of the selector: the multi shown; -1 for none.
    int getCurrentMulti() const                 { return multiSelector.getSelectedItemIndex(); }

    void resized() override;

    GlobalContent& getGlobalPage() noexcept     { return *globalPage; }
    ButtonContent& getButtonsPage()             { return buttonsPage(); }
    ZoneContent& getZonesPage()                 { return zonesPage(); }
    CustomComboBox& getMultiSelector() noexcept { return multiSelector; }
    CustomImageButton& getGlobalTab() noexcept  { return globalTab; }
    CustomImageButton& getButtonsTab() noexcept { return buttonsTab; }
    CustomImageButton& getZonesTab() noexcept   { return zonesTab; }
    juce::Component* getShownPage() const noexcept  { return shownPage; }
    bool isShowingGlobal() const noexcept       { return showGlobal; }
    bool isShowingButtons() const noexcept      { return showButtons; }

protected:
    // The page of the tab flags: Global Settings, else Buttons, else Zones.
    juce::Component& pageOfFlags();
    void showPageOfFlags();
    // Re-binds the page of the flags to what it shows.
    void refreshPageOfFlags();

    void updateTabImages();
    void updateMultiList();
    void setGlobalData (SettingsImage* image);
    virtual void setMultiData (MultiBlock* multi);

    // What each panel does on a tab press (after the flags and images) and
    // on a change of the selector.
    virtual void showContentAfterTabPress() = 0;
    virtual void selectorChanged (int index) = 0;
    // The selector's first items, before the first setData.
    virtual void fillSelectorBeforeData() {}
    // The end of the first layout: each panel adds its own and shows its content.
    virtual void finishFirstLayout() = 0;
    // Each panel's settings of the hidden pages, once they are made; their
    // multi is bound after it.
    virtual void hiddenPagesMade() {}

    ButtonContent& buttonsPage()                { makeHiddenPages(); return *madeButtonsPage; }
    ZoneContent& zonesPage()                    { makeHiddenPages(); return *madeZonesPage; }
    bool hiddenPagesExist() const noexcept      { return madeZonesPage != nullptr; }

    CustomImageButton globalTab { 0 };
    CustomComboBox multiSelector;
    CustomImageButton buttonsTab { 0 }, zonesTab { 0 };

    void reportViewChanged (bool global, bool buttons, int zone, int page);

    std::unique_ptr<GlobalContent> globalPage;

    SettingsImage* settingsImage = nullptr;
    ImageWriter* imageWriter = nullptr;
    juce::Component* shownPage = nullptr;
    int currentMulti = 0;
    bool showGlobal = true;
    bool showButtons = true;

private:
    void addButtons();
    void addComboBox();
    void tabPressed (bool global, bool buttons);
    static void setTabImage (CustomImageButton& tab, bool selected, bool isLong);
    juce::Rectangle<int> pageArea() const;

    std::unique_ptr<ButtonContent> madeButtonsPage;
    std::unique_ptr<ZoneContent> madeZonesPage;
    MultiBlock* shownMulti = nullptr;

    bool laidOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModePanel)
};
