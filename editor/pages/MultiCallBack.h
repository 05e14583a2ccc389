#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// How the mode panels report to their owner. Users hold it by a raw pointer
// they do not own, so it cannot be deleted through this interface.
class MultiCallBack
{
public:
    // The user chose multi index (0 to 127) in a panel's selector.
    virtual void multiSelected (int index) = 0;

    // The user finished editing the name in the Edit Mode panel's name field.
    virtual void setMultiName (juce::String name) = 0;

    // The 16 name bytes of the current multi; not zero-terminated when all 16 are used.
    virtual uint8_t* getMultiName() = 0;

    // The tab, zone or page a panel shows changed. global: the Global Settings
    // tab; else buttons: the Buttons tab; else the Zones tab. zone (0 to 3)
    // and page (1 to 4) are -1 when unchanged.
    virtual void viewChanged (bool global, bool buttons, int zone, int page) = 0;

protected:
    ~MultiCallBack() = default;
};
