// Edit Mode and Play Mode: what the mode switch changes of the window.
#include "shell/MainComponent.h"

// Each outlet is a lambda that captures this, so the mode switcher must not call any of them once
// this component is gone.
void MainComponent::connectModeSwitch()
{
    modes.outlets.isPlayMode = [this] { return playMode.load(); };
    modes.outlets.setPlayMode = [this] (bool play)
    {
        playMode = play;

        // Only entering Play Mode wakes the surface's sender; leaving Play Mode leaves the sender
        // as it is.
        if (play)
            surface.wakeSender();
    };
    modes.outlets.loadPlayTable = [this] { reloadPlayTable (-1); };
    modes.outlets.clearSelection = [this] { surface.setSelectedControl (-1); };
    modes.outlets.adoptMulti = [this] (int multi) { currentMulti = multi; };
    modes.outlets.showMode = [this] (bool resetSurface) { showMode (resetSurface); };
    modes.outlets.setSurfaceInteractive = [this] (bool interactive) { surface.setInteractive (interactive); };
}

void MainComponent::showMode (bool resetSurface)
{
    // Read once, so the test and both panels get the same multi; a negative value means no multi,
    // and then the panels keep their data.
    const int multi = currentMulti;

    if (multi >= 0)
    {
        editPanel->setData (currentImage.get(), multi);
        playPanel->setSelectorIndex (-1);
        playPanel->setData (currentImage.get(), multi);
    }

    editPanel->setVisible (! playMode);
    playPanel->setVisible (playMode);
    surface.clearKeyHighlights();

    // Only a return to Edit Mode that asks for a reset refills the play table, with 0 as the fill.
    if (! playMode && resetSurface)
        reloadPlayTable (0);

    titleStrip.showMode (playMode);

    if (playMode)
        playPanel->showContent();
    else
        editPanel->showContent (true);
}
