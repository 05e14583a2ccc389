/*
 * Stores the zone pointer, then lets the page rebind its controls.
 */
#include "pages/PageContent.h"

void PageContent::setZoneData (uint8_t* zone)
{
    zoneData = zone;
    updateContent();
}
