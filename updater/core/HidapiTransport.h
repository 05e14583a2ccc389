/*
 * Declares the hidapi transport. The hidapi device type is only forward-declared, so this header
 * does not pull in hidapi.h, and copying is refused because the object owns the open handle.
 */
#pragma once

#include "core/HidTransport.h"

struct hid_device_;

namespace keyflash
{

// The HID transport on hidapi (hidraw backend).
class HidapiTransport final : public HidTransport
{
public:
    HidapiTransport() = default;
    ~HidapiTransport() override;

    HidapiTransport (const HidapiTransport&) = delete;
    HidapiTransport& operator= (const HidapiTransport&) = delete;

    int countDevices (std::uint16_t vendorId, std::uint16_t productId) override;
    std::vector<std::string> devicesWithoutAccess (std::uint16_t vendorId, std::uint16_t productId) override;
    bool openDevice (std::uint16_t vendorId, std::uint16_t productId) override;
    bool writeReport (const std::uint8_t* report, std::size_t size) override;
    int readReport (std::uint8_t* report, std::size_t capacity, int timeoutMs) override;
    void closeDevice() override;
    void exit() override;

private:
    // Null while no device is open; the destructor closes it.
    hid_device_* device = nullptr;
};

} // namespace keyflash
