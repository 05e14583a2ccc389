// Undo and redo in the main component: a step taken back shows the multi
// and page where it was made; the multi name is one step; what is loaded
// or received from the keyboard starts a new history; the edit count
// follows undo.
#include "KeyboardShell.h"

#include "store/MultiName.h"
#include "store/SettingsFiles.h"

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    // What a panel shows: its multi, tab, zone and page.
    struct View
    {
        int multi = 0;
        enum Tab { global, buttons, zones } tab = global;
        int zone = 0;
        int page = 1;

        // Zone and page count only on the zones tab. So { 20 } (global, with zone 0 and page 1 by
        // default) matches a panel on the global tab whatever zone and page its zones page still
        // holds.
        bool operator== (const View& other) const
        {
            return multi == other.multi && tab == other.tab
                && (tab != zones || (zone == other.zone && page == other.page));
        }
    };

    std::ostream& operator<< (std::ostream& os, const View& v)
    {
        // This is indexed by the Tab value, so the names must stay in the enum's order. It lets
        // failures and SCOPED_TRACE print a View.
        const char* tabs[] = { "global", "buttons", "zones" };
        return os << "multi " << v.multi << " " << tabs[v.tab] << " zone " << v.zone << " page " << v.page;
    }

    View viewOf (ModePanel& panel)
    {
        View v;
        v.multi = panel.getCurrentMulti();

        // The tab is found by comparing the shown page with each page's address. Anything that is
        // neither the global nor the buttons page counts as zones.
        if (panel.getShownPage() == &panel.getGlobalPage())
            v.tab = View::global;
        else if (panel.getShownPage() == &panel.getButtonsPage())
            v.tab = View::buttons;
        else
            v.tab = View::zones;

        // Zone and page are read on every tab. The equality check ignores them off the zones tab.
        v.zone = panel.getZonesPage().getCurrentZone();
        v.page = panel.getZonesPage().getCurrentPage();
        return v;
    }

    class Undo : public KeyboardShell
    {
    protected:
        EditComponent& edit()       { return editPanelOf (*main); }
        PlayComponent& play()       { return playPanelOf (*main); }
        SettingsImage& current()    { return currentImageOf (*main); }

        // The user's way to the view, in the Edit Mode panel.
        void goTo (const View& v)
        {
            // The multi is chosen before the tab. On the zones path the zone tab and page button
            // belong to the zones page, so the zones tab is pressed first.
            choose (edit(), v.multi);

            if (v.tab == View::global)
                return pressAndDeliver (edit().getGlobalTab());

            if (v.tab == View::buttons)
                return pressAndDeliver (edit().getButtonsTab());

            pressAndDeliver (edit().getZonesTab());
            pressAndDeliver (edit().getZonesPage().getZoneTab (v.zone));
            pressAndDeliver (edit().getZonesPage().getPageButton (v.page));
        }

        // A name typed into the name field, which then loses the focus.
        void rename (const juce::String& name)
        {
            auto& field = edit().getNameField();
            // setText is called without notification, and the focus loss is what commits the name,
            // as with the user's typing.
            field.setText (name, false);
            field.focusLost (juce::Component::focusChangedByMouseClick);
            ASSERT_TRUE (deliverPostedMessages());
        }

        // Read from the image's bytes, not from the field, so it shows what was stored.
        juce::String nameOf (int multi)     { return multiNameOf (current().bank.multis[multi]); }

        void undo()
        {
            main->undoEdit();
            ASSERT_TRUE (deliverPostedMessages());
        }

        void redo()
        {
            main->redoEdit();
            ASSERT_TRUE (deliverPostedMessages());
        }

        // The Edit menu's items as it shows them now, the disabled ones in brackets.
        juce::String editMenuItems()
        {
            // The record is cleared first, so the last entry asked is this menu. Choosing -1
            // dismisses it, as Escape would, without running an item. An empty string comes back
            // if no menu was shown.
            dialogs->asked.clear();
            chooseFromMenu (*main, *dialogs, "Edit", -1);
            return dialogs->asked.empty() ? juce::String() : dialogs->asked.back().detail;
        }

        // Both panels and the name field show the view and the name.
        void expectShown (const View& v, const juce::String& name)
        {
            EXPECT_EQ (viewOf (edit()), v);
            EXPECT_EQ (viewOf (play()), v);
            EXPECT_EQ (currentMultiOf (*main), v.multi);
            EXPECT_EQ (edit().getNameField().getText(), name);
            // Both selectors number multis from 1: multi index 20 shows as "21:name".
            EXPECT_EQ (edit().getMultiSelector().getText(), juce::String (v.multi + 1) + ":" + name);
            EXPECT_EQ (play().getMultiSelector().getItemText (v.multi), juce::String (v.multi + 1) + ":" + name);

            // The zone pages read the bytes of the zone shown.
            if (v.tab == View::zones)
            {
                // The two sides are compared as addresses, so the first zone page must read the
                // current image's bytes for that zone, not a copy.
                EXPECT_EQ (edit().getZonesPage().getPage1().getZoneData(), current().bank.multis[v.multi].zones[v.zone].bytes);
            }
        }

        // Whether File > Exit asks about the edits; when a question is
        // expected, it is answered Cancel, which quits.
        bool exitAsks (bool expectQuestion)
        {
            // Earlier entries are dropped, so only what Exit asks is looked at.
            dialogs->takeAsked();

            // Cancel is answered, which per the comment above quits, and that counts in quitCalls.
            if (expectQuestion)
                dialogs->answer (false);

            chooseFromMenu (*main, *dialogs, "File", 3);   // "Exit"

            bool asked = false;

            // Any prompt line counts as the question about the edits.
            for (const auto& line : dialogs->takeAsked())
                asked = asked || line.startsWith ("prompt:");

            return asked;
        }
    };
}

