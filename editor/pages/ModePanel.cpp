/*
 * Holds the Global page from the start and makes the Buttons and Zones pages only when they are
 * first needed. It remembers the writer, the multi and whether layout has happened, so pages made
 * later are set up the same way. resized performs the one layout, adding the tabs and the selector
 * and then calling the panel's finishFirstLayout. A tab press sets showGlobal and showButtons,
 * updates the tab images, lets the panel show its content and reports through the outlets.
 * mirrorView sets the same flags without reporting, and setData binds the global and multi blocks
 * and rebuilds the selector.
 */
#include "pages/ModePanel.h"

#include "pages/PageArt.h"
#include "store/MultiName.h"

ModePanel::ModePanel()
    : globalPage (std::make_unique<GlobalContent>())
{
    addAndMakeVisible (*globalPage);
    shownPage = globalPage.get();
}

ModePanel::~ModePanel() = default;

void ModePanel::makeHiddenPages()
{
    // Both pages are made together, so checking the Zones page alone is enough.
    if (hiddenPagesExist())
        return;

    madeButtonsPage = std::make_unique<ButtonContent>();
    madeZonesPage = std::make_unique<ZoneContent>();

    // A zone or page change inside the zone editor is reported as the Zones tab, with the zone and
    // page it now shows.
    madeZonesPage->onZonePageChanged = [this] (int zone, int page) { reportViewChanged (false, false, zone, page); };
    madeZonesPage->outlets.zoneSelected = [this] (int zone)
    {
        if (outlets.zoneSelected != nullptr)
            outlets.zoneSelected (zone);
    };

    // Pages made before the first layout get their bounds in resized; pages made after it get them
    // here.
    if (laidOut)
    {
        madeButtonsPage->setBounds (pageArea());
        madeZonesPage->setBounds (pageArea());
    }

    madeButtonsPage->setImageWriter (imageWriter);
    madeZonesPage->setImageWriter (imageWriter);
    // The panel's own settings come before the multi is bound, as the header requires.
    hiddenPagesMade();

    if (shownMulti != nullptr)
    {
        madeButtonsPage->setMultiData (shownMulti);
        madeZonesPage->setMultiData (shownMulti);
    }
}

void ModePanel::reportViewChanged (bool global, bool buttons, int zone, int page)
{
    if (outlets.viewChanged != nullptr)
        outlets.viewChanged (global, buttons, zone, page);
}

juce::Rectangle<int> ModePanel::pageArea() const
{
    // Example: an 1000 by 600 panel gives a page area at (160, 60) that is 840 by 540.
    return { 160, 60, getWidth() - 160, getHeight() - 60 };
}

// The window never changes size: the first layout is the only one.
void ModePanel::resized()
{
    if (laidOut)
        return;

    laidOut = true;
    globalPage->setBounds (pageArea());

    if (hiddenPagesExist())
    {
        madeButtonsPage->setBounds (pageArea());
        madeZonesPage->setBounds (pageArea());
    }

    // finishFirstLayout runs last, so each panel can rely on the tabs and selector already
    // existing.
    addButtons();
    addComboBox();
    finishFirstLayout();
}

void ModePanel::addButtons()
{
    const auto tab = [this] (CustomImageButton& button, const char* text, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (button);
        button.setText (text);
        button.setFontHeight (13.0f);
        button.setTextColour (juce::Colours::white);
        button.setBounds (bounds);
    };

    tab (globalTab, "Global Settings", { 20, 86, 130, 24 });
    tab (buttonsTab, "Buttons", { 54, 270, 96, 24 });
    tab (zonesTab, "Zones", { 54, 300, 96, 24 });
    updateTabImages();

    globalTab.onDown = [this] { tabPressed (true, false); };
    buttonsTab.onDown = [this] { tabPressed (false, true); };
    zonesTab.onDown = [this] { tabPressed (false, false); };
}

void ModePanel::addComboBox()
{
    addAndMakeVisible (multiSelector);
    multiSelector.clear (juce::sendNotificationAsync);
    fillSelectorBeforeData();
    // Index 0 is selected before any data arrives, so the selector shows the first item that
    // fillSelectorBeforeData added.
    multiSelector.setSelectedItemIndex (0, juce::sendNotificationAsync);
    multiSelector.setBounds (20, 130, 130, 24);

    multiSelector.onChange = [this]
    {
        const int index = multiSelector.getSelectedItemIndex();

        // An index of -1, meaning nothing is selected (for example while the list is rebuilt), is
        // ignored.
        if (index >= 0)
            selectorChanged (index);
    };
}

