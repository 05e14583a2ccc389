/*
 * Computes how far a fixed-size window must shrink below the desktop's scale to fit the work area,
 * taking the rounding pixelSize does into account. The shrink stops at a legible floor.
 */
#include "shell/window/WindowFit.h"

#include <cmath>

juce::Rectangle<int> WindowFit::pixelSize (juce::Rectangle<int> windowSize, double scale)
{
    const auto s = (float) scale;
    return { juce::roundToInt ((float) windowSize.getWidth() * s), juce::roundToInt ((float) windowSize.getHeight() * s) };
}

WindowFit WindowFit::of (juce::Rectangle<int> windowSize, double desktopScale, juce::Rectangle<int> workArea)
{
    const auto fits = [&] (double scale)
    {
        const auto size = pixelSize (windowSize, scale);
        return size.getWidth() <= workArea.getWidth() && size.getHeight() <= workArea.getHeight();
    };

    // Empty sizes, a non-positive scale or a window that already fits all give factor 1 and
    // fitsWhole true.
    if (windowSize.isEmpty() || workArea.isEmpty() || desktopScale <= 0.0 || fits (desktopScale))
        return {};

    auto scale = juce::jmin ((double) workArea.getWidth() / windowSize.getWidth(),
                             (double) workArea.getHeight() / windowSize.getHeight());

    // The framework rounds the size; a hair less where that runs over.
    while (scale > 0.0 && ! fits (scale))
        scale = std::nextafter ((float) scale, 0.0f);

    const auto smallest = juce::jmin (desktopScale, smallestLegible);
    // Example: an 800x600 area asks for 0.625, which is raised to 0.75. The result is factor 0.75
    // with fitsWhole false.
    scale = juce::jmax (scale, smallest);

    return { scale / desktopScale, fits (scale) };
}
