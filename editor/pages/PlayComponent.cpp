/*
 * The Play panel keeps every page read-only: at construction, once the hidden pages exist, and
 * after each show or mirror. ChangMulti raises a suppression flag and moves the selector later on
 * the message thread.
 */
#include "pages/PlayComponent.h"

PlayComponent::PlayComponent()
{
    multiSelector.clickFlag = &suppressMultiNotify;

    globalPage->setEditable (false);
}

void PlayComponent::hiddenPagesMade()
{
    buttonsPage().setEditable (false);
    zonesPage().setEditable (false);
}

void PlayComponent::fillSelectorBeforeData()
{
    // Items read Multi001 upward, with ids 1 to capacity; %.3d pads to three digits.
    for (int n = 1; n <= MultiBank::capacity; ++n)
        multiSelector.addItem ("Multi" + juce::String::formatted ("%.3d", n), n);
}

void PlayComponent::showContent()
{
    showPageOfFlags();
    refreshPageOfFlags();
    lockShownPage();
}

void PlayComponent::mirrorView (bool global, bool buttons, int zone, int page)
{
    ModePanel::mirrorView (global, buttons, zone, page);
    lockShownPage();
}

void PlayComponent::lockShownPage()
{
    if (showGlobal)
        globalPage->setEditable (false);
    else if (showButtons)
        buttonsPage().setEditable (false);
    else
        zonesPage().setEditable (false);
}

void PlayComponent::setSelectorIndex (int index)
{
    multiSelector.setSelectedItemIndex (index, juce::sendNotificationAsync);
}

void PlayComponent::selectorChanged (int index)
{
    // A repeat of the current multi, or no settings image, changes nothing.
    if (index == currentMulti || settingsImage == nullptr)
        return;

    currentMulti = index;
    setMultiData (multiAt (settingsImage->bank, index));

    // Changes started by ChangMulti are not reported back through multiSelected.
    if (outlets.multiSelected != nullptr && ! suppressMultiNotify.load())
        outlets.multiSelected (index);
}

void PlayComponent::ChangMulti (int index)
{
    suppressMultiNotify.store (true);
    pendingMultiIndex.store (index);

    // If the panel is deleted before the call runs, the safe pointer is null and nothing happens.
    juce::MessageManager::callAsync ([self = asyncSelf]
    {
        if (auto* panel = self.getComponent())
            panel->setSelectorIndex (panel->pendingMultiIndex.load());
    });
}