TEST_F (Undo, AMultiNameIsOneStepThatUndoesAndRedoes)
{
    start();
    choose (edit(), 20);
    const auto before = std::make_unique<SettingsImage> (current());
    const auto oldName = nameOf (20);

    // Sixteen characters, all of which must come and go in one step.
    rename ("Sixteen letters!");
    ASSERT_EQ (nameOf (20), "Sixteen letters!");
    const auto renamed = std::make_unique<SettingsImage> (current());

    undo();
    EXPECT_TRUE (sameImage (current(), *before));
    expectShown ({ 20 }, oldName);

    // The whole name came back in that one step: nothing more to take back.
    undo();
    EXPECT_TRUE (sameImage (current(), *before));

    redo();
    EXPECT_TRUE (sameImage (current(), *renamed));
    expectShown ({ 20 }, "Sixteen letters!");

    // The name field losing the focus again, unchanged, is no step.
    rename ("Sixteen letters!");
    undo();
    EXPECT_TRUE (sameImage (current(), *before));
}

TEST_F (Undo, UndoAndRedoShowTheMultiAndPageOfTheStep)
{
    const View zone2Page3 { 20, View::zones, 2, 3 };

    struct Case { View made; View elsewhere; };

    // Each case moves to a different multi, or stays in the same multi on another tab or on
    // another zone and page, so undo and redo must restore every part of the View.
    const Case cases[] =
    {
        { zone2Page3,                    { 5, View::global } },
        { { 11, View::buttons },         { 30, View::zones, 1, 4 } },
        { { 40, View::global },          { 40, View::zones, 3, 2 } },
        { { 9, View::zones, 0, 1 },      { 9, View::zones, 3, 4 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.made));
        // Each case starts a fresh main component, so no history carries over between cases.
        start();
        const auto oldName = nameOf (c.made.multi);

        goTo (c.made);
        rename ("Renamed");
        // The view is moved away before the undo so the undo has to bring the view back. The move
        // is repeated before the redo for the same reason.
        goTo (c.elsewhere);

        undo();
        expectShown (c.made, oldName);

        goTo (c.elsewhere);
        redo();
        expectShown (c.made, "Renamed");
    }
}

TEST_F (Undo, UndoTakesBackTheLatestStepFirst)
{
    start();
    goTo ({ 12, View::buttons });
    rename ("First");
    goTo ({ 14, View::zones, 1, 2 });
    rename ("Second");

    undo();
    // Only multi 14 goes back to its built-in name. The earlier rename of multi 12 stays.
    EXPECT_EQ (nameOf (14), multiNameOf (builtInImage()->bank.multis[14]));
    EXPECT_EQ (nameOf (12), "First");
    expectShown ({ 14, View::zones, 1, 2 }, nameOf (14));

    undo();
    // With both steps undone, the whole image equals the built-in one.
    EXPECT_TRUE (sameImage (current(), *builtInImage()));
    expectShown ({ 12, View::buttons }, nameOf (12));
}

