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
