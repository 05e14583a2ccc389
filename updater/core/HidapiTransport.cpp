/*
 * Forwards the transport calls to hidapi and holds at most one open device handle; writes and
 * reads without a handle fail instead of reaching the library.
 */
#include "core/HidapiTransport.h"

#include <hidapi.h>
#include <unistd.h>

namespace keyflash
{

HidapiTransport::~HidapiTransport()
{
    // Closes the handle only; hid_exit is left to `exit`.
    closeDevice();
}

int HidapiTransport::countDevices (std::uint16_t vendorId, std::uint16_t productId)
{
    auto* list = hid_enumerate (vendorId, productId);
    int count = 0;

    // Counting walks the enumerated list, which is freed afterwards.
    for (auto* entry = list; entry != nullptr; entry = entry->next)
        ++count;

    hid_free_enumeration (list);
    return count;
}

// On Linux an entry's path is its hidraw node, which by default only root may open.
std::vector<std::string> HidapiTransport::devicesWithoutAccess (std::uint16_t vendorId, std::uint16_t productId)
{
    auto* list = hid_enumerate (vendorId, productId);
    std::vector<std::string> denied;

    for (auto* entry = list; entry != nullptr; entry = entry->next)
        if (entry->path != nullptr && ::access (entry->path, R_OK | W_OK) != 0)
            denied.emplace_back (entry->path);

    hid_free_enumeration (list);
    return denied;
}

bool HidapiTransport::openDevice (std::uint16_t vendorId, std::uint16_t productId)
{
    // A handle that is already open is kept, even when other ids are asked for.
    if (device == nullptr)
        device = hid_open (vendorId, productId, nullptr);

    return device != nullptr;
}

bool HidapiTransport::writeReport (const std::uint8_t* report, std::size_t size)
{
    return device != nullptr && hid_write (device, report, size) >= 0;
}

int HidapiTransport::readReport (std::uint8_t* report, std::size_t capacity, int timeoutMs)
{
    return device != nullptr ? hid_read_timeout (device, report, capacity, timeoutMs) : -1;
}

void HidapiTransport::closeDevice()
{
    if (device != nullptr)
        hid_close (device);

    // Cleared either way, so a later open starts afresh.
    device = nullptr;
}

void HidapiTransport::exit()
{
    hid_exit();
}

} // namespace keyflash
