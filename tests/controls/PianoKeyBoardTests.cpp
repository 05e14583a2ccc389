/*
 * Tests for PianoKeyBoard, an 88-key keyboard from A0 (note 21) to C8 (note 108), drawn 1142 by
 * 160 pixels. The tests check where the white and black keys lie and which key a mouse press hits.
 * Presses and releases are reported as key indices 0 to 87 through the outlets, while
 * getPressedKey gives the note. Highlights set with setDownKey and setUpKey swap a key's art.
 * Indices out of range, hovering and idling change nothing. The first frame drawn ahead inside a
 * window must match what a plain paint gives.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "controls/PianoKeyBoard.h"
#include "resources/EmbeddedResources.h"

#include <vector>

namespace
{
    // A release of key k is stored as -1 - k, so key 0's release (-1) is never mistaken for its
    // press (0).
    struct RecordingOwner
    {
        void keyDown (int key)  { events.push_back (key); }
        void keyUp (int key)    { events.push_back (-1 - key); }   // releases as -1 - key
        std::vector<int> events;
    };

    struct Keyboard
    {
        Keyboard()
        {
            // The outlets forward to owner through this, so the recorded events end up in
            // owner.events.
            keyboard.setBounds (0, 0, 1142, 160);
            keyboard.outlets.keyDown = [this] (int key) { owner.keyDown (key); };
            keyboard.outlets.keyUp = [this] (int key) { owner.keyUp (key); };
        }

        // Coordinates are in the keyboard's own pixels.
        void press (int x, int y)    { keyboard.mouseDown (SyntheticMouse::at (keyboard, { (float) x, (float) y })); }
        void release (int x, int y)  { keyboard.mouseUp (SyntheticMouse::at (keyboard, { (float) x, (float) y })); }

        juce::Image render()
        {
            // The keyboard is painted straight into an image of its own size, with no window.
            juce::Image image (juce::Image::ARGB, keyboard.getWidth(), keyboard.getHeight(), true);
            juce::Graphics g (image);
            keyboard.paint (g);
            return image;
        }

        // state is declared before keyboard, which is built with a reference to it; members are
        // built in declaration order.
        juce::MidiKeyboardState state;
        PianoKeyBoard keyboard { state, juce::MidiKeyboardComponent::horizontalKeyboard };
        RecordingOwner owner;
    };

    // Whether the white key drawn at x0 shows that art, drawn as the keyboard draws it.
    bool showsArt (const juce::Image& drawn, int x0, const juce::Image& art)
    {
        // The art is stretched to 21 by 160 over black, the width of a white key, whose left edges
        // are 22 apart.
        juce::Image reference (juce::Image::ARGB, 21, 160, true);
        {
            juce::Graphics g (reference);
            g.fillAll (juce::Colours::black);
            g.drawImage (art, juce::Rectangle<float> (0.0f, 0.0f, 21.0f, 160.0f));
        }

        // The lower left of the key: clear of the black keys and the neighbours.
        for (int y = 110; y < 155; ++y)
            for (int x = 2; x < 10; ++x)
                if (drawn.getPixelAt (x0 + x, y) != reference.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST (PianoKeyBoard, WhiteKeysAreTwentyTwoPixelsApart)
{
    Keyboard k;
    const auto& white = k.keyboard.getWhiteKeys();
    // White key i sits at 22i + 1, so the last, C8, is at 22 × 51 + 1 = 1123.
    ASSERT_EQ (white.size(), 52);

    for (int i = 0; i < white.size(); ++i)
        EXPECT_EQ (white[i].x, 22 * i + 1) << i;

    EXPECT_EQ (white.getFirst().note, 21);
    EXPECT_EQ (white.getLast().note, 108);
    EXPECT_EQ (white.getLast().x, 1123);
}

TEST (PianoKeyBoard, BlackKeysSitTwelvePixelsRightOfTheWhiteKeyBelow)
{
    Keyboard k;
    const auto& white = k.keyboard.getWhiteKeys();
    const auto& black = k.keyboard.getBlackKeys();
    ASSERT_EQ (black.size(), 36);

    for (const auto& key : black)
    {
        // The white key below a black key is the one a semitone lower, note - 1.
        auto below = std::find_if (white.begin(), white.end(), [&] (auto w) { return w.note == key.note - 1; });
        ASSERT_NE (below, white.end());
        EXPECT_EQ (key.x, below->x + 12) << key.note;
    }
}

struct HitCase
{
    const char* name;
    int x, y;
    // expectedKey is an index from A0 = 0.
    int expectedKey;   // -1: nothing
};

class PianoHit : public testing::TestWithParam<HitCase> {};

TEST_P (PianoHit, PressReportsTheKeyAndTheReleaseReportsItAgain)
{
    const auto& c = GetParam();
    Keyboard k;

    k.press (c.x, c.y);
    // getPressedKey gives the note, the index plus 21, and -1 when no key is pressed.
    EXPECT_EQ (k.keyboard.getPressedKey(), c.expectedKey < 0 ? -1 : c.expectedKey + 21);
    // The release goes to the key that was pressed, wherever the mouse is when it comes up.
    k.release (600, 150);   // wherever the mouse goes up
    EXPECT_EQ (k.keyboard.getPressedKey(), -1);

    if (c.expectedKey < 0)
        EXPECT_TRUE (k.owner.events.empty());
    else
        EXPECT_EQ (k.owner.events, (std::vector<int> { c.expectedKey, -1 - c.expectedKey }));
}

// A0 starts at x 1 and B0 at 23, so x 22 is the gap and still hits A0, while x 0 hits nothing. C1
// (index 3) is at 45 and its black key C#1 at 57. At y 50 both x 60 and x 75 hit C#1, but at y 113
// x 60 hits C1. C4 is white key 23, at 507, which is index 39.
INSTANTIATE_TEST_SUITE_P (Cases, PianoHit, testing::Values (
    HitCase { "A0LeftEdge",          1, 150,  0 },
    HitCase { "A0GapColumn",        22, 150,  0 },
    HitCase { "B0",                 23, 150,  2 },
    HitCase { "C8",               1130, 150, 87 },
    HitCase { "LeftOfTheKeys",       0, 150, -1 },
    HitCase { "CSharp1",            60,  50,  4 },
    HitCase { "WhiteUnderCSharp1",  60, 130,  3 },
    HitCase { "CSharp1HitEdge",     75,  50,  4 },   // right of the drawn key, inside its hit area
    HitCase { "BelowBlackHitArea",  60, 113,  3 },
    HitCase { "ASharp0",            14,  50,  1 },
    HitCase { "C4",              23 * 22 + 5, 150, 39 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (PianoKeyBoard, WithoutAnOwnerPressesOnlyChangeTheDrawing)
{
    Keyboard k;
    // With empty outlets, the press still sets the pressed key, and nothing is reported.
    k.keyboard.outlets = {};
    k.press (1, 150);
    EXPECT_EQ (k.keyboard.getPressedKey(), 21);
    k.release (1, 150);
    EXPECT_TRUE (k.owner.events.empty());
}

TEST (PianoKeyBoard, HighlightsDrawKeysPressed)
{
    Keyboard k;
    const auto pushed = juce::ImageCache::getFromMemory (BinaryData::white_push_1_png, BinaryData::white_push_1_pngSize);
    const auto normal = juce::ImageCache::getFromMemory (BinaryData::white_1_png, BinaryData::white_1_pngSize);
    // C4 is white key 23 and index 39.
    const int c4x = k.keyboard.getWhiteKeys()[23].x;

    EXPECT_TRUE (showsArt (k.render(), c4x, normal));

    k.keyboard.setDownKey (39);
    EXPECT_TRUE (k.keyboard.isHighlighted (39));
    EXPECT_TRUE (showsArt (k.render(), c4x, pushed));
    EXPECT_FALSE (showsArt (k.render(), c4x, normal));

    k.keyboard.setUpKey (39);
    EXPECT_TRUE (showsArt (k.render(), c4x, normal));

    k.keyboard.setDownKey (39);
    k.keyboard.setDownKey (0);
    // clearHighlights removes every highlight at once, here 39 and 0.
    k.keyboard.clearHighlights();
    EXPECT_FALSE (k.keyboard.isHighlighted (39));
    EXPECT_FALSE (k.keyboard.isHighlighted (0));
}

TEST (PianoKeyBoard, KeyIndicesOutsideTheKeyboardChangeNothing)
{
    Keyboard k;
    const auto before = k.render();

    for (int key : { -1, 88, 100, 1000 })
    {
        // Indices outside 0 to 87 set no highlight, and the row at y 150 draws the same.
        k.keyboard.setDownKey (key);
        EXPECT_FALSE (k.keyboard.isHighlighted (key));
    }

    const auto after = k.render();

    for (int x = 0; x < 1142; x += 7)
        ASSERT_EQ (before.getPixelAt (x, 150), after.getPixelAt (x, 150));
}

TEST (PianoKeyBoard, HoverChangesNothing)
{
    Keyboard k;
    const auto before = k.render();
    // Moving the mouse over a key leaves the row at y 100 as drawn before.
    k.keyboard.mouseMove (SyntheticMouse::at (k.keyboard, { 100.0f, 100.0f }));
    const auto after = k.render();

    for (int x = 0; x < 1142; x += 7)
        ASSERT_EQ (before.getPixelAt (x, 100), after.getPixelAt (x, 100));
}

// The framework's keyboard looks at its state 20 times a second; this one
// repaints when its flags change and keeps no timer running while idle.
TEST (PianoKeyBoard, RunsNoTimerWhileIdle)
{
    Keyboard k;
    EXPECT_FALSE (((juce::Timer*) &k.keyboard)->isTimerRunning());
}

// The first frame, drawn ahead for the keyboard's place in its window, has
// the pixels the keyboard draws there when it paints; a later one is drawn.
TEST (PianoKeyBoard, FirstFrameDrawnAheadShowsThePixelsItWouldPaint)
{
    // The keyboard is painted as a parent would paint it at origin: offset, and clipped to its
    // bounds.
    const auto paintAt = [] (PianoKeyBoard& keyboard, juce::Point<int> origin)
    {
        juce::Image image (juce::Image::ARGB, origin.x + keyboard.getWidth(), origin.y + keyboard.getHeight(), true);
        juce::Graphics g (image);
        g.setOrigin (origin);
        g.reduceClipRegion (keyboard.getLocalBounds());
        keyboard.paint (g);
        return image;
    };

    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        // Every pixel's ARGB is compared.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;
        return true;
    };

    // The odd offsets check that the frame drawn ahead matches wherever the keyboard sits in its
    // window.
    for (const auto origin : { juce::Point<int> (0, 0), juce::Point<int> (69, 501), juce::Point<int> (37, 413), juce::Point<int> (3, 1) })
    {
        Keyboard alone;
        const auto painted = paintAt (alone.keyboard, origin);

        Keyboard inWindow;
        juce::TopLevelWindow window ("keyboard", false);
        juce::Component holder;
        holder.setBounds (origin.x, origin.y, 1142, 160);
        window.setSize (origin.x + 1142, origin.y + 160);
        holder.addAndMakeVisible (inWindow.keyboard);
        window.addAndMakeVisible (holder);

        EXPECT_TRUE (same (paintAt (inWindow.keyboard, origin), painted)) << origin.x << ", " << origin.y;
        // The second paint must match as well.
        EXPECT_TRUE (same (paintAt (inWindow.keyboard, origin), painted)) << "again at " << origin.x << ", " << origin.y;

        // After a highlight, the next frame must be drawn fresh and differ.
        inWindow.keyboard.setDownKey (40);
        EXPECT_FALSE (same (paintAt (inWindow.keyboard, origin), painted));
        // Children are detached before the locals go out of scope, so no component is destroyed
        // while it is still linked to another.
        window.removeChildComponent (&holder);
        holder.removeChildComponent (&inWindow.keyboard);
    }
}
