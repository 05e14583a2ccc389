#include "ShellTesting.h"

#include "shell/files/SettingsEdits.h"

using namespace ShellTesting;

TEST (SettingsEdits, DetectsEveryChangeOfASettingByte)
{
    const auto clean = builtInImage();

    struct Case { const char* what; std::function<void (SettingsImage&)> change; bool edited; };
    const Case cases[] = {
        { "nothing", [] (SettingsImage&) {}, false },
        { "one global byte", [] (SettingsImage& i) { ++i.global.bytes[17]; }, true },
        { "last byte of multi 128", [] (SettingsImage& i) { ++i.bank.multis[127].tail[255]; }, true },
        { "+1 and -1, same byte sum", [] (SettingsImage& i) { ++i.bank.multis[9].zones[0].bytes[20]; --i.bank.multis[9].zones[0].bytes[21]; }, true },
        { "+1 and -1 in two multis", [] (SettingsImage& i) { ++i.bank.multis[9].head[20]; --i.bank.multis[100].head[20]; }, true },
        { "a stale checksum only", [] (SettingsImage& i) { i.bank.multis[50].zones[2].bytes[BlockHeader::checksum] += 3; }, false },
        { "fresh checksums", [] (SettingsImage& i) { markClean (i); }, false },
    };

    for (const auto& c : cases)
    {
        auto current = std::make_unique<SettingsImage> (*clean);
        c.change (*current);
        EXPECT_EQ (settingsDiffer (*current, *clean), c.edited) << c.what;
        EXPECT_EQ (settingsDiffer (*clean, *current), c.edited) << c.what;
    }
}

TEST (SettingsEdits, LeavesBothImagesAlone)
{
    const auto clean = builtInImage();
    auto current = std::make_unique<SettingsImage> (*clean);
    ++current->global.bytes[30];
    const auto before = std::make_unique<SettingsImage> (*current);

    settingsDiffer (*current, *clean);
    EXPECT_TRUE (sameImage (*current, *before));
}

TEST (SettingsEdits, TwoZeroFilledImagesAreUnedited)
{
    const auto a = std::make_unique<SettingsImage>();
    const auto b = std::make_unique<SettingsImage>();
    EXPECT_FALSE (settingsDiffer (*a, *b));
}
