// The keyboard restarted in update mode: the same simulated keyboard leaves
// the bus as a USB MIDI device and comes back as a USB HID device, which
// usbhid makes a hidraw node with the real interface, bus, manufacturer and
// serial. The editor tells that it lost the keyboard; Keyflash finds it
// through hidapi and updates it.
#include "GuestTimings.h"
#include "UsbGuest.h"
#include "HidapiUpdater.h"
#include "usb/UsbKeyboard.h"

#include "device/JuceMidiPortLayer.h"
#include "device/LinkTexts.h"
#include "device/QZ61ADevice.h"
#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "support/device/LinkReports.h"
#include "support/device/RecordingNotifier.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/UpdateFileBuilder.h"

#include <hidapi/hidapi.h>

#include <gmock/gmock.h>

#include <memory>

using namespace keyflash;
using namespace std::chrono_literals;
using Button = UpdaterButton;
using hidapi_updater::Updater;
using hidapi_updater::updateFile;

namespace
{
constexpr auto switchCeiling = 20s;
constexpr int updateCeilingMs = 180000;

struct Found
{
    int interface;
    hid_bus_type bus;
    std::wstring manufacturer, product, serial;
};

std::vector<Found> enumerate (std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<Found> found;
    auto* list = hid_enumerate (vendorId, productId);

    for (auto* d = list; d != nullptr; d = d->next)
        found.push_back ({ d->interface_number, d->bus_type, d->manufacturer_string ? d->manufacturer_string : L"",
                           d->product_string ? d->product_string : L"", d->serial_number ? d->serial_number : L"" });

    hid_free_enumeration (list);
    return found;
}

class ThroughUsbHid : public testing::Test
{
protected:
    void SetUp() override
    {
        QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");
        QZ61_REQUIRE_USB_GADGETS();
        usb = std::make_unique<UsbKeyboard>();
        ASSERT_EQ (usb->error(), "");
    }

    void TearDown() override
    {
        hid_exit();
        usb.reset();
    }

    ScratchFolder folder { "qz61-usb-hid" };
    std::unique_ptr<UsbKeyboard> usb;
};
} // namespace

TEST_F (ThroughUsbHid, SwitchedToUpdateModeTheEditorLosesItAndKeyflashUpdatesIt)
{
    ASSERT_TRUE (usb->plugInEditMode (switchCeiling));
    JuceMidiPortLayer ports;
    LinkReports reports;
    RecordingNotifier notifier;
    auto device = std::make_unique<QZ61ADevice> (ports, notifier, GuestTimings::link());

    int index = -1;
    for (int i = 0; i < device->getPorts().outputCount(); ++i)
        if (device->getPorts().portEntry (i, false)->portInfo.name == "QZ61 MIDI 1")
            index = i;

    ASSERT_GE (index, 0);
    device->connectOutput (index);
    ASSERT_TRUE (device->getPorts().isConnected());
    usb->editMode().setCurrentMulti (3);
    device->getModeCommand().setDeviceMode (true);
    ASSERT_EQ (device->getModeCommand().getModeReplyNumber(), 3);

    // Restarted in update mode: the MIDI device leaves, the HID device comes.
    ASSERT_TRUE (usb->plugInUpdateMode (switchCeiling));
    EXPECT_LT (usb->hostClient(), 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! device->getPorts().isConnected(); }, 20000)) << "the editor still holds the keyboard";
    reports.receiveMulti (*device, 5, false);
    ASSERT_EQ (reports.results().size(), 1u);
    EXPECT_EQ (reports.results()[0].status, LinkText::lost);
    device->getPlayEvents().sendPlayEvent (0, 39, 100);
    device->getOutbox().send ({ 0xF0, 0x7E, 0xF7 });
    EXPECT_TRUE (notifier.warnings().contains (LinkText::lost)) << notifier.warnings().joinIntoString (", ");
    device.reset();

    // hidapi sees it as usbhid presents it: one device, interface 0, on USB, with its strings.
    const auto found = enumerate (UsbKeyboard::vendorId, UsbKeyboard::updateModeProductId);
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found[0].interface, 0);
    EXPECT_EQ (found[0].bus, HID_API_BUS_USB);
    EXPECT_EQ (found[0].manufacturer, L"Varnholt");
    EXPECT_EQ (found[0].product, L"QZ61");
    EXPECT_EQ (found[0].serial, std::wstring (usb->serial().begin(), usb->serial().end()));

    Updater updater (folder.path().toStdString());
    const auto image = patternImage (16 * 1024 + 77, 5);
    updater.open (updateFile (image));
    ASSERT_TRUE (updater.view.alerts.empty()) << updater.view.alerts.front().text;
    EXPECT_EQ (updater.view.status, "The QZ61 is connected. Please press the \"Update\" button now.");
    ASSERT_TRUE (updater.view.isEnabled (Button::update));

    updater.controller.updateDevice();
    ASSERT_TRUE (updater.view.runPostedUntil ([&] { return updater.view.openAlerts() == 1; }, updateCeilingMs));
    EXPECT_EQ (updater.view.alerts[0].title, "Information");
    EXPECT_EQ (updater.view.alerts[0].text, "Update completed, please use the QZ61 power switch to restart the keyboard.");

    const auto memory = usb->updateMode().memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
    EXPECT_EQ (usb->updateMode().finishStatuses(), std::vector<int> { 0 });

    // And back in Edit Mode: the HID device leaves, the MIDI device comes again.
    ASSERT_TRUE (usb->plugInEditMode (switchCeiling));
    EXPECT_EQ (usb->hostHidrawNode(), "");
}

// Pulled out of the bus in the middle of an update: a clear failure, soon,
// and the window usable again.
TEST_F (ThroughUsbHid, UnpluggedMidUpdateKeyflashEndsItWithTheError)
{
    ASSERT_TRUE (usb->plugInUpdateMode (switchCeiling));
    const auto node = usb->hostHidrawNode();
    Updater updater (folder.path().toStdString());
    updater.open (updateFile (patternImage (16 * 1024, 6)));
    ASSERT_TRUE (updater.view.isEnabled (Button::update)) << updater.view.status;

    usb->updateMode().unplugAfterPacket (20);
    updater.controller.updateDevice();
    ASSERT_TRUE (updater.view.runPostedUntil ([&] { return updater.view.openAlerts() == 1; }, updateCeilingMs))
        << "the update hangs";
    EXPECT_EQ (updater.view.alerts[0].title, "Error");
    EXPECT_EQ (updater.view.alerts[0].text, "Update Error!");
    EXPECT_TRUE (usb->waitUntilGone (switchCeiling));
    EXPECT_EQ (::access (node.c_str(), F_OK), -1) << "the node went with the device";

    updater.view.dismissAlert();
    EXPECT_TRUE (updater.view.isEnabled (Button::open));
    updater.controller.refreshDevice();
    EXPECT_EQ (updater.view.status.rfind ("The QZ61 is not connected.", 0), 0u) << updater.view.status;
}