void ModePanel::tabPressed (bool global, bool buttons)
{
    showGlobal = global;

    // The Global tab leaves showButtons untouched, so the panel still remembers whether Buttons or
    // Zones was last chosen; no small tab is lit while Global is shown.
    if (! global)
        showButtons = buttons;

    updateTabImages();
    showContentAfterTabPress();

    // buttons is true only for the Buttons tab itself, and zone and page are -1 because a tab
    // press leaves them unchanged.
    reportViewChanged (global, ! global && buttons, -1, -1);
}

void ModePanel::setTabImage (CustomImageButton& tab, bool selected, bool isLong)
{
    // The Global tab uses the long art and the other two use the short art; unselected tabs also
    // get dimmed text.
    const auto image = isLong ? (selected ? pageArt (BinaryData::leftLongButtonon_png, BinaryData::leftLongButtonon_pngSize)
                                          : pageArt (BinaryData::leftLongButtonoff_png, BinaryData::leftLongButtonoff_pngSize))
                              : (selected ? pageArt (BinaryData::leftShortButtonon_png, BinaryData::leftShortButtonon_pngSize)
                                          : pageArt (BinaryData::leftShortButtonoff_png, BinaryData::leftShortButtonoff_pngSize));
    tab.setImages (image, {});
    tab.dimText = ! selected;
    tab.repaint();
}

void ModePanel::updateTabImages()
{
    setTabImage (globalTab, showGlobal, true);
    setTabImage (buttonsTab, ! showGlobal && showButtons, false);
    setTabImage (zonesTab, ! showGlobal && ! showButtons, false);
}

juce::Component& ModePanel::pageOfFlags()
{
    if (showGlobal)
        return *globalPage;

    if (showButtons)
        return buttonsPage();

    return zonesPage();
}

void ModePanel::showPageOfFlags()
{
    auto& page = pageOfFlags();

    // Nothing happens if the page is already shown; otherwise the old page is removed as a child
    // before the new one is added.
    if (&page == shownPage)
        return;

    if (shownPage != nullptr)
        removeChildComponent (shownPage);

    addAndMakeVisible (page);
    shownPage = &page;
}

void ModePanel::refreshPageOfFlags()
{
    if (showGlobal)
        globalPage->updateContent();
    else if (showButtons)
        buttonsPage().updateContent();
    else
        zonesPage().updatePages();
}

void ModePanel::setData (SettingsImage* image, int index)
{
    // Input out of range is ignored and the data shown before is kept.
    if (image == nullptr || index < 0 || index >= MultiBank::capacity)
        return;

    settingsImage = image;
    currentMulti = index;
    // The blocks are bound before the selector list is rebuilt from the bank.
    setGlobalData (image);
    setMultiData (multiAt (image->bank, index));
    updateMultiList();
}

void ModePanel::setImageWriter (ImageWriter* writer)
{
    imageWriter = writer;
    globalPage->setImageWriter (writer);

    if (hiddenPagesExist())
    {
        madeButtonsPage->setImageWriter (writer);
        madeZonesPage->setImageWriter (writer);
    }
}

void ModePanel::setGlobalData (SettingsImage* image)
{
    // Expects a non-null image; setData checks this before calling.
    globalPage->setGlobalData (&image->global);
}

void ModePanel::setMultiData (MultiBlock* multi)
{
    // Kept so the hidden pages get this multi if they are made later.
    shownMulti = multi;

    if (hiddenPagesExist())
    {
        madeButtonsPage->setMultiData (multi);
        madeZonesPage->setMultiData (multi);
    }
}

void ModePanel::updateMultiList()
{
    if (settingsImage == nullptr)
        return;

    multiSelector.clear (juce::sendNotificationAsync);

    // Item ID n sits at index n - 1, so multi index 4 shows as "5:" followed by its name.
    for (int n = 1; n <= MultiBank::capacity; ++n)
        multiSelector.addItem (juce::String::formatted ("%d:", n) + multiNameOf (*multiAt (settingsImage->bank, n - 1)), n);

    multiSelector.setSelectedItemIndex (currentMulti, juce::sendNotificationAsync);
}

void ModePanel::mirrorView (bool global, bool buttons, int zone, int page)
{
    // Unlike a tab press, both flags are taken as given and nothing is reported to the outlets.
    showGlobal = global;
    showButtons = buttons;
    updateTabImages();
    showPageOfFlags();

    // A zone and page are selected only when the Zones tab is the one shown.
    if (! global && ! buttons)
        zonesPage().selectZonePage (zone, page);

    refreshPageOfFlags();
}
