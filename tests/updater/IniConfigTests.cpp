/*
 * Tests IniConfig's reading of key = value text and readHexNumber's lenient hex parsing. It then
 * checks LoadStartupSettings, which applies the IDC_VID, IDC_PID and IDS_STRING_CAPTION values
 * from a config to a HidDevice and to a RecordingUpdaterView, falling back to defaults when the
 * file is missing.
 */
#include "core/HidDevice.h"
#include "core/IniConfig.h"
#include "core/StartupSettings.h"
#include "support/ScratchFolder.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/SimulatedUpdateKeyboard.h"

#include <gtest/gtest.h>

using namespace keyflash;

TEST (IniConfig, ReadsKeysValuesAndComments)
{
    struct Case { const char* text; const char* key; const char* expected; };
    // A value is everything after the first '=', trimmed and cut at ';'. Keys match
    // case-sensitively and the last duplicate wins. A line with no '=', an empty key, nothing at
    // all after '=', or bytes that are not UTF-8 gives the default. A value that holds only a
    // comment gives an empty string.
    const Case cases[] = {
        { "IDC_VID = 0x1234\n", "IDC_VID", "0x1234" },
        { "IDC_VID = 0x1234\r\nIDC_PID=0x5678\r\n", "IDC_PID", "0x5678" },
        { "IDC_VID = 0x1234   ; the vendor\n", "IDC_VID", "0x1234" },
        { "IDC_VID =   ; nothing\n", "IDC_VID", "" },
        { "IDC_VID =\n", "IDC_VID", "default" },
        { "= 0x1234\n", "", "default" },
        { "idc_vid = 0x1234\n", "IDC_VID", "default" },
        { "IDC_VID = 1\nIDC_VID = 2\n", "IDC_VID", "2" },
        { "[Section]\nIDS_STRING_CAPTION = A = B\n", "IDS_STRING_CAPTION", "A = B" },
        { "IDC_VID 0x1234\n", "IDC_VID", "default" },
        { "IDC_VID = \xff\xfe\n", "IDC_VID", "default" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (IniConfig::fromText (c.text).getValueByKey (c.key, "default"), c.expected) << c.text;
}

TEST (IniConfig, HexNumbersAreReadLeniently)
{
    struct Case { const char* text; std::uint32_t value; };
    // Hex digits are read after leading spaces and an optional 0x or 0X, and reading stops at the
    // first non-hex character, so "abcz12" is 0xABC. No digits gives 0, and too many digits
    // saturate at 0xFFFFFFFF.
    const Case cases[] = { { "0x8f0a", 0x8F0A }, { "  0X4702", 0x4702 }, { "4702", 0x4702 }, { "abcz12", 0xABC },
                           { "", 0 }, { "zz", 0 }, { "0x", 0 }, { "0x123456789", 0xFFFFFFFF } };

    for (const auto& c : cases)
        EXPECT_EQ (readHexNumber (c.text), c.value) << c.text;
}

TEST (IniConfig, AMissingFileGivesTheDefaultsAtStartUp)
{
    ScratchFolder folder;
    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, std::chrono::milliseconds (10));
    RecordingUpdaterView view;
    // The ids are preset to 1 and 2 so the test shows that the defaults replace them even when
    // there is no file.
    link.SetVendorId (1);
    link.SetProductId (2);

    LoadStartupSettings (IniConfig::fromFile (folder.file ("Config.ini").getFullPathName().toStdString()), link, view);

    EXPECT_EQ (link.GetVendorId(), 0x8F0A);
    EXPECT_EQ (link.GetProductId(), 0x4702);
    EXPECT_EQ (view.title, "Varnholt QZ61 Firmware Update V2.0.0");
}

TEST (IniConfig, TheFileSetsIdsAndTitle)
{
    ScratchFolder folder;
    const auto file = folder.file ("Config.ini");
    // IDC_PID holds only a comment, so the product id becomes 0 rather than the default.
    file.replaceWithText ("; Keyflash\r\nIDC_VID = 0x1209 ; test vendor\r\nIDC_PID = ; none\r\nIDS_STRING_CAPTION = Flasher\r\n");

    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, std::chrono::milliseconds (10));
    RecordingUpdaterView view;
    LoadStartupSettings (IniConfig::fromFile (file.getFullPathName().toStdString()), link, view);

    EXPECT_EQ (link.GetVendorId(), 0x1209);
    EXPECT_EQ (link.GetProductId(), 0);
    EXPECT_EQ (view.title, "Flasher");
}
