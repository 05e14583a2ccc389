#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/overlay/CloseGuard.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"

#include <functional>
#include <memory>

// The main window's one full-window overlay and the box it carries: a
// message box, the wait box or a transfer's progress box. Each box replaces
// the overlay shown before, so only the newest shows; a message box's "OK"
// closes it and allows closing the window again. It owns the window's close
// guard. Message thread only.
class OverlayHost
{
public:
    // The overlay covers the window, which must outlive the host.
    OverlayHost (juce::Component& window, int progressStallMs);
    ~OverlayHost();

    // Afterwards runs once the box is closed and no box shows: a box that
    // replaces it takes it over.
    void showMessage (const juce::String& title, const juce::String& message, std::function<void()> afterwards = {});
    // "Changing mode now, please wait......": no way out.
    void showWait (const juce::String& text);
    // Refuses closing the window until a message box replaces it and is closed.
    ProcessComponent& showProgress (const juce::String& title);

    // Takes the overlay off the window; it is freed once the event that
    // closed it has been handled.
    void remove();
    // Removes the overlay only while it is still the one given.
    void removeIfShown (const MyWindow* which);
    // The overlay stays but shows nothing, until the next box replaces it.
    void hide();
    // The progress box goes with the transfer that ended.
    void dropProgressBox()                                  { progressBox.reset(); }

    bool isClosed() const noexcept                          { return overlay == nullptr; }
    MyWindow* current() const noexcept                      { return overlay.get(); }
    MyAlertWindow* getWaitBox() const noexcept              { return waitBox.get(); }
    ProcessComponent* getProgressBox() const noexcept       { return progressBox.get(); }

    CloseGuard closeGuard;

private:
    MyWindow& replace();
    void closeByOk (const MyWindow* which);

    juce::Component& window;
    const int stallMs;

    std::unique_ptr<MyAlertWindow> waitBox;
    std::unique_ptr<ProcessComponent> progressBox;
    std::unique_ptr<MyWindow> overlay;
    // A closed overlay lives until the press that closed it has been handled.
    std::unique_ptr<MyWindow> closedOverlay;

    // What waits for the boxes to be closed.
    std::function<void()> afterClosed;

    // Posted work finds the host gone with its window.
    juce::Component::SafePointer<juce::Component> windowAlive { &window };

    JUCE_DECLARE_NON_COPYABLE (OverlayHost)
};
