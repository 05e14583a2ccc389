/*
 * Draws the progress bars. Each bar gets a black rounded track. A known fraction then gets a white
 * fill, and any other value gets sliding stripes. Any text goes on top.
 */
#include "shell/overlay/MyStyle.h"

MyStyle::~MyStyle() = default;

void MyStyle::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                               double progress, const juce::String& textToShow)
{
    const auto background = juce::Colours::black;
    const auto foreground = juce::Colours::white;
    const auto bounds = bar.getLocalBounds().toFloat();
    const auto radius = (float) bar.getHeight() * 0.5f;

    g.setColour (background);
    g.fillRoundedRectangle (bounds, radius);

    // Any value outside 0 to 1, including a negative one, takes the stripe branch instead.
    if (progress >= 0.0 && progress <= 1.0)
    {
        juce::Path track;
        track.addRoundedRectangle (bounds, radius);
        g.saveState();
        g.reduceClipRegion (track);
        g.setColour (foreground);
        // The clip keeps the fill inside the track's rounded outline; a 250-pixel bar at 0.4 gets
        // a 100-pixel fill.
        g.fillRoundedRectangle (bounds.withWidth ((float) ((double) width * progress)), radius);
        g.restoreState();
    }
    else if (width > 0 && height > 0)
    {
        const auto stripeWidth = height * 2;
        // The pattern shifts one pixel every 15 ms and wraps every stripeWidth; for a 20-pixel bar
        // stripeWidth is 40, so it repeats every 600 ms.
        const auto offset = (int) ((juce::Time::getMillisecondCounter() / 15) % (juce::uint32) stripeWidth);

        juce::Path stripes;

        // Starting at -offset and running past width + stripeWidth keeps both ends covered while
        // the pattern slides; each quadrilateral is a parallelogram leaning left.
        for (auto x = (float) -offset; x < (float) (width + stripeWidth); x += (float) stripeWidth)
            stripes.addQuadrilateral (x, 0.0f,
                                      x + (float) stripeWidth * 0.5f, 0.0f,
                                      x, (float) height,
                                      x - (float) stripeWidth * 0.5f, (float) height);

        // The tiled white rounded image gives the stripes the track's outline, so no stripe shows
        // past the rounded corners.
        juce::Image fill (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics imageGraphics (fill);
            imageGraphics.setColour (foreground);
            imageGraphics.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, radius);
        }

        g.setTiledImageFill (fill, 0, 0, 0.85f);
        g.fillPath (stripes);
    }

    if (textToShow.isNotEmpty())
    {
        // This colour contrasts with both black and white, so the text stays readable over the
        // fill and the track.
        g.setColour (juce::Colour::contrasting (background, foreground));
        g.setFont ((float) height * 0.6f);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}
