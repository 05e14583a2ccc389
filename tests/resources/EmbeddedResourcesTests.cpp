/*
 * Checks the generated resource table against a copy kept here by hand. It covers the names and
 * source file names in their order, lookup by name, how sourceFileNameOf matches, each picture's
 * pixel size, the embedded typeface's family and the manual's PDF header. The table below is the
 * expectation every test walks. A picture's entry carries its width and height, and every other
 * file carries zeros.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "resources/EmbeddedResources.h"

#include <cstring>
#include <iterator>
#include <string>

namespace
{
    // A width of 0 marks a file that is not a picture; PicturesHaveTheirPixelSizes skips an entry
    // on its width alone.
    struct Entry { const char* name; const char* source; int width; int height; };

    // The table in its order; pictures with their pixel sizes.
    const Entry table[] = {
        { "Varnholt_QZ61Editor_Owners_Manual_pdf", "Varnholt_QZ61Editor_Owner\xe2\x80\x99s Manual.pdf", 0, 0 },
        { "CantarellRegular_otf", "Cantarell-Regular.otf", 0, 0 },
        { "Global_Multi_bin", "Global_Multi.bin", 0, 0 },
        { "Active_png", "Active.png", 40, 10 },
        { "BG_png", "BG.png", 1280, 680 },
        { "black_1_png", "black 1.png", 16, 104 },
        { "black_push_1_png", "black_push 1.png", 16, 104 },
        { "buttonoff_png", "button-off.png", 44, 24 },
        { "buttonon_png", "button-on.png", 44, 24 },
        { "comboBox_arror_png", "comboBox_arror.png", 8, 26 },
        { "CustomButton_Bottom_png", "CustomButton Bottom.png", 56, 58 },
        { "CustomButton_Slider_png", "CustomButton Slider.png", 56, 58 },
        { "customButton_top_png", "customButton top.png", 56, 58 },
        { "DropDown_png", "DropDown.png", 180, 26 },
        { "icon_png", "icon.png", 512, 512 },
        { "joystick1_png", "joystick-1.png", 18, 18 },
        { "joystick2_png", "joystick-2.png", 54, 54 },
        { "joystickbg_png", "joystick-bg.png", 88, 88 },
        { "keyButton_2_png", "keyButton 2.png", 32, 20 },
        { "keyButton_png", "keyButton.png", 32, 20 },
        { "keyField_png", "keyField.png", 724, 160 },
        { "leftLongButtonArror_png", "leftLongButton-Arror.png", 8, 6 },
        { "leftLongButtonoff_png", "leftLongButton-off.png", 110, 24 },
        { "leftLongButtonon_png", "leftLongButton-on.png", 110, 24 },
        { "leftShortButtonoff_png", "leftShortButton-off.png", 96, 24 },
        { "leftShortButtonon_png", "leftShortButton-on.png", 96, 24 },
        { "lightoff_png", "light-off.png", 18, 18 },
        { "lighton_png", "light-on.png", 18, 18 },
        { "light_knob_png", "light_knob.png", 56, 114 },
        { "light_slider_png", "light_slider.png", 34, 114 },
        { "lightbutton_png", "lightbutton.png", 36, 24 },
        { "lightbutton_push_png", "lightbutton_push.png", 36, 24 },
        { "MAC_ICONclose_png", "MAC ICON-close.png", 14, 14 },
        { "MAC_ICONmini_png", "MAC ICON-mini.png", 14, 14 },
        { "MAC_Textclose_png", "MAC Text-close.png", 14, 14 },
        { "MAC_Textmini_png", "MAC Text-mini.png", 14, 14 },
        { "Mute_png", "Mute.png", 32, 10 },
        { "Off_png", "Off.png", 20, 10 },
        { "playedit_modeoff_png", "play&edit mode-off.png", 102, 30 },
        { "playedit_modeon_png", "play&edit mode-on.png", 102, 30 },
        { "signoff_png", "sign-off.png", 82, 24 },
        { "signon_png", "sign-on.png", 82, 24 },
        { "slider1_png", "slider-1.png", 18, 68 },
        { "slider_Thumb_png", "slider_Thumb.png", 18, 14 },
        { "Switch_Controller_png", "Switch Controller.png", 80, 26 },
        { "TextEditorlong_png", "TextEditor-long.png", 156, 22 },
        { "TextEditorShort_png", "TextEditor-Short.png", 50, 22 },
        { "TextEditor_png", "TextEditor.png", 24, 14 },
        { "white_1_png", "white 1.png", 20, 160 },
        { "white_2_png", "white 2.png", 20, 160 },
        { "white_3_png", "white 3.png", 20, 160 },
        { "white_4_png", "white 4.png", 20, 160 },
        { "white_push_1_png", "white_push 1.png", 20, 160 },
        { "white_push_2_png", "white_push 2.png", 20, 160 },
        { "white_push_3_png", "white_push 3.png", 20, 160 },
        { "white_push_4_png", "white_push 4.png", 20, 160 },
        { "WINclose_png", "WIN-close.png", 14, 14 },
        { "WINmini_png", "WIN-mini.png", 14, 14 },
        { "WindowBackground_png", "WindowBackground.png", 482, 216 },
    };
}

TEST (EmbeddedResources, TableNamesAndOrder)
{
    // A count that differs fails the build, so table[i] below never reads past the end for any i
    // under count.
    static_assert (std::size (table) == EmbeddedResources::count);

    for (int i = 0; i < EmbeddedResources::count; ++i)
    {
        EXPECT_STREQ (EmbeddedResources::resourceNames[i], table[i].name) << "entry " << i;
        // EXPECT_STREQ compares contents, so a source name with bytes outside ASCII must match
        // byte for byte.
        EXPECT_STREQ (EmbeddedResources::sourceFileNames[i], table[i].source) << "entry " << i;
    }
}

TEST (EmbeddedResources, LookupByResourceName)
{
    const auto background = EmbeddedResources::resourceByName ("BG_png");
    EXPECT_EQ (background.data, BinaryData::BG_png);
    EXPECT_EQ (background.size, BinaryData::BG_pngSize);

    // Lookup is by resource name only, and exact: the source file name and a lower-case spelling
    // both fail. Empty and null names give null data and size 0.
    for (const char* unknown : { "BG.png", "", "bg_png", static_cast<const char*> (nullptr) })
    {
        const auto bytes = EmbeddedResources::resourceByName (unknown);
        EXPECT_EQ (bytes.data, nullptr);
        EXPECT_EQ (bytes.size, 0);
    }

    // Every name in the table must lead to bytes.
    for (const auto& entry : table)
        EXPECT_GT (EmbeddedResources::resourceByName (entry.name).size, 0) << entry.name;
}

TEST (EmbeddedResources, SourceFileNameOnlyForTheTablesOwnNames)
{
    // EXPECT_EQ on const char* compares pointers, so this requires the very array entry to come
    // back, not just equal text.
    for (int i = 0; i < EmbeddedResources::count; ++i)
        EXPECT_EQ (EmbeddedResources::sourceFileNameOf (EmbeddedResources::resourceNames[i]),
                   EmbeddedResources::sourceFileNames[i]);

    // The same characters at another address: sourceFileNameOf matches the table's own pointers,
    // so it gives nullptr here.
    const std::string sameText = "Active_png";
    EXPECT_EQ (EmbeddedResources::sourceFileNameOf (sameText.c_str()), nullptr);
    EXPECT_EQ (EmbeddedResources::sourceFileNameOf (nullptr), nullptr);
}

TEST (EmbeddedResources, PicturesHaveTheirPixelSizes)
{
    for (const auto& entry : table)
    {
        // Non-pictures are skipped.
        if (entry.width == 0)
            continue;

        const auto bytes = EmbeddedResources::resourceByName (entry.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.data, static_cast<size_t> (bytes.size));
        // The ASSERT stops the test at the first picture that does not decode, naming its file.
        ASSERT_TRUE (image.isValid()) << entry.source;
        EXPECT_EQ (image.getWidth(), entry.width) << entry.source;
        EXPECT_EQ (image.getHeight(), entry.height) << entry.source;
    }
}

TEST (EmbeddedResources, TypefaceIsTheNamedFamily)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                             static_cast<size_t> (BinaryData::CantarellRegular_otfSize));
    ASSERT_NE (typeface, nullptr);
    // The family the font bytes declare must equal the constant typefaceName.
    EXPECT_EQ (typeface->getName(), EmbeddedResources::typefaceName);
}

TEST (EmbeddedResources, ManualIsAPdf)
{
    // The size check comes first, so the 5-byte memcmp never reads past a shorter array and a
    // near-empty file fails. "%PDF-" is the header every PDF file begins with.
    ASSERT_GT (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdfSize, 1000);
    EXPECT_EQ (std::memcmp (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdf, "%PDF-", 5), 0);
}
