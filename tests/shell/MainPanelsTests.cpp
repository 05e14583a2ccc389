// The mode panels in the main component: both built and bound to the current
// image, the panels' reports answered, and the settings shown again after a
// load or a receive.
#include "KeyboardShell.h"

#include "store/MultiName.h"
#include "store/SettingsFiles.h"

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    // The selector's item text: a 1-based number, then the name. Index 12 gives "13:" followed by
    // multi 13's name.
    juce::String itemOf (const SettingsImage& image, int index)
    {
        return juce::String (index + 1) + ":" + multiNameOf (image.bank.multis[index]);
    }

    // Short names for the main component's parts, all read through helpers on the started main
    // component, so they are valid only after start.
    class MainPanels : public KeyboardShell
    {
    protected:
        EditComponent& edit()       { return editPanelOf (*main); }
        PlayComponent& play()       { return playPanelOf (*main); }
        SettingsImage& current()    { return currentImageOf (*main); }
        bool hasEdits()             { return editedSinceAFreshStart (*main); }
    };
}

TEST_F (MainPanels, StartWithBothPanelsOnMulti1AndTheEditPanelShown)
{
    startShell();
    // Lets the work the start posted run, so the panels are bound to the image before anything is
    // read.
    ASSERT_TRUE (deliverPostedMessages());
    auto& edit = this->edit();
    auto& play = this->play();

    EXPECT_EQ (edit.getParentComponent(), main.get());
    // Both panels take the same area; only which of them is visible tells the modes apart.
    EXPECT_EQ (edit.getBounds(), juce::Rectangle<int> (0, 0, 1280, 370));
    EXPECT_EQ (play.getBounds(), juce::Rectangle<int> (0, 0, 1280, 370));
    EXPECT_TRUE (edit.isVisible());
    EXPECT_FALSE (play.isVisible());

    // Both panels must agree, starting on index 0 with the Global page shown.
    for (ModePanel* panel : { (ModePanel*) &edit, (ModePanel*) &play })
    {
        EXPECT_EQ (panel->getCurrentMulti(), 0);
        EXPECT_EQ (panel->getMultiSelector().getText(), itemOf (current(), 0));
        EXPECT_EQ (panel->getMultiSelector().getItemText (8), itemOf (current(), 8));
        EXPECT_EQ (panel->getShownPage(), &panel->getGlobalPage());
    }

    // The title strip's drag area lies over the panels' top, the pages below it.
    EXPECT_NE (dynamic_cast<MoveComponent*> (main->getComponentAt (400, 20)), nullptr);
    // A point below the title strip must land inside the edit panel's pages.
    EXPECT_TRUE (edit.isParentOf (main->getComponentAt (300, 200)));
    // Starting and choosing a multi make no edit.
    EXPECT_FALSE (hasEdits());
}

TEST_F (MainPanels, AMultiChosenInThePanelBecomesCurrentOnBoth)
{
    start();
    choose (edit(), 12);

    // The editor's current multi: the name field shows its name.
    EXPECT_EQ (edit().getCurrentMulti(), 12);
    EXPECT_EQ (edit().getNameField().getText(), multiNameOf (current().bank.multis[12]));
    EXPECT_EQ (play().getCurrentMulti(), 12);
    EXPECT_EQ (play().getMultiSelector().getText(), itemOf (current(), 12));
    // A newly chosen multi opens on its first button.
    EXPECT_EQ (edit().getButtonsPage().getSelectedButton(), 0);
    EXPECT_FALSE (hasEdits());
}

TEST_F (MainPanels, ANewNameIsStoredAtMostSixteenCharacters)
{
    start();
    choose (edit(), 20);

    auto& reports = edit().outlets;
    // The 19 characters are cut to the first 16, which is exactly "A name of twenty".
    reports.setMultiName ("A name of twenty ch");
    EXPECT_EQ (multiNameOf (current().bank.multis[20]), "A name of twenty");

    const auto before = current();
    // Clearing the name and setting it back must leave every byte as it was, with no padding
    // changed on the way.
    reports.setMultiName ("");
    reports.setMultiName ("A name of twenty");
    EXPECT_TRUE (sameImage (before, current()));
    // What the reports give back for the name must match what lies at the name offset of multi 20
    // in the current image.
    EXPECT_EQ (reports.getMultiName(), multiBytes (&current().bank.multis[20]) + MultiBlock::name);
}

