/*
 * ZoneContent holds the four zone pages and shows one at a time, under zone tabs, page number
 * buttons, arrows and copy and paste buttons. Every page is bound to the current zone's bytes
 * inside the multi block. A tab press reports the zone and page and rebinds all pages, while a
 * page change only switches which page is visible. showControl maps a surface control id to the
 * page and entry that configure it, and the writer and editability are passed on to every page.
 */
#include "pages/ZoneContent.h"

#include "pages/PageArt.h"
#include "pages/PageTexts.h"

namespace
{
    // The text colour of the current page's number button.
    const juce::Colour currentPageColour { 220, 38, 48 };

    // The surface controls and the page and entry that configure each.
    enum class SurfaceGroup { key, volume, pad, knob, slider, virtualSwitch, other };

    struct SurfaceControl
    {
        SurfaceGroup group;
        int entry;
    };

    // Example: id 14 falls in 11 to 19 and maps to knob entry 3; id 5 maps to slider entry 3; an
    // id in no range maps to other.
    SurfaceControl surfaceControl (int controlId)
    {
        if (controlId == 39)                        return { SurfaceGroup::key, 0 };
        if (controlId == 1)                         return { SurfaceGroup::volume, 0 };
        if (controlId == 31 || controlId == 32)     return { SurfaceGroup::pad, 0 };
        if (controlId >= 11 && controlId <= 19)     return { SurfaceGroup::knob, controlId - 11 };
        if (controlId >= 2 && controlId <= 10)      return { SurfaceGroup::slider, controlId - 2 };
        if (controlId >= 22 && controlId <= 30)     return { SurfaceGroup::virtualSwitch, controlId - 22 };
        return { SurfaceGroup::other, 0 };
    }

    // Keys go to page 4, volume and pads to page 2, and every other group, other included, to page
    // 3.
    int pageOf (SurfaceGroup group)
    {
        switch (group)
        {
            case SurfaceGroup::key:                 return 4;
            case SurfaceGroup::volume:
            case SurfaceGroup::pad:                 return 2;
            case SurfaceGroup::knob:
            case SurfaceGroup::slider:
            case SurfaceGroup::virtualSwitch:
            case SurfaceGroup::other:               break;
        }

        return 3;
    }
}

ZoneContent::ZoneContent()
    : page1 (std::make_unique<Page1Content>()),
      page2 (std::make_unique<Page2Content>()),
      page3 (std::make_unique<Page3Content>()),
      page4 (std::make_unique<Page4Content>())
{
    // Pages are added hidden; showPage below makes only the current one visible.
    for (int page = 1; page <= pageCount; ++page)
        addChildComponent (getPage (page));

    addButtons();
    // showPage below sets both arrows again from currentPage.
    prevArrow.setEnabled (false);
    showPage();
}

ZoneContent::~ZoneContent() = default;

PageContent& ZoneContent::getPage (int page) noexcept
{
    // Any page number other than 1, 2 or 3 gives page 4.
    switch (page)
    {
        case 1:     return *page1;
        case 2:     return *page2;
        case 3:     return *page3;
        default:    return *page4;
    }
}

void ZoneContent::addButtons()
{
    const auto zoneButtonFont = 13.0f;

    for (int zone = 0; zone < zoneCount; ++zone)
    {
        auto& tab = zoneTabs[(size_t) zone];
        tab = std::make_unique<CustomImageButton> (0);
        tab->setText ("Zone " + juce::String (zone + 1));
        tab->setFontHeight (zoneButtonFont);
        // Example: zone 2's tab sits at x = 30 + 95 × 2 = 220.
        tab->setBounds (30 + 95 * zone, 26, 82, 24);
        tab->onDown = [this, zone] { zoneTabPressed (zone); };
        addAndMakeVisible (*tab);
    }

    showZoneTabs();

    addAndMakeVisible (prevArrow);
    prevArrow.setBounds (522, 26, 20, 24);
    // The clamp keeps page 1 on page 1, but goToPage still reports and shows it again.
    prevArrow.onClick = [this] { goToPage (juce::jmax (1, currentPage - 1)); };

    for (int page = 1; page <= pageCount; ++page)
    {
        auto& number = pageButtons[(size_t) page - 1];
        number = std::make_unique<CustomImageButton> (0);
        number->setText (juce::String (page));
        number->dimText = false;
        // Example: page 3's button sits at x = 544 + 20 × 2 = 584.
        number->setBounds (544 + 20 * (page - 1), 26, 20, 24);
        number->onDown = [this, page] { goToPage (page); };
        addAndMakeVisible (*number);
    }

    addAndMakeVisible (nextArrow);
    nextArrow.setBounds (629, 26, 20, 24);
    nextArrow.onClick = [this] { goToPage (juce::jmin (pageCount, currentPage + 1)); };

    const auto zoneButton = [this] (CustomImageButton& button, const char* text, int x)
    {
        button.setText (text);
        button.setTextColour (juce::Colours::white);
        button.setImages (pageArt (BinaryData::leftShortButtonon_png, BinaryData::leftShortButtonon_pngSize), {});
        button.dimText = false;
        button.setBounds (x, 26, 96, 24);
        addAndMakeVisible (button);
    };

    zoneButton (copyZoneButton, "Copy Zone", 829);
    zoneButton (pasteZoneButton, "Paste Zone", 944);

    copyZoneButton.onDown = [this]
    {
        // Both buttons hand out the current zone's bytes, and do nothing without a handler or a
        // multi.
        if (outlets.copyZone != nullptr && multiData != nullptr)
            outlets.copyZone (currentZoneData());
    };

    pasteZoneButton.onDown = [this]
    {
        if (outlets.pasteZone != nullptr && multiData != nullptr)
            outlets.pasteZone (currentZoneData());
    };
}

