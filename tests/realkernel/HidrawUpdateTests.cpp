// Keyflash's logic through hidapi on the kernel's hidraw: the simulated
// keyboard in update mode as a uhid device, found and opened as a USB
// keyboard is.
#include "GuestMachine.h"
#include "HidapiUpdater.h"

#include "support/ScratchFolder.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UhidUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

using namespace keyflash;
using namespace std::chrono_literals;
using Button = UpdaterButton;
using hidapi_updater::Updater;
using hidapi_updater::updateFile;

namespace
{
// Limit for a new uhid device's hidraw node to appear.
constexpr int nodeCeilingMs = 20000;
// Limit for a whole update to end in its alert.
constexpr int updateCeilingMs = 120000;
// The user and group id asNobody switches to.
constexpr uid_t nobody = 65534;

// A keyboard in update mode on the USB bus: its protocol and its uhid face.
struct AttachedKeyboard
{
    // A keyboard given another product id, such as 0x4703, shares the vendor id 0x8F0A but not the
    // product id 0x4702.
    explicit AttachedKeyboard (std::uint16_t productId = 0x4702)
        : face (std::make_unique<UhidUpdateKeyboard> (protocol, 0x8F0A, productId))
    {
        // Empty when no node appeared within nodeCeilingMs; each test asserts it before going on.
        node = face->waitForDeviceNode (nodeCeilingMs);
    }

    SimulatedUpdateKeyboard protocol;
    // Built from protocol, which works because members are built in declaration order; face also
    // goes first at destruction, before the protocol it uses.
    std::unique_ptr<UhidUpdateKeyboard> face;
    std::string node;
};

// What work returns, computed in a child process that runs as the
// unprivileged user nobody.
std::string asNobody (const std::function<std::string()>& work)
{
    // channel[0] is the read end kept by the parent, and channel[1] is the write end used by the
    // child.
    int channel[2] {};

    // A failure comes back as the result text, so the caller's comparison fails showing it.
    if (::pipe (channel) != 0)
        return "no pipe";

    const auto child = ::fork();

    if (child == 0)
    {
        ::close (channel[0]);

        // Supplementary groups are cleared and the group id is set while still privileged. The
        // user id goes last, since after that no id can change. Exit code 3 marks a failed drop.
        if (::setgroups (0, nullptr) != 0 || ::setresgid (nobody, nobody, nobody) != 0 || ::setresuid (nobody, nobody, nobody) != 0)
            ::_exit (3);

        // work runs with nobody's rights, so each device it opens is opened as that user; a short
        // write to the pipe ends with code 4.
        const auto said = work();
        const auto written = ::write (channel[1], said.data(), said.size());
        ::_exit (written == static_cast<ssize_t> (said.size()) ? 0 : 4);
    }

    ::close (channel[1]);
    std::string said;
    char buffer[512];

    // Reads until end of file, which comes once the child exits, because the parent already closed
    // its own write end.
    for (auto n = ::read (channel[0], buffer, sizeof (buffer)); n > 0; n = ::read (channel[0], buffer, sizeof (buffer)))
        said.append (buffer, static_cast<size_t> (n));

    ::close (channel[0]);
    int status = 0;
    ::waitpid (child, &status, 0);
    // Only a child that exited with 0 yields its text; any other ending gives the raw wait status
    // instead.
    return WIFEXITED (status) && WEXITSTATUS (status) == 0 ? said : "the child ended with status " + std::to_string (status);
}

class ThroughHidraw : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skips outside the test machine; inside it, a missing /dev/uhid fails the test.
        QZ61_REQUIRE_DEVICE_NODE ("/dev/uhid");
    }

    // The scratch folder holds each test's update file.
    ScratchFolder folder { "qz61-hidraw" };
};
} // namespace

TEST_F (ThroughHidraw, TheKeyboardIsFoundByItsIdsAlone)
{
    AttachedKeyboard keyboard;
    ASSERT_FALSE (keyboard.node.empty());
    AttachedKeyboard other (0x4703);
    ASSERT_FALSE (other.node.empty());

    HidapiTransport transport;
    EXPECT_EQ (transport.countDevices (0x8F0A, 0x4702), 1);
    // Product id 0 counts both keyboards of vendor 0x8F0A, while 0x4702 finds only the first.
    EXPECT_EQ (transport.countDevices (0x8F0A, 0), 2);
    EXPECT_TRUE (transport.devicesWithoutAccess (0x8F0A, 0x4702).empty()) << "root may open every node";
    ASSERT_TRUE (transport.openDevice (0x8F0A, 0x4702));
    transport.closeDevice();
    transport.exit();
}

