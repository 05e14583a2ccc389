#pragma once

#include <cstdint>

// How the zone editor hands Copy Zone and Paste Zone to the Edit Mode panel;
// the pointer is the first byte of the zone shown.
class MutliSaveCallBack
{
public:
    virtual void copyZone (uint8_t* zone) = 0;
    virtual void pasteZone (uint8_t* zone) = 0;

protected:
    ~MutliSaveCallBack() = default;
};