uint8_t* ZoneContent::currentZoneData() const noexcept
{
    // currentZone indexes the multi's zone array, so it has to stay within 0 to zoneCount - 1.
    return multiData != nullptr ? multiData->zones[currentZone].bytes : nullptr;
}

void ZoneContent::setMultiData (MultiBlock* multi)
{
    multiData = multi;
    updatePages();
}

void ZoneContent::setImageWriter (ImageWriter* writer)
{
    for (int page = 1; page <= pageCount; ++page)
        getPage (page).setImageWriter (writer);
}

void ZoneContent::updatePages()
{
    // A null multi leaves each page's binding as it was.
    if (multiData == nullptr)
        return;

    for (int page = 1; page <= pageCount; ++page)
        getPage (page).setZoneData (currentZoneData());
}

void ZoneContent::setEditable (bool shouldBeEditable)
{
    editable = shouldBeEditable;

    // Page 1 is enabled or disabled as a whole; the other pages decide themselves what stays
    // usable.
    page1->setEnabled (editable);
    page2->setEditable (editable);
    page3->setEditable (editable);
    page4->setEditable (editable);

    pasteZoneButton.setVisible (editable);

    // Editable always shows the copy button; read-only hides it only when hideCopyWhenReadOnly is
    // set, otherwise it stays as it was.
    if (editable || hideCopyWhenReadOnly)
        copyZoneButton.setVisible (editable);
}

void ZoneContent::showZoneTabs()
{
    const auto on = pageArt (BinaryData::signon_png, BinaryData::signon_pngSize);
    const auto off = pageArt (BinaryData::signoff_png, BinaryData::signoff_pngSize);

    for (int zone = 0; zone < zoneCount; ++zone)
    {
        auto& tab = *zoneTabs[(size_t) zone];
        const bool current = zone == currentZone;
        // The current tab gets the on picture and undimmed text, the rest the off picture and
        // dimmed text.
        tab.setImages (current ? on : off, {});
        tab.dimText = ! current;
        tab.repaint();
    }
}

void ZoneContent::zoneTabPressed (int zone)
{
    currentZone = zone;
    showZoneTabs();

    // The zone is reported first, then the zone and page, and only after that are the pages
    // rebound to the new zone's bytes.
    if (outlets.zoneSelected != nullptr)
        outlets.zoneSelected (currentZone);

    reportZonePage();
    updatePages();
}

void ZoneContent::goToPage (int page)
{
    // No range check here; every caller passes a page from 1 to pageCount.
    currentPage = page;
    reportZonePage();
    showPage();
}

void ZoneContent::reportZonePage()
{
    if (onZonePageChanged != nullptr)
        onZonePageChanged (currentZone, currentPage);
}

void ZoneContent::showPage()
{
    for (int page = 1; page <= pageCount; ++page)
    {
        // Every page is hidden first, so exactly one page ends up visible.
        getPage (page).setVisible (false);
        pageButtons[(size_t) page - 1]->setTextColour (juce::Colours::white);
    }

    getPage (currentPage).setVisible (true);
    pageButtons[(size_t) currentPage - 1]->setTextColour (currentPageColour);

    prevArrow.setEnabled (currentPage > 1);
    nextArrow.setEnabled (currentPage < pageCount);
}

// Only moves the tab highlight; the pages keep their binding until updatePages runs.
void ZoneContent::setCurrentZone (int zone)
{
    if (zone < 0 || zone >= zoneCount)
        return;

    currentZone = zone;
    showZoneTabs();
}

void ZoneContent::selectZonePage (int zone, int page)
{
    // -1 keeps the zone; neither change here is reported, unlike zoneTabPressed and goToPage.
    if (zone != -1 && zone != currentZone)
        setCurrentZone (zone);

    if (page >= 1 && page <= pageCount && page != currentPage)
    {
        currentPage = page;
        showPage();
    }
}

void ZoneContent::showControl (int controlId, int key)
{
    const auto control = surfaceControl (controlId);

    // Example: id 14 gives a knob, so page 3 is shown and its group 0 shows entry 3.
    currentPage = pageOf (control.group);
    reportZonePage();
    showPage();

    switch (control.group)
    {
        case SurfaceGroup::key:
            // A key out of range shows page 4 with its key unchanged.
            if (key >= 0 && key < ZoneBlock::keys)
                page4->selectKey (key);
            break;

        case SurfaceGroup::volume:
            // Entry 0 is bound first, then updateContent binds the lights and both groups again
            // from their selectors.
            page2->bindController (0);
            page2->updateContent();
            break;

        // Group numbers 0, 1 and 2 are page 3's knobs, sliders and switches.
        case SurfaceGroup::knob:            page3->selectControl (0, control.entry); break;
        case SurfaceGroup::slider:          page3->selectControl (1, control.entry); break;
        case SurfaceGroup::virtualSwitch:   page3->selectControl (2, control.entry); break;

        case SurfaceGroup::pad:
        case SurfaceGroup::other:
            break;
    }
}

void ZoneContent::resized()
{
    // Every page fills the whole area; only the visible one is seen.
    for (int page = 1; page <= pageCount; ++page)
        getPage (page).setBounds (getLocalBounds());
}

void ZoneContent::paint (juce::Graphics& g)
{
    g.setColour (PageStyle::labelColour);
    g.setFont (PageStyle::fontHeight);
    // The caption spans the arrows and number buttons below it.
    g.drawText ("Page", juce::Rectangle<int> (521, 8, 127, 20), juce::Justification::centred, false);
}
