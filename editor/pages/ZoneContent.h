#pragma once

#include "controls/CustomImageButton.h"
#include "pages/MyComponent.h"
#include "pages/Page1Content.h"
#include "pages/Page2Content.h"
#include "pages/Page3Content.h"
#include "pages/Page4Content.h"
#include "pages/myArrowButton.h"
#include "store/SettingsImage.h"

#include <array>
#include <functional>
#include <memory>

// The page behind the "Zones" tab: four zone tabs, the page selector, Copy
// Zone and Paste Zone, and one of the four zone pages of the zone shown.
// It reports through its outlets, which the panel that holds it sets.
// Message thread only.
class ZoneContent : public MyComponent
{
public:
    static constexpr int zoneCount = MultiBlock::zoneCount;
    static constexpr int pageCount = 4;

    ZoneContent();
    ~ZoneContent() override;

    void setMultiData (MultiBlock* multi);
    // What the four pages write through (nullptr: straight into the bytes).
    void setImageWriter (ImageWriter* writer);
    // Re-binds the four pages to the current zone of the multi; nothing while unbound.
    void updatePages();
    void setEditable (bool shouldBeEditable);

    // Moves the tabs to another zone without reporting or re-binding.
    void setCurrentZone (int zone);
    // Follows the other panel: -1 keeps the zone or page; nothing is reported.
    void selectZonePage (int zone, int page);
    void showPage();

    // Opens the page and entry that configure a surface control (its controlId; key for id 39).
    void showControl (int controlId, int key);

    int getCurrentZone() const noexcept         { return currentZone; }
    int getCurrentPage() const noexcept         { return currentPage; }
    bool isEditable() const noexcept            { return editable; }
    uint8_t* currentZoneData() const noexcept;

    Page1Content& getPage1() noexcept           { return *page1; }
    Page2Content& getPage2() noexcept           { return *page2; }
    Page3Content& getPage3() noexcept           { return *page3; }
    Page4Content& getPage4() noexcept           { return *page4; }
    PageContent& getPage (int page) noexcept;
    CustomImageButton& getZoneTab (int zone)    { return *zoneTabs[(size_t) zone]; }
    CustomImageButton& getPageButton (int page) { return *pageButtons[(size_t) page - 1]; }
    myArrowButton& getPrevArrow() noexcept      { return prevArrow; }
    myArrowButton& getNextArrow() noexcept      { return nextArrow; }
    CustomImageButton& getCopyZoneButton() noexcept  { return copyZoneButton; }
    CustomImageButton& getPasteZoneButton() noexcept { return pasteZoneButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // When set, Copy Zone hides with Paste Zone on a read-only editor.
    bool hideCopyWhenReadOnly = true;

    // Every change of zone or page the user makes here.
    std::function<void (int zone, int page)> onZonePageChanged;

    // What the zone editor reports to the panel that holds it, on the message thread.
    struct Outlets
    {
        // Copy Zone and Paste Zone, with the first byte of the zone shown.
        std::function<void (uint8_t* zone)> copyZone;
        std::function<void (uint8_t* zone)> pasteZone;
        // The user chose a zone tab (0 to 3).
        std::function<void (int zone)> zoneSelected;
    };

    Outlets outlets;

private:
    void addButtons();
    void zoneTabPressed (int zone);
    void goToPage (int page);
    void reportZonePage();
    void showZoneTabs();

    bool editable = true;
    int currentZone = 0;
    int currentPage = 1;
    MultiBlock* multiData = nullptr;

    std::unique_ptr<Page1Content> page1;
    std::unique_ptr<Page2Content> page2;
    std::unique_ptr<Page3Content> page3;
    std::unique_ptr<Page4Content> page4;

    std::array<std::unique_ptr<CustomImageButton>, zoneCount> zoneTabs;
    myArrowButton prevArrow { "previous page", 0.5f, juce::Colours::white };
    myArrowButton nextArrow { "next page", 0.0f, juce::Colours::white };
    std::array<std::unique_ptr<CustomImageButton>, pageCount> pageButtons;
    CustomImageButton copyZoneButton { 0 };
    CustomImageButton pasteZoneButton { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneContent)
};
