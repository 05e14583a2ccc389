/*
 * Runs the one overlay on the main window. Every show call goes through replace(), which installs
 * a fresh MyWindow and drops the previous one, then puts a box on it. remove() takes the overlay
 * off the window at once but frees it in a posted call. That call then runs the queued afterClosed
 * work, unless another overlay has appeared by then. A progress box holds the close guard, and
 * only an OK press through closeByOk releases it.
 */
#include "shell/overlay/OverlayHost.h"

#include <utility>

OverlayHost::OverlayHost (juce::Component& mainWindow, int progressStallMs)
    : window (mainWindow), stallMs (progressStallMs)
{
}

OverlayHost::~OverlayHost() = default;

MyWindow& OverlayHost::replace()
{
    // The previous overlay goes with its message box; a wait or progress box
    // in it is only detached, since the host owns those.
    overlay = std::make_unique<MyWindow>();
    overlay->setBounds (window.getLocalBounds());
    window.addAndMakeVisible (*overlay);

    // The callback carries its own overlay, so an OK pressed on an overlay that has since been
    // replaced does nothing.
    overlay->closeCallback = [this, which = overlay.get()] { closeByOk (which); };
    return *overlay;
}

void OverlayHost::showMessage (const juce::String& title, const juce::String& message, std::function<void()> afterwards)
{
    replace().showMessage (title, message);

    if (afterwards == nullptr)
        return;

    // After what waited already.
    afterClosed = [earlier = std::move (afterClosed), later = std::move (afterwards)]
    {
        if (earlier != nullptr)
            earlier();

        later();
    };
}

void OverlayHost::showWait (const juce::String& text)
{
    auto& shown = replace();
    // Always on top, so children added to the window later stay underneath it.
    shown.setAlwaysOnTop (true);
    shown.setVisible (true);

    waitBox = std::make_unique<MyAlertWindow> (text);
    // The wait box is 400 by 160, centred; on a 1280-pixel window its left edge is at 440.
    waitBox->setBounds (window.getWidth() / 2 - 200, window.getHeight() / 2 - 80, 400, 160);
    shown.addAndMakeVisible (*waitBox);

    // No way out: the overlay takes the keys.
    shown.focusOn (shown);
}

ProcessComponent& OverlayHost::showProgress (const juce::String& title)
{
    auto& shown = replace();
    progressBox = std::make_unique<ProcessComponent> (title, stallMs);
    progressBox->setBounds (370, 220, ProcessComponent::width, ProcessComponent::height);

    shown.setAlwaysOnTop (true);
    // Only closeByOk releases this, so a progress overlay that is replaced by a wait box, or
    // removed, leaves closing refused.
    closeGuard.hold (CloseGuard::Reason::transfer, true);
    shown.addAndMakeVisible (*progressBox);
    shown.focusOn (*progressBox);
    return *progressBox;
}

void OverlayHost::closeByOk (const MyWindow* which)
{
    // A press from an overlay that was already replaced or removed is ignored.
    if (overlay == nullptr || overlay.get() != which)
        return;

    remove();
    closeGuard.hold (CloseGuard::Reason::transfer, false);
}

void OverlayHost::removeIfShown (const MyWindow* which)
{
    if (overlay != nullptr && overlay.get() == which)
        remove();
}

void OverlayHost::remove()
{
    if (overlay == nullptr)
        return;

    const auto* which = overlay.get();
    window.removeChildComponent (overlay.get());

    // Freed once the press on its button has returned.
    closedOverlay = std::move (overlay);
    // afterClosed is emptied now, so work queued after this point waits for the next close;
    // windowAlive drops the call if the window, and with it the host, is gone.
    juce::MessageManager::callAsync ([this, alive = windowAlive, which, afterwards = std::exchange (afterClosed, {})]
    {
        if (alive == nullptr)
            return;

        // The call frees only the overlay it parked, not one parked by a later remove().
        if (closedOverlay.get() == which)
            closedOverlay.reset();

        if (afterwards == nullptr)
            return;

        // A box shown meanwhile takes it over.
        if (overlay != nullptr)
            afterClosed = [earlier = std::move (afterClosed), afterwards]
            {
                afterwards();

                if (earlier != nullptr)
                    earlier();
            };
        else
            afterwards();
    });
}

void OverlayHost::hide()
{
    if (overlay != nullptr)
        overlay->setVisible (false);
}
