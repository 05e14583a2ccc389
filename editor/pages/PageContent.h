#pragma once

#include "pages/MyComponent.h"
#include "store/ImageWriter.h"

#include <cstdint>

// The base of the four zone pages: each shows one zone record and re-binds
// every control to it in updateContent. Every control writes through the
// page's one writer, set by the zone editor. The builders are called by each
// page's own constructor, in its own order.
class PageContent : public MyComponent
{
public:
    // Binds the page to the first byte of a zone record (nullptr: unbound).
    void setZoneData (uint8_t* zone);
    uint8_t* getZoneData() const noexcept     { return zoneData; }

    virtual void addcontrolList() {}
    virtual void addButtons() {}
    virtual void addComboBoxs() {}

    // Re-binds every control of the page; nothing while unbound.
    virtual void updateContent() {}

    // What every control of the page writes through (nullptr: straight into the bytes).
    virtual void setImageWriter (ImageWriter* writer) = 0;

protected:
    uint8_t* zoneData = nullptr;
};
