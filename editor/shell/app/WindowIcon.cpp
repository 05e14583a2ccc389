#include "shell/app/WindowIcon.h"

#include "resources/EmbeddedResources.h"

juce::Image WindowIcon::editorIcon()
{
    // Not through the image cache: the large picture is needed only once.
    const auto art = juce::ImageFileFormat::loadFrom (BinaryData::icon_png, BinaryData::icon_pngSize);

    if (! art.isValid())
        return {};

    return art.convertedToFormat (juce::Image::ARGB).rescaled (size, size, juce::Graphics::highResamplingQuality);
}
