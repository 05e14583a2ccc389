#include "shell/MainComponent.h"

#include "resources/EmbeddedResources.h"
#include "shell/ManualExport.h"
#include "shell/StartupImages.h"
#include "store/DataFolder.h"

bool isWindows8()
{
    const auto name = juce::SystemStats::getOperatingSystemName();
    return name.contains ("Windows") && name.contains ("8");
}

MainComponent::MainComponent()
    : cleanImage (std::make_unique<SettingsImage>()),
      currentImage (std::make_unique<SettingsImage>())
{
    if (! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypefaceName (EmbeddedResources::typefaceName);

    setSize (1280, 680);
    exportManual();

    fillStartupImages (*currentImage, *cleanImage, DataFolder::workingCopy());

    background = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);

    addAndMakeVisible (dragStrip);
    dragStrip.setBounds (0, 0, 1280, 50);
    dragStrip.onWindowMove = [this] (int x, int y)
    {
        if (moveWindow != nullptr)
            moveWindow (x, y);
    };
}

MainComponent::~MainComponent() = default;

void MainComponent::setUiTypeface (juce::Typeface::Ptr typeface)
{
    uiTypeface = typeface;

    if (uiTypeface != nullptr && ! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypeface (uiTypeface);
}

void MainComponent::exportManual()
{
    manualPath = exportEmbeddedManual();
}

void MainComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());
}