// A real update file, every step through hidraw, the keyboard's memory checked.
TEST_F (ThroughHidraw, AWholeUpdateIsWrittenAndVerified)
{
    AttachedKeyboard keyboard;
    ASSERT_FALSE (keyboard.node.empty());
    Updater updater (folder.path().toStdString());
    // 16 KiB plus 77 bytes, with pattern 5.
    const auto image = patternImage (16 * 1024 + 77, 5);

    updater.open (updateFile (image));
    // The streamed text is evaluated only on failure, when alerts holds at least one entry.
    ASSERT_TRUE (updater.view.alerts.empty()) << updater.view.alerts.front().text;
    EXPECT_EQ (updater.view.status, "The QZ61 is connected. Please press the \"Update\" button now.");
    ASSERT_TRUE (updater.view.isEnabled (Button::update));

    updater.controller.updateDevice();
    // The update's steps run as posted callbacks; they are pumped until one alert is open or
    // updateCeilingMs passes.
    ASSERT_TRUE (updater.view.runPostedUntil ([&] { return updater.view.openAlerts() == 1; }, updateCeilingMs));
    EXPECT_EQ (updater.view.alerts[0].title, "Information");
    EXPECT_EQ (updater.view.alerts[0].text, "Update completed, please use the QZ61 power switch to restart the keyboard.");

    const auto memory = keyboard.protocol.memory();
    // Only the first image-length bytes of the keyboard's memory are compared.
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
    EXPECT_EQ (keyboard.protocol.finishStatuses(), std::vector<int> { 0 });
}

// Pulled out in the middle: a clear failure, soon, and the window usable again.
TEST_F (ThroughHidraw, AKeyboardThatVanishesMidUpdateEndsItWithTheError)
{
    AttachedKeyboard keyboard;
    ASSERT_FALSE (keyboard.node.empty());
    Updater updater (folder.path().toStdString());
    updater.open (updateFile (patternImage (16 * 1024, 6)));
    ASSERT_TRUE (updater.view.isEnabled (Button::update));

    // The simulated keyboard disappears after its 20th packet, partway through the update.
    keyboard.protocol.unplugAfterPacket (20);
    updater.controller.updateDevice();
    ASSERT_TRUE (updater.view.runPostedUntil ([&] { return updater.view.openAlerts() == 1; }, updateCeilingMs))
        << "the update hangs";
    EXPECT_EQ (updater.view.alerts[0].title, "Error");
    EXPECT_EQ (updater.view.alerts[0].text, "Update Error!");
    EXPECT_EQ (::access (keyboard.node.c_str(), F_OK), -1) << "the node went with the device";

    // Once the alert is closed, Open is usable again, and a refresh reports the keyboard absent;
    // rfind from 0 tests that the status starts with that text.
    updater.view.dismissAlert();
    EXPECT_TRUE (updater.view.isEnabled (Button::open));
    updater.controller.refreshDevice();
    EXPECT_EQ (updater.view.status.rfind ("The QZ61 is not connected.", 0), 0u) << updater.view.status;
}

TEST_F (ThroughHidraw, TwoKeyboardsAreRefused)
{
    // Two keyboards with the same ids: the updater refuses both and disables Update.
    AttachedKeyboard first, second;
    ASSERT_FALSE (first.node.empty());
    ASSERT_FALSE (second.node.empty());
    Updater updater (folder.path().toStdString());

    updater.open (updateFile (patternImage (1024, 7)));
    EXPECT_EQ (updater.view.status, "More than one device! Remove some devices");
    EXPECT_FALSE (updater.view.isEnabled (Button::update));

    // Unplugging one and refreshing brings back the connected status.
    second.face->unplug();
    updater.controller.refreshDevice();
    EXPECT_EQ (updater.view.status, "The QZ61 is connected. Please press the \"Update\" button now.");
    EXPECT_TRUE (updater.view.isEnabled (Button::update));
}

// Without the udev rule the node is root's alone. An ordinary user is told
// that the keyboard is there but may not be opened, and how to grant it,
// before Update is offered; with no keyboard, that it is not connected.
TEST_F (ThroughHidraw, AnOrdinaryUserIsToldTheAccessAndTheRuleItNeeds)
{
    const auto bytes = updateFile (patternImage (1024, 8));
    // Each call builds a fresh Updater as nobody in a folder of its own under /tmp. It returns the
    // status, marked when Update is enabled.
    const auto statusAsNobody = [&]
    {
        return asNobody ([&]
        {
            // mkdtemp fills in the XXXXXX in place, so the template must be a writable array.
            char own[] = "/tmp/qz61-nobody-XXXXXX";

            if (::mkdtemp (own) == nullptr)
                return std::string ("no folder");

            Updater updater (own);
            updater.open (bytes);
            return updater.view.status + (updater.view.isEnabled (Button::update) ? " [Update enabled]" : "");
        });
    };

    const auto absent = statusAsNobody();
    EXPECT_EQ (absent, "The QZ61 is not connected. Please hold down the \"Mode\" and \"Shift\" \r\n buttons while powering on the QZ61.");

    AttachedKeyboard keyboard;
    ASSERT_FALSE (keyboard.node.empty());
    struct stat node {};
    ASSERT_EQ (::stat (keyboard.node.c_str(), &node), 0);
    // 0077 masks the group and other permission bits; zero leaves access to the owner alone.
    ASSERT_EQ (node.st_mode & 0077, 0u) << "the node is root's alone, as without the udev rule";

    EXPECT_EQ (statusAsNobody(), "The QZ61 is attached, but this user may not read and write " + keyboard.node
                                 + ". Grant access with the udev rule in the README (70-qz61-update.rules), "
                                   "then unplug the QZ61 and plug it in again.");

    // The rule's effect: the node readable and writable by the user.
    ASSERT_EQ (::chmod (keyboard.node.c_str(), 0666), 0);
    // Mode 0666 lets every user read and write the node, so nobody now sees the keyboard as
    // connected.
    EXPECT_EQ (statusAsNobody(), "The QZ61 is connected. Please press the \"Update\" button now. [Update enabled]");
}
