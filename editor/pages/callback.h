#pragma once

#include <cstdint>

// How the function list of the Buttons page reports a function the user
// chose; the pointer is the bound function byte, nullptr while unbound.
class callback
{
public:
    virtual void itemChosen (uint8_t*) {}

protected:
    ~callback() = default;
};
