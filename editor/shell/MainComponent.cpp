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

namespace
{
    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    void drawImageInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        g.drawImage (image, area.toFloat());
    }
}

void MainComponent::paint (juce::Graphics& g)
{
    drawImageInto (g, embeddedImage (BinaryData::BG_png, BinaryData::BG_pngSize), getLocalBounds());

    drawImageInto (g, embeddedImage (BinaryData::joystickbg_png, BinaryData::joystickbg_pngSize), { 15, 530, 104, 104 });
    drawImageInto (g, embeddedImage (BinaryData::joystick2_png, BinaryData::joystick2_pngSize), { 35, 550, 64, 64 });

    paintSelectedControl (g);
    paintSurfaceLabels (g);
}

void MainComponent::paintSelectedControl (juce::Graphics& g) const
{
    const auto knobLight = embeddedImage (BinaryData::light_knob_png, BinaryData::light_knob_pngSize);
    const auto faderLight = embeddedImage (BinaryData::light_slider_png, BinaryData::light_slider_pngSize);

    if (selectedControl == 1)
        drawImageInto (g, knobLight, { 11, 389, 56, 114 });
    else if (selectedControl >= 2 && selectedControl <= 10)
        drawImageInto (g, faderLight, { 691 + 34 * (selectedControl - 2), 389, 33, 114 });
    else if (selectedControl >= 11 && selectedControl <= 19)
        drawImageInto (g, knobLight, { 160 + 55 * (selectedControl - 11), 389, 56, 114 });
}

void MainComponent::paintSurfaceLabels (juce::Graphics& g)
{
    g.setColour (juce::Colour (200, 200, 200));
    g.setFont (13.0f);

    const auto label = [&g] (int number, juce::Rectangle<int> box)
    {
        g.drawText (juce::String::formatted ("%d", number), box, juce::Justification::centred, false);
    };

    g.drawText ("Volume", juce::Rectangle<int> (15, 480, 50, 15), juce::Justification::centred, false);

    for (int n = 1; n <= 9; ++n)
    {
        label (n, { 130 + 55 * n, 410, 8, 8 });
        label (n, { 669 + 34 * n, 396, 7, 7 });
    }

    for (int n = 1; n <= 5; ++n)
        label (n, { 1020 + 49 * n - 36, 395, 7, 7 });

    for (int n = 1; n <= 4; ++n)
        label (n + 5, { 1020 + 49 * n - 36, 445, 7, 7 });
}