TEST_F (Undo, NotInPlayModeButAgainInEditMode)
{
    startConnected();
    choose (edit(), 20);
    const auto oldName = nameOf (20);
    rename ("Renamed");

    // The count of closing ends is taken first, so the wait below sees the end of this mode change
    // and not an earlier one.
    int before = closing.endsSeen();
    // True answers the question about sending the edited settings before Play Mode.
    dialogs->answer (true);   // the settings sent first
    main->ModeChange (true);
    ASSERT_TRUE (waitForClosingAllowedAgain (before));
    ASSERT_TRUE (playModeShown (*main));
    const auto inPlayMode = std::make_unique<SettingsImage> (current());

    undo();
    // In Play Mode undo changes nothing, and the Edit menu shows both items disabled.
    EXPECT_TRUE (sameImage (current(), *inPlayMode));
    EXPECT_EQ (editMenuItems(), "[Undo]|[Redo]");

    before = closing.endsSeen();
    main->ModeChange (false);
    ASSERT_TRUE (waitForClosingAllowedAgain (before));
    ASSERT_FALSE (playModeShown (*main));

    // Back in Edit Mode, the rename is still in the history and the undo item names it.
    EXPECT_EQ (editMenuItems(), "Undo Multi Name|[Redo]");
    undo();
    EXPECT_EQ (nameOf (20), oldName);
    expectShown ({ 20 }, oldName);
}

TEST_F (Undo, TheEditCountFollowsUndoAndRedo)
{
    start();
    choose (edit(), 20);
    rename ("Renamed");

    undo();
    // Undone, the image equals the built-in one, so Exit asks nothing and quits at once.
    EXPECT_FALSE (editedSinceAFreshStart (*main));
    EXPECT_FALSE (exitAsks (false));
    EXPECT_EQ (quitCalls, 1);

    redo();
    EXPECT_TRUE (editedSinceAFreshStart (*main));
    // Redone, the image is edited again, so Exit asks. The scripted Cancel still counts a quit.
    EXPECT_TRUE (exitAsks (true));
    EXPECT_EQ (quitCalls, 2);

    // Saved, the renamed image is the clean one: undone, it is an edit again.
    dialogs->pick (files.file ("saved.qz6"));
    chooseFromMenu (*main, *dialogs, "File", 2);   // "SaveAs"
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (files.file ("saved.qz6").existsAsFile());

    // After Save As, the renamed image is the clean one, so undoing it makes an edit that Exit
    // asks about.
    undo();
    EXPECT_TRUE (exitAsks (true));
    EXPECT_EQ (quitCalls, 3);

    redo();
    // Redone to the saved image, there are no edits to ask about.
    EXPECT_FALSE (exitAsks (false));
    EXPECT_EQ (quitCalls, 4);
}

