/*
 * Keeps the Edit Mode and Play Mode panels in step on one multi index. addTo builds the edit
 * panel. play() builds the play panel when asked, or in the call posted after the first paint, and
 * every use of that panel goes through play(). The panels' reports come back through connect(). A
 * view change is mirrored onto the other panel, and a valid zone tab is passed on. Name requests
 * read or write the current multi's bytes in the image.
 */
#include "shell/panels/PanelPair.h"

#include "shell/platform/WhileAlive.h"
#include "store/MultiName.h"

namespace
{
    // Both panels fill the same 1280 by 370 area at the window's top left.
    const juce::Rectangle<int> panelArea { 0, 0, 1280, 370 };
}

PanelPair::PanelPair (SettingsImage& shownImage, ImageWriter& imageWriter, const std::atomic<bool>& mode, bool factoryEdit)
    : image (shownImage), writer (imageWriter), playMode (mode), allowFactoryEdit (factoryEdit)
{
}

PanelPair::~PanelPair() = default;

void PanelPair::addTo (juce::Component& parent)
{
    window = &parent;

    editPanel = std::make_unique<EditComponent>();
    editPanel->allowFactoryEdit = allowFactoryEdit;
    editPanel->setImageWriter (&writer);
    parent.addChildComponent (editPanel.get());
    editPanel->setBounds (panelArea);
    editPanel->outlets.zoneSelected = [this] (int zone) { zoneSelected (zone); };
    // The mode is read once here; showMode sets both panels' visibility again later.
    editPanel->setVisible (! playMode);
}

// The panel shows its first multi before it reports: as before the user can act.
void PanelPair::showFirstMulti()
{
    editPanel->setData (&image, 0);
    connect (*editPanel);
}

// It lies just above the Edit Mode panel, on the current multi.
PlayComponent& PanelPair::play()
{
    if (playPanel == nullptr)
    {
        // addTo must have run first, since it sets window.
        jassert (window != nullptr);

        playPanel = std::make_unique<PlayComponent>();
        playPanel->setImageWriter (&writer);
        window->addChildComponent (playPanel.get(), window->getIndexOfChildComponent (editPanel.get()) + 1);
        playPanel->setBounds (panelArea);
        playPanel->outlets.zoneSelected = [this] (int zone) { zoneSelected (zone); };
        playPanel->setVisible (playMode);
        // The panel starts on the current multi, so one built late still matches the edit panel.
        playPanel->setData (&image, multi);
        connect (*playPanel);
    }

    return *playPanel;
}

void PanelPair::firstFramePainted()
{
    // Runs once: it is skipped when the play panel exists or a post is already pending.
    if (playPanel != nullptr || std::exchange (restPosted, true))
        return;

    // The hidden edit pages and the play panel are built in a later call, after this paint
    // returns; play() builds nothing if something asked for the panel meanwhile.
    postWhileAlive (juce::WeakReference<PanelPair> (this), [] (PanelPair& panels)
    {
        panels.editPanel->makeHiddenPages();
        panels.play();
    });
}

ModePanel& PanelPair::shown()
{
    // The play side always goes through play(), so either shown() or hidden() may build the play
    // panel.
    return playMode ? (ModePanel&) play() : (ModePanel&) *editPanel;
}

ModePanel& PanelPair::hidden()
{
    return playMode ? (ModePanel&) *editPanel : (ModePanel&) play();
}

int PanelPair::multiOfShownPanel()
{
    const int inSelector = shown().getCurrentMulti();
    // A negative selector value means it shows none; -1 gives back the current multi.
    return inSelector >= 0 ? inSelector : multi;
}

void PanelPair::showMulti (int index)
{
    multi = index;
    editPanel->setData (&image, index);
    // Going through play() builds the play panel if it is not there yet.
    play().setData (&image, index);
}

void PanelPair::rebindEditPanel()
{
    editPanel->setData (&image, multi);
}

void PanelPair::adoptMulti (int index)
{
    // Neither panel is told; they keep the old multi until showMulti or showMode loads it.
    multi = index;
}

void PanelPair::followKeyboardMulti (int index)
{
    multi = index;

    // In Edit Mode only the index changes, and showMode loads it when Play Mode comes.
    if (playMode)
        play().ChangMulti (index);
}

void PanelPair::showMode()
{
    // A negative multi leaves both panels' data as it was and only switches visibility.
    if (multi >= 0)
    {
        editPanel->setData (&image, multi);
        play().setSelectorIndex (-1);
        play().setData (&image, multi);
    }

    editPanel->setVisible (! playMode);
    play().setVisible (playMode);
    refreshShown();
}

void PanelPair::refreshShown()
{
    if (playMode)
        play().showContent();
    else
        editPanel->showContent (true);
}

void PanelPair::showView (const EditPlace& place)
{
    // Both panels get the same view, the shown one first.
    for (auto* panel : { &shown(), &hidden() })
        panel->mirrorView (place.global, place.buttons, place.zone, place.page);
}

EditPlace PanelPair::placeShown()
{
    const auto& panel = shown();

    EditPlace place;
    place.multi = multi;
    place.global = panel.isShowingGlobal();
    place.buttons = panel.isShowingButtons();
    place.zone = panel.getShownZone();
    place.page = panel.getShownZonePage();
    return place;
}

//==============================================================================
// The panels' reports.

void PanelPair::connect (ModePanel& panel)
{
    panel.outlets.multiSelected = [this] (int index)
    {
        if (outlets.multiSelected != nullptr)
            outlets.multiSelected (index);
    };
    panel.outlets.setMultiName = [this] (juce::String name) { setMultiName (name); };
    panel.outlets.getMultiName = [this] { return multiNameBytes(); };
    panel.outlets.viewChanged = [this] (bool global, bool buttons, int zone, int page) { viewChanged (global, buttons, zone, page); };
}

// The hidden panel follows the one the user works in.
void PanelPair::viewChanged (bool global, bool buttons, int zone, int page)
{
    // Only the other panel is told, so the mirrored view does not echo back to the one that
    // reported.
    if (playMode)
        editPanel->mirrorView (global, buttons, zone, page);
    else
        play().mirrorView (global, buttons, zone, page);
}

void PanelPair::zoneSelected (int zone)
{
    // A zone outside 0 to zoneCount - 1 reaches neither the hidden panel nor the outlet.
    if (zone < 0 || zone >= MultiBlock::zoneCount)
        return;

    hidden().selectZone (zone);

    if (outlets.zoneSelected != nullptr)
        outlets.zoneSelected (zone);
}

MultiBlock& PanelPair::currentMultiBlock()
{
    // multi must index a block in the image's bank.
    return *multiAt (image.bank, multi);
}

void PanelPair::setMultiName (const juce::String& name)
{
    auto& shownMulti = currentMultiBlock();

    // An empty name, or one equal to the stored name, causes no write through the writer.
    if (name.isNotEmpty() && name != multiNameOf (shownMulti))
        writeMultiName (&writer, shownMulti, name);
}

uint8_t* PanelPair::multiNameBytes()
{
    // The pointer is computed for the multi that is current at the call, so after a multi change
    // the panel must ask again.
    return multiBytes (&currentMultiBlock()) + MultiBlock::name;
}