TEST_F (MainPanels, TheHiddenPanelFollowsTheShownOne)
{
    start();
    choose (edit(), 9);
    pressAndDeliver (edit().getZonesTab());
    pressAndDeliver (edit().getZonesPage().getZoneTab (2));
    pressAndDeliver (edit().getZonesPage().getPageButton (3));

    auto& play = this->play();
    EXPECT_EQ (play.getShownPage(), &play.getZonesPage());
    EXPECT_EQ (play.getZonesPage().getCurrentZone(), 2);
    EXPECT_EQ (play.getZonesPage().getCurrentPage(), 3);
    // The play panel follows the tab, zone and page, but only shows them and does not allow
    // editing.
    EXPECT_FALSE (play.getZonesPage().isEditable());
}

TEST_F (MainPanels, ALoadEmptiesTheClipboardAndShowsTheLoadedSettings)
{
    start();
    choose (edit(), 9);
    pressAndDeliver (edit().getZonesTab());
    // Silences the notice that the copy may show, so no box covers the panel.
    edit().showNotice = [] (const juce::String&, const juce::String&) {};
    pressAndDeliver (edit().getZonesPage().getCopyZoneButton());
    ASSERT_TRUE (edit().hasClipboard());

    auto loaded = builtInImage();
    storeMultiName (loaded->bank.multis[9], "Loaded Ten");
    // A marker byte in zone 0, expected to come back at index 18 of page 1's zone data.
    loaded->bank.multis[9].zones[0].bytes[18] = 99;
    const auto file = files.file ("loaded.qz6");
    ASSERT_TRUE (saveSettingsFile (*loaded, file.getFullPathName()));

    dialogs->pick (file);
    chooseFromMenu (*main, *dialogs, "File", 0);   // "Load"
    ASSERT_TRUE (deliverPostedMessages());
    // The load is delivered over two rounds of posted messages.
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_FALSE (edit().hasClipboard());
    EXPECT_EQ (edit().getMultiSelector().getText(), "10:Loaded Ten");
    EXPECT_EQ (play().getMultiSelector().getItemText (9), "10:Loaded Ten");
    EXPECT_EQ (edit().getZonesPage().getPage1().getZoneData()[18], 99);
    EXPECT_EQ (edit().getNameField().getText(), "Loaded Ten");
}

TEST_F (MainPanels, AReceivedMultiShowsOnThePages)
{
    startConnected();
    choose (edit(), 40);
    pressAndDeliver (edit().getZonesTab());

    chooseFromDeviceMenu (3);   // "Receive Current Multi"
    ASSERT_TRUE (waitForTransferEnd());
    ASSERT_TRUE (deliverPostedMessages());

    const auto& received = keyboardMulti (40);
    const auto name = nameFromBytes (received.data() + MultiBlock::name, MultiBlock::nameLength);
    EXPECT_EQ (edit().getMultiSelector().getText(), "41:" + name);
    EXPECT_EQ (edit().getNameField().getText(), name);
    EXPECT_EQ (edit().getZonesPage().getPage1().getZoneData(), current().bank.multis[40].zones[0].bytes);
    // keyboardMulti changed byte 20 of zone 40 % 4 = 0 by 1 + 40, so this byte tells the received
    // multi apart from the built-in one.
    EXPECT_EQ (current().bank.multis[40].zones[0].bytes[20], received[MultiBlock::firstZone + 20]);
}

// The pages paint while Receive All Multis stores what arrives: the stores
// happen on the message thread, so the thread sanitizer sees no race.
TEST_F (MainPanels, ThePagesPaintWhileAllMultisArrive)
{
    startConnected();
    pressAndDeliver (edit().getZonesTab());
    auto snapshotTarget = juce::Image (juce::Image::ARGB, 1280, 370, true);

    chooseFromDeviceMenu (5);   // "Receive All Multis"

    int paints = 0;
    // Each pump paints the edit panel off screen and stops once the progress box is gone, so
    // painting happens while the multis are being stored.
    const bool ended = pumpMessagesUntil ([&]
    {
        juce::Graphics g (snapshotTarget);
        edit().paintEntireComponent (g, true);
        ++paints;
        return ShellTesting::progressBoxOf (*main) == nullptr;
    }, 60000);

    ASSERT_TRUE (ended);
    ASSERT_TRUE (waitForTransferEnd());
    // More than one paint shows the panel was drawn during the transfer and not only after it.
    EXPECT_GT (paints, 1);
    // Exactly one box, the success notice, and no warning or error.
    EXPECT_EQ (boxes->shown, juce::StringArray ("Info:Receive multi data completed."));

    for (int i = 0; i < MultiBank::capacity; ++i)
        EXPECT_EQ (bytesOf (current().bank.multis[i]), keyboardMulti (i)) << i;
}
