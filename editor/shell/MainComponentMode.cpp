// Edit Mode and Play Mode: what the mode switch changes of the window.
#include "shell/MainComponent.h"

void MainComponent::connectModeSwitch()
{
    modes.outlets.isPlayMode = [this] { return playMode.load(); };
    modes.outlets.setPlayMode = [this] (bool play)
    {
        playMode = play;

        if (play)
            playSender->wake();
    };
    modes.outlets.loadPlayTable = [this] { reloadPlayTable (-1); };
    modes.outlets.clearSelection = [this] { setSelectedControl (-1); };
    modes.outlets.adoptMulti = [this] (int multi) { currentMulti = multi; };
    modes.outlets.showMode = [this] (bool resetSurface) { showMode (resetSurface); };
    modes.outlets.setSurfaceInteractive = [this] (bool interactive) { setSurfaceInteractive (interactive); };
}

void MainComponent::showMode (bool resetSurface)
{
    const int multi = currentMulti;

    if (multi >= 0)
    {
        editPanel->setData (currentImage.get(), multi);
        playPanel->setSelectorIndex (-1);
        playPanel->setData (currentImage.get(), multi);
    }

    editPanel->setVisible (! playMode);
    playPanel->setVisible (playMode);
    pianoKeyboard->clearHighlights();

    if (! playMode && resetSurface)
        reloadPlayTable (0);

    titleStrip.showMode (playMode);

    if (playMode)
        playPanel->showContent();
    else
        editPanel->showContent (true);
}

void MainComponent::setSurfaceInteractive (bool interactive)
{
    for (size_t i = 0; i < surfaceControls; ++i)
    {
        knobs[i]->setInteractive (interactive);
        faders[i]->setInteractive (interactive);
    }

    volumeFader.valueChanged();
    volumeFader.setInteractive (interactive);
}