TEST_F (Undo, ALoadStartsANewHistory)
{
    // The file differs from the built-in image in multi 20's name and in one zone byte, so a load
    // is visible.
    auto loaded = builtInImage();
    storeMultiName (loaded->bank.multis[20], "From The File");
    loaded->bank.multis[20].zones[0].bytes[18] = 99;
    const auto file = files.file ("loaded.qz6");
    ASSERT_TRUE (saveSettingsFile (*std::make_unique<SettingsImage> (*loaded), file.getFullPathName()));

    auto factory = builtInImage();
    storeMultiName (factory->bank.multis[0], "Factory One");
    const auto factoryFile = files.file ("factory.QZF");
    ASSERT_TRUE (saveFactoryFile (*std::make_unique<SettingsImage> (*factory), factoryFile.getFullPathName()));

    // Load is File item 0. Load Factory Multis is File item 3, and that case runs in develop mode.
    struct Case { const char* what; bool developMode; juce::File file; int item; };

    const Case cases[] =
    {
        { "Load",                false, file,        0 },
        { "Load Factory Multis", true,  factoryFile, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (c.developMode);
        choose (edit(), 20);
        rename ("Renamed");

        // The edits let go for the load.
        dialogs->pick (c.file).press ("Discard");
        chooseFromMenu (*main, *dialogs, "File", c.item);
        ASSERT_TRUE (deliverPostedMessages());
        const auto afterLoad = std::make_unique<SettingsImage> (current());
        ASSERT_NE (nameOf (20), "Renamed");

        // If the load had not started a new history, the undo would bring back the rename. Undo
        // followed by redo must leave the loaded image.
        undo();
        redo();
        EXPECT_TRUE (sameImage (current(), *afterLoad));
    }
}

TEST_F (Undo, WhatTheKeyboardSendsStartsANewHistory)
{
    // item is the Device menu index. Every case renames multi 40, which each reception covers or,
    // for the global block, leaves aside.
    struct Case { const char* what; int item; int renamed; };

    // Received into the current multi, the whole bank, the global block.
    const Case cases[] =
    {
        { "Receive Current Multi",   3, 40 },
        { "Receive All Multis",      5, 40 },
        { "Receive Global Settings", 1, 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The fake keyboard is rebuilt for each case so no earlier transfer state leaks in.
        freshRig();
        startConnected();
        choose (edit(), c.renamed);
        rename ("Renamed");

        chooseFromDeviceMenu (c.item);
        ASSERT_TRUE (waitForTransferEnd());
        ASSERT_TRUE (deliverPostedMessages());
        // The progress box must report completion, so the history is reset by a full reception.
        EXPECT_TRUE (boxes->shown.joinIntoString ("|").contains ("completed")) << boxes->shown.joinIntoString ("|");
        const auto received = std::make_unique<SettingsImage> (current());

        undo();
        redo();
        EXPECT_TRUE (sameImage (current(), *received));
    }
}

TEST_F (Undo, AReceptionThatStopsEarlyStartsANewHistoryAsWell)
{
    startConnected();
    choose (edit(), 3);
    rename ("Renamed");

    // The keyboard answers no request after the first four multis.
    addFaultsFromNow ({ { Heard::request, 4, 1000, FaultKind::noAnswer } });
    chooseFromDeviceMenu (5);   // "Receive All Multis"
    ASSERT_TRUE (waitForTransferEnd());
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_FALSE (boxes->shown.joinIntoString ("|").contains ("completed")) << boxes->shown.joinIntoString ("|");
    // Multi 3 was received before the stop, so the rename there is already replaced by the
    // keyboard's bytes.
    ASSERT_EQ (bytesOf (current().bank.multis[3]), keyboardMulti (3));
    const auto received = std::make_unique<SettingsImage> (current());

    undo();
    // An undo does not bring back the rename, even though the reception was incomplete.
    EXPECT_TRUE (sameImage (current(), *received));
}

TEST_F (Undo, TheRecoveryOfADamagedWorkingCopyStartsANewHistory)
{
    auto saved = builtInImage();
    storeMultiName (saved->bank.multis[0], "Kept One");
    ASSERT_TRUE (DataFolder::ensureExists());
    ASSERT_TRUE (saveSettingsFile (*std::make_unique<SettingsImage> (*saved), workingCopy().getFullPathName()));

    // Cut short: the global block and the first multis are still whole.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (workingCopy().loadFileAsData (bytes));
    // 600000 bytes keeps the global block and the first multis whole while the rest of the file is
    // lost.
    bytes.setSize (600000);
    ASSERT_TRUE (workingCopy().replaceWithData (bytes.getData(), bytes.getSize()));

    // The Recover answer is scripted before the component exists, because the question comes up
    // from its start.
    start (false, [this] (ShellPlatform&) { dialogs->press ("Recover"); });

    // Renamed before the question is asked.
    edit().outlets.setMultiName ("Renamed");
    ASSERT_EQ (nameOf (0), "Renamed");

    // Delivering the posted messages asks the question. Recover replaces the rename with the kept
    // name from the working copy.
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (dialogs->exhausted());
    ASSERT_EQ (nameOf (0), "Kept One");
    const auto recovered = std::make_unique<SettingsImage> (current());

    undo();
    redo();
    EXPECT_TRUE (sameImage (current(), *recovered));
}
