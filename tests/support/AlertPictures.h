#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where an alert box draws its icon, found in a picture of the box.
namespace AlertPictures
{
    // Strongly coloured: in the dark look only an icon is; text, box and
    // outlines are grey or white.
    inline bool isIconPixel (juce::Colour c)
    {
        const auto high = std::max ({ c.getRed(), c.getGreen(), c.getBlue() });
        const auto low = std::min ({ c.getRed(), c.getGreen(), c.getBlue() });
        return high - low > 80;
    }

    inline juce::Image picture (juce::AlertWindow& alert)
    {
        return alert.createComponentSnapshot (alert.getLocalBounds(), true, 1.0f);
    }

    // The bounds of the icon's pixels, outside the box's buttons and fields;
    // empty when there are none.
    inline juce::Rectangle<int> iconBounds (juce::AlertWindow& alert)
    {
        const auto image = picture (alert);
        juce::Rectangle<int> found;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                bool onChild = false;

                for (auto* child : alert.getChildren())
                    onChild = onChild || (child->isVisible() && dynamic_cast<juce::Label*> (child) == nullptr
                                          && child->getBounds().contains (x, y));

                if (! onChild && isIconPixel (image.getPixelAt (x, y)))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : found.getUnion ({ x, y, 1, 1 });
            }

        return found;
    }

    // The top of the highest button or field: the icon stays above it.
    inline int topOfControls (const juce::AlertWindow& alert)
    {
        auto top = alert.getHeight();

        for (auto* child : alert.getChildren())
            if (child->isVisible() && dynamic_cast<const juce::Label*> (child) == nullptr)
                top = std::min (top, child->getY());

        return top;
    }
}
