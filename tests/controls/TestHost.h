#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/ItemListHost.h"

// A plain component that carries drop-down lists, as the main component does.
class TestHost : public juce::Component,
                 public ItemListHost
{
public:
    TestHost (int width, int height)       { setSize (width, height); }
};

// What a component paints, with its children, on a clear picture of its size.
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}
