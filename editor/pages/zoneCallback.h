#pragma once

// How the zone editor reports the zone the user chose (0 to 3).
class zoneCallback
{
public:
    virtual void zoneSelected (int zone) = 0;

protected:
    ~zoneCallback() = default;
};
