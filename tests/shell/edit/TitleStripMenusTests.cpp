// The title strip's four menus as the main component shows them: their
// buttons side by side, each menu with the shortcut texts beside its items.
#include "ShellTesting.h"

namespace
{
    class TitleStripMenus : public ShellFixture
    {
    protected:
        CustomImageButton& button (const juce::String& id)
        {
            auto* found = dynamic_cast<CustomImageButton*> (main->findChildWithID (id));

            if (found == nullptr)
                throw std::logic_error ("no menu button " + id.toStdString());

            return *found;
        }

        // What the menu of a button showed, as the scripted dialogs record it.
        ScriptedDialogs::Asked openMenu (const juce::String& id)
        {
            auto& pressed = button (id);
            dialogs->asked.clear();
            dialogs->choose (-1);
            pressed.mouseDown (SyntheticMouse::at (pressed, { 5.0f, 5.0f }));
            pressed.mouseUp (SyntheticMouse::at (pressed, { 5.0f, 5.0f }));
            EXPECT_TRUE (pumpMessagesUntil ([&] { return ! dialogs->asked.empty(); }));
            return dialogs->asked.empty() ? ScriptedDialogs::Asked {} : dialogs->asked.back();
        }
    };
}

TEST_F (TitleStripMenus, FileEditDeviceAndHelpLieSideBySideAndLookAlike)
{
    start();
    main->setVisible (true);

    const char* const ids[] = { "file", "edit", "device", "help" };
    const char* const texts[] = { "File", "Edit", "Device", "Help" };
    auto& file = button ("file");

    for (int n = 0; n < 4; ++n)
    {
        SCOPED_TRACE (ids[n]);
        auto& b = button (ids[n]);
        EXPECT_EQ (b.getText(), texts[n]);
        EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (120 + 70 * n, 14, 70, 30));

        // Nothing else lies over the button.
        EXPECT_EQ (main->getComponentAt (b.getBounds().getCentre()), &b);
        EXPECT_EQ (main->getComponentAt (b.getBounds().getTopLeft()), &b);
        EXPECT_EQ (main->getComponentAt (b.getBounds().getBottomRight() - juce::Point<int> (1, 1)), &b);

        // The same look as the File button: a white text of height 13, dimmed until hovered.
        EXPECT_EQ (b.getTextColour(), file.getTextColour());
        EXPECT_EQ (b.getTextColour(), juce::Colours::white);
        EXPECT_EQ (b.fontHeight, 13.0f);
        EXPECT_EQ (b.dimText, file.dimText);
        EXPECT_EQ (b.getId(), 0);

        // Added one after the other, on top of the drag area.
        if (n > 0)
        {
            EXPECT_EQ (main->getIndexOfChildComponent (&b), main->getIndexOfChildComponent (&button (ids[n - 1])) + 1);
        }
    }

    // The mode buttons are still where they were, clear of the menus.
    EXPECT_GE (button ("play mode").getX(), button ("help").getRight());
}

TEST_F (TitleStripMenus, FileAndHelpMenusShowTheirShortcuts)
{
    start();
    main->setVisible (true);

    const auto fileMenu = openMenu ("file");
    EXPECT_EQ (fileMenu.detail, "Load|Save|SaveAs|Exit");
    EXPECT_EQ (fileMenu.shortcuts, "Ctrl+O|Ctrl+S|Ctrl+Shift+S|Ctrl+Q");

    const auto helpMenu = openMenu ("help");
    EXPECT_EQ (helpMenu.detail, "View help|About");
    EXPECT_EQ (helpMenu.shortcuts, "F1|");
}

TEST_F (TitleStripMenus, TheFactoryMultiCommandsOfDevelopModeHaveNoShortcut)
{
    start (true);
    main->setVisible (true);

    const auto fileMenu = openMenu ("file");
    EXPECT_EQ (fileMenu.detail, "Load|Save|SaveAs|Load Factory Multis|Save Factory Multis|Exit");
    EXPECT_EQ (fileMenu.shortcuts, "Ctrl+O|Ctrl+S|Ctrl+Shift+S|||Ctrl+Q");
}

TEST_F (TitleStripMenus, TheEditMenuOffersNothingBeforeAnEdit)
{
    start();
    main->setVisible (true);

    const auto editMenu = openMenu ("edit");
    EXPECT_EQ (editMenu.title, "Edit");
    EXPECT_EQ (editMenu.detail, "[Undo]|[Redo]");
    EXPECT_EQ (editMenu.shortcuts, "Ctrl+Z|Ctrl+Shift+Z");
}

TEST_F (TitleStripMenus, APressOnAMenuTakesTheOthersHover)
{
    start();
    main->setVisible (true);

    auto& file = button ("file");
    file.mouseEnter (SyntheticMouse::at (file, { 5.0f, 5.0f }));
    ASSERT_TRUE (file.isHovered());

    openMenu ("edit");
    EXPECT_FALSE (file.isHovered());
}
