#pragma once

#include "GuestMachine.h"
#include "usb/UsbGadget.h"

// Skips outside the test machine, fails inside it, when there is no USB
// gadget framework with a device controller.
#define QZ61_REQUIRE_USB_GADGETS()                                                                \
    do                                                                                            \
    {                                                                                             \
        if (! UsbGadget::available())                                                             \
        {                                                                                         \
            if (GuestMachine::inGuest())                                                          \
                FAIL() << "no USB gadget framework or device controller in the test machine";     \
            GTEST_SKIP() << "no USB device controller here: these tests run in the test machine"; \
        }                                                                                         \
    } while (false)
