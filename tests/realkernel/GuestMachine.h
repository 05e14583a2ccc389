#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// The tests of this folder meet the kernel's own MIDI and HID stacks. The
// test machine (guest/run-in-guest) has them; there a missing one fails the
// test, anywhere else the test skips.
namespace GuestMachine
{
    inline bool inGuest()
    {
        const char* flag = std::getenv ("QZ61_IN_GUEST");
        return flag != nullptr && std::string (flag) == "1";
    }

    inline bool has (const char* deviceNode)
    {
        return ::access (deviceNode, R_OK | W_OK) == 0;
    }
}

// Skips outside the test machine, fails inside it, when the node is missing.
#define QZ61_REQUIRE_DEVICE_NODE(node)                                                   \
    do                                                                                   \
    {                                                                                    \
        if (! GuestMachine::has (node))                                                  \
        {                                                                                \
            if (GuestMachine::inGuest())                                                 \
                FAIL() << node << " is missing in the test machine";                     \
            GTEST_SKIP() << "no " << node << " here: these tests run in the test machine"; \
        }                                                                                \
    } while (false)
