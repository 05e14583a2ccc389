/*
 * Builds alert windows through AlertBoxLook and checks where their icon is drawn, using
 * AlertPictures to find the icon's bounds and the top of the buttons and fields. The cases cover
 * short, long and empty messages, one to three buttons and a text field. Alerts without an icon
 * must draw none and get no icon area, while a warning gets an area as wide as
 * AlertBoxLook::largestIconSize.
 */
#include <gtest/gtest.h>

#include "desktop/AlertBoxLook.h"
#include "support/AlertPictures.h"

#include <memory>

namespace
{
    struct AlertCase
    {
        juce::MessageBoxIconType type;
        const char* message;
        int buttons;
        bool withField;
    };

    // A message much longer than the others, so the icon's place is also checked for a larger text
    // block.
    const char* const longPath = "Checksum or file format error: /home/someone/Downloads/firmware/QZ61 update files/"
                                 "2024-03 release candidate/QZ61_V2.0.4_full_image_with_bootloader.dat";

    std::unique_ptr<juce::AlertWindow> makeAlert (AlertBoxLook& look, const AlertCase& c)
    {
        // The number of buttons chooses how many of OK, Cancel and Retry the alert shows; the
        // unique_ptr owns the window the look creates.
        std::unique_ptr<juce::AlertWindow> alert (look.createAlertWindow ("Error", c.message, "OK", "Cancel", "Retry",
                                                                          c.type, c.buttons, nullptr));
        // The look is also set on the window itself, so that its layout and drawing use
        // AlertBoxLook.
        alert->setLookAndFeel (&look);

        if (c.withField)
            alert->addTextEditor ("name", "New Folder", "Name:");

        return alert;
    }
}

// The icon lies whole inside the box, left of the text and above the buttons
// and fields; only an alert without an icon draws none.
TEST (AlertBoxLook, DrawsTheIconWholeBesideTheText)
{
    const AlertCase cases[] = {
        { juce::MessageBoxIconType::WarningIcon, "Checksum or file format error: /tmp/x.dat", 1, false },
        { juce::MessageBoxIconType::WarningIcon, longPath, 1, false },
        { juce::MessageBoxIconType::InfoIcon, "Update completed, please use the QZ61 power switch to restart the keyboard.", 1, false },
        { juce::MessageBoxIconType::QuestionIcon, "Keep the file?", 3, false },
        { juce::MessageBoxIconType::WarningIcon, "", 1, false },
        { juce::MessageBoxIconType::WarningIcon, "Enter a name", 2, true },
    };

    AlertBoxLook look;

    for (const auto& c : cases)
    {
        auto alert = makeAlert (look, c);
        const auto icon = AlertPictures::iconBounds (*alert);
        SCOPED_TRACE (juce::String (c.message) + " in " + alert->getLocalBounds().toString());

        ASSERT_FALSE (icon.isEmpty());
        EXPECT_GE (icon.getWidth(), 20) << icon.toString();
        // Reduced by 4 on every side, so the icon must keep at least 4 pixels from each edge of
        // the box.
        EXPECT_TRUE (alert->getLocalBounds().reduced (4).contains (icon)) << icon.toString();
        EXPECT_LT (icon.getRight(), AlertBoxLook::textLeft) << icon.toString();
        EXPECT_LT (icon.getBottom(), AlertPictures::topOfControls (*alert)) << icon.toString();
    }

    // The alerts without an icon are checked with one and with two buttons.
    for (const auto buttons : { 1, 2 })
    {
        auto alert = makeAlert (look, { juce::MessageBoxIconType::NoIcon, "Would you like to save?", buttons, false });
        EXPECT_TRUE (AlertPictures::iconBounds (*alert).isEmpty());
    }
}

TEST (AlertBoxLook, GivesNoIconAreaToAnAlertWithoutIcon)
{
    AlertBoxLook look;
    auto alert = makeAlert (look, { juce::MessageBoxIconType::NoIcon, "x", 1, false });
    EXPECT_TRUE (AlertBoxLook::iconArea (*alert).isEmpty());

    auto warning = makeAlert (look, { juce::MessageBoxIconType::WarningIcon, "x", 1, false });
    EXPECT_EQ (AlertBoxLook::iconArea (*warning).getWidth(), AlertBoxLook::largestIconSize);
}
