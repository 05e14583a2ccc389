// The number fields of the editor as the program shows them: the window comes
// from the application's own start-up, which alone sets the look and the
// typeface, and the fields' text is read from the window's pixels.
#include "EditorWindowShell.h"

#include "controls/CustomComboBoxItemList.h"

// Xlib's name for a key event, not the framework's class.
#undef KeyPress

namespace
{
    // A pixel of the field's text: at least half-way from a dark background
    // to the text's amber. The caret (blue) and grey frames are not.
    bool isInk (juce::Colour pixel, juce::Colour text)
    {
        const int red = pixel.getRed(), blue = pixel.getBlue();
        return red * 2 >= text.getRed() && (red - blue) * 2 >= text.getRed() - text.getBlue();
    }

    // The bounds of the text's pixels, in the field's coordinates; empty when it shows none.
    juce::Rectangle<int> inkOf (const juce::Image& picture, juce::Colour text)
    {
        juce::Rectangle<int> ink;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (isInk (picture.getPixelAt (x, y), text))
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink;
    }

    juce::String describe (juce::Rectangle<int> r)
    {
        return r.isEmpty() ? juce::String ("no ink") : r.toString();
    }

    class ValueBoxes : public EditorWindowShell
    {
    protected:
        ValueBoxes()        { throughApplication = true; }

        // The number field under a point of the main component.
        NumTextEditor* fieldAt (juce::Point<int> at) const
        {
            auto* hit = shown->getComponentAt (at);
            auto* field = dynamic_cast<NumTextEditor*> (hit);
            return field != nullptr ? field : (hit != nullptr ? hit->findParentComponentOfClass<NumTextEditor>() : nullptr);
        }

        // What the window shows of the field, as the window paints itself.
        juce::Image pictureOf (NumTextEditor& field) const
        {
            return window->createComponentSnapshot (window->getLocalArea (&field, field.getLocalBounds()), true);
        }

        // The field's text lies whole inside the field and is centred both
        // ways within a few pixels. A text cut at the field's one-pixel frame
        // reaches the row or column inside it.
        void expectCentredText (NumTextEditor& field, const juce::String& what) const
        {
            const auto picture = pictureOf (field);
            const auto ink = inkOf (picture, field.findColour (juce::TextEditor::textColourId));
            const auto box = field.getLocalBounds();
            const auto where = what + " \"" + field.getText() + "\" in " + box.toString() + ": " + describe (ink);

            ASSERT_FALSE (ink.isEmpty()) << where;
            EXPECT_TRUE (box.reduced (2).contains (ink)) << where;
            EXPECT_NEAR (ink.toFloat().getCentreX(), box.toFloat().getCentreX(), 3.0f) << where;
            EXPECT_NEAR (ink.toFloat().getCentreY(), box.toFloat().getCentreY(), 3.0f) << where;
        }

        // The field's edge, two pixels wide, where a frame would be drawn.
        static std::vector<juce::Colour> edgeOf (const juce::Image& picture)
        {
            std::vector<juce::Colour> edge;

            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    if (x < 2 || y < 2 || x >= picture.getWidth() - 2 || y >= picture.getHeight() - 2)
                        edge.push_back (picture.getPixelAt (x, y));

            return edge;
        }
    };
}

TEST_F (ValueBoxes, SurfaceBoxesShowTheirNumberCentredFromTheStart)
{
    const struct { const char* what; juce::Point<int> at; } surfaceBoxes[] = {
        { "knob 1's box",  { 187, 487 } },
        { "knob 9's box",  { 627, 487 } },
        { "fader 1's box", { 707, 487 } },
        { "fader 9's box", { 979, 487 } },
    };

    for (const auto& box : surfaceBoxes)
    {
        auto* field = fieldAt (box.at);
        ASSERT_NE (field, nullptr) << box.what;
        EXPECT_EQ (field->getText(), "0") << box.what;
        expectCentredText (*field, box.what);
    }
}

TEST_F (ValueBoxes, ZonePageOneFieldsShowTheirNumberCentred)
{
    click ({ 102, 312 });
    ASSERT_TRUE (ShellTesting::editPanelOf (*shown).getZonesPage().isShowing());

    const struct { const char* what; juce::Point<int> at; } fields[] = {
        { "velocity Min",    { 700, 195 } },
        { "velocity Max",    { 840, 195 } },
        { "pitch bend Up",   { 700, 255 } },
        { "pitch bend Down", { 700, 315 } },
    };

    for (const auto& f : fields)
    {
        auto* field = fieldAt (f.at);
        ASSERT_NE (field, nullptr) << f.what;
        ASSERT_TRUE (field->isShowing()) << f.what;
        expectCentredText (*field, f.what);
    }
}

TEST_F (ValueBoxes, ButtonsPageHeaderIsCentred)
{
    click ({ 102, 282 });
    auto& header = ShellTesting::editPanelOf (*shown).getButtonsPage().getFunctionHeader();
    ASSERT_TRUE (header.isShowing());
    EXPECT_EQ (header.getText(), "Function");
    expectCentredText (header, "the Function header");
}

TEST_F (ValueBoxes, NameFieldShowsTheNameCentredWhileTyping)
{
    auto& panel = ShellTesting::editPanelOf (*shown);
    chooseRow (panel.getMultiSelector(), 9);
    auto& name = panel.getNameField();
    ASSERT_TRUE (name.isShowing());
    expectCentredText (name, "the name field");
    const auto unfocusedEdge = edgeOf (pictureOf (name));

    // A press in the field and two keys, as the window system hands them over.
    click (centreOf (name));
    ASSERT_TRUE (name.hasKeyboardFocus (false));
    const auto typed = name.getText();

    for (const auto key : { 'a', 'b' })
        window->getPeer()->handleKeyPress (juce::KeyPress (key, {}, (juce::juce_wchar) key));

    ASSERT_NE (name.getText(), typed);
    ASSERT_EQ (name.getText().length(), typed.length() + 2);
    ASSERT_TRUE (name.hasKeyboardFocus (false));
    expectCentredText (name, "the name field while typing");

    // No frame shows around the field while it has the focus.
    EXPECT_TRUE (edgeOf (pictureOf (name)) == unfocusedEdge);
}
