#pragma once

#include "pages/ModePanel.h"

#include <atomic>

// The Play Mode panel: every page read-only; the keyboard's own multi
// changes move its selector without being reported back.
class PlayComponent : public ModePanel
{
public:
    PlayComponent();

    void showContent();
    void mirrorView (bool global, bool buttons, int zone, int page);

    // Selects an item index (-1: none) with an asynchronous change notification.
    void setSelectorIndex (int index);

    // The keyboard changed its multi: any thread. The selector follows on the
    // message thread without a multiSelected report.
    void ChangMulti (int index);

    bool isMultiNotifySuppressed() const noexcept   { return suppressMultiNotify.load(); }

private:
    void showContentAfterTabPress() override        { showContent(); }
    void selectorChanged (int index) override;
    void fillSelectorBeforeData() override;
    void finishFirstLayout() override               { showContent(); }
    void hiddenPagesMade() override;
    void lockShownPage();

    std::atomic<int> pendingMultiIndex { 0 };
    std::atomic<bool> suppressMultiNotify { false };

    // Made on the message thread; copied into work posted from other threads.
    const juce::Component::SafePointer<PlayComponent> asyncSelf { this };
};
