/*
 * Draws an 88-key keyboard from embedded images, with its own key layout and hit testing, and
 * reports mouse presses and releases through its outlets. The constructor computes every key's
 * drawn place once into whiteKeys and blackKeys; drawKeys draws from those lists and noteAt
 * repeats the same offsets for hit testing. Highlights are atomic flags that any thread may set,
 * and triggerAsyncUpdate merges their repaints into one on the message thread. Once the keyboard
 * first sits in a top-level window, an all-keys-up frame is drawn on a background thread. The
 * first paint uses it only if geometry, clip and scale still match and no key is down, and
 * otherwise draws live.
 */
#include "controls/PianoKeyBoard.h"

#include "resources/EmbeddedResources.h"

namespace
{
    constexpr int blackDrawOffset = 12;    // a black key's drawn x from the white key below it
    constexpr int blackHitOffset = 13;     // its hit area's x from the same key
    constexpr float blackHitShift = 4.0f;  // the framework's black key area, moved left
    constexpr float blackHitWiden = 3.0f;  // and made wider

    bool isWhite (int note) noexcept       { return ! juce::MidiMessage::isMidiNoteBlack (note); }

    // Rectangle containment with the right and bottom edges included.
    bool containsWithEdges (const juce::Rectangle<float>& r, juce::Point<int> p) noexcept
    {
        const auto x = (float) p.x, y = (float) p.y;
        return x >= r.getX() && x <= r.getRight() && y >= r.getY() && y <= r.getBottom();
    }

    // The framework's image cache keys images by their data, so images loaded more than once, such
    // as white_1, are shared.
    juce::Image embedded (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }
}

PianoKeyBoard::PianoKeyBoard (juce::MidiKeyboardState& keyboardState, Orientation keyboardOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyboardOrientation)
{
    // MIDI notes 21 to 108 inclusive, which is the 88 keys that keyCount and the highlight flags
    // assume.
    setAvailableRange (lowestNote, highestNote);
    setKeyWidth ((float) keyWidth);

    using namespace BinaryData;
    // Up and down images in pairs, up at the even index: 0–1 the lowest key, 2–3 the highest, 4–5
    // C and F, 6–7 E and B, 8–9 D, G and A, 10–11 black. whiteImageIndex and the literal indices
    // 10 and 11 depend on this order.
    keyImages.add (embedded (white_1_png, white_1_pngSize), embedded (white_push_1_png, white_push_1_pngSize),
                   embedded (white_4_png, white_4_pngSize), embedded (white_push_4_png, white_push_4_pngSize),
                   embedded (white_1_png, white_1_pngSize), embedded (white_push_1_png, white_push_1_pngSize),
                   embedded (white_3_png, white_3_pngSize), embedded (white_push_3_png, white_push_3_pngSize),
                   embedded (white_2_png, white_2_pngSize), embedded (white_push_2_png, white_push_2_pngSize),
                   embedded (black_1_png, black_1_pngSize), embedded (black_push_1_png, black_push_1_pngSize));

    // Each white key is moved right by its count among white keys plus keyGap. A0 moves 1 pixel
    // and B0 moves 2, so if the framework places B0 at x 21, it is drawn at 23.
    int whiteIndex = 0;

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (! isWhite (note))
            continue;

        const auto x = (int) (getRectangleForKey (note).getX() + (float) (whiteIndex + keyGap));
        whiteKeys.add ({ note, x });
        ++whiteIndex;
    }

    // A black key's lower neighbour, note - 1, is always white. Both lists ascend, so each search
    // resumes at the last white key matched; A#0 (22) finds A0 (21) and is drawn 12 pixels right
    // of it.
    int searchFrom = 0;

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (isWhite (note))
            continue;

        for (int i = searchFrom; i < whiteKeys.size(); ++i)
        {
            if (whiteKeys.getReference (i).note == note - 1)
            {
                blackKeys.add ({ note, whiteKeys.getReference (i).x + blackDrawOffset });
                searchFrom = i;
                break;
            }
        }
    }

    for (auto& flag : highlight)
        flag.store (false);

    // The framework's keyboard looks at its state 20 times a second to repaint
    // the notes it plays. This one draws from its own flags and repaints when
    // they change, so the look is stopped: an idle keyboard wakes nothing.
    // (The timer is a private base of the framework's class.)
    ((juce::Timer*) this)->stopTimer();
}

PianoKeyBoard::~PianoKeyBoard()
{
    // Drops a repaint still queued by setDownKey or setUpKey.
    cancelPendingUpdate();

    // The background drawing reads this object's key lists and images, so it must finish before
    // the members go.
    if (firstFrame.valid())
        firstFrame.wait();
}

void PianoKeyBoard::setDownKey (int key)
{
    // This is a key index from 0 to 87, not a MIDI note.
    if (key < 0 || key >= keyCount)
        return;

    // The atomic store makes this callable from any thread. Many calls before the message thread
    // runs produce one repaint.
    highlight[(size_t) key].store (true);
    triggerAsyncUpdate();
}

void PianoKeyBoard::setUpKey (int key)
{
    if (key < 0 || key >= keyCount)
        return;

    highlight[(size_t) key].store (false);
    triggerAsyncUpdate();
}

// Repaints at once, so this is meant for the message thread.
void PianoKeyBoard::clearHighlights()
{
    for (auto& flag : highlight)
        flag.store (false);

    repaint();
}

bool PianoKeyBoard::isHighlighted (int key) const noexcept
{
    // The range check comes first, so out-of-range keys read no flag.
    return key >= 0 && key < keyCount && highlight[(size_t) key].load();
}

void PianoKeyBoard::handleAsyncUpdate()
{
    repaint();
}

// White keys first, each at its drawn place; then the black keys, whose hit
// areas are a little larger than their images and replace the white key
// under them. The first black key, A#0, keeps the framework's own place.
int PianoKeyBoard::noteAt (juce::Point<int> position) const
{
    // The white result is kept while the black keys are tested, because a black key's area wins
    // over the white key under it. On a shared edge between white keys, the lower note wins, since
    // the loop stops at the first match.
    int found = -1;
    int whiteIndex = 0;

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (! isWhite (note))
            continue;

        // This is the same shift the constructor gives this white key's drawn place.
        const auto area = getRectangleForKey (note).translated ((float) (whiteIndex + keyGap), 0.0f);
        ++whiteIndex;

        if (containsWithEdges (area, position))
        {
            found = note;
            break;
        }
    }

    int searchAfter = 0;

    for (int note = lowestNote; note <= highestNote; ++note)
    {
        if (isWhite (note))
            continue;

        auto area = getRectangleForKey (note);
        // Example: for C#1 above C1 drawn at X, the hit area starts at X + 13. That is one pixel
        // right of its image at X + 12, and the area is 3 pixels wider than the framework's.
        area = area.withX (area.getX() - blackHitShift).withWidth (area.getWidth() + blackHitWiden);

        for (int i = searchAfter + 1; i < whiteKeys.size(); ++i)
        {
            if (whiteKeys.getReference (i).note == note - 1)
            {
                area.setX ((float) (whiteKeys.getReference (i).x + blackHitOffset));
                searchAfter = i;
                break;
            }
        }

        if (containsWithEdges (area, position))
            return note;
    }

    return found;
}

void PianoKeyBoard::mouseDown (const juce::MouseEvent& e)
{
    // Holds a MIDI note, or -1 when the press hit no key.
    pressedKey = noteAt (e.getPosition());

    // The outlet receives a key index: a press on C4 (note 60) reports 39.
    if (pressedKey >= 0 && outlets.keyDown != nullptr)
        outlets.keyDown (pressedKey - lowestNote);

    repaint();
}

void PianoKeyBoard::mouseUp (const juce::MouseEvent& e)
{
    // Reports the key of the press even if the mouse was released over another key.
    if (pressedKey >= 0 && outlets.keyUp != nullptr)
        outlets.keyUp (pressedKey - lowestNote);

    pressedKey = -1;
    repaint();

    // Releases whatever note the framework's drag handling played on the state.
    juce::MidiKeyboardComponent::mouseUp (e);
}

bool PianoKeyBoard::isShownDown (int note) const noexcept
{
    // A key looks down while the mouse presses it or while its highlight flag is set.
    return note == pressedKey || isHighlighted (note - lowestNote);
}

int PianoKeyBoard::whiteImageIndex (int note, bool down) const noexcept
{
    // The lowest and highest keys are tested before the pitch class. C8 (108) gives 108 % 12 = 0
    // and would otherwise take the C/F pair. C4 (60) gives pair 4, or image 5 when down.
    int pair = 8;   // D, G and A

    if (note == lowestNote)
        pair = 0;
    else if (note == highestNote)
        pair = 2;
    else if (note % 12 == 0 || note % 12 == 5)
        pair = 4;
    else if (note % 12 == 4 || note % 12 == 11)
        pair = 6;

    return pair + (down ? 1 : 0);
}

void PianoKeyBoard::paint (juce::Graphics& g)
{
    if (firstFrame.valid())
    {
        // get waits for the background thread and leaves the future invalid, so only the first
        // paint can use the prepared frame.
        const auto prepared = firstFrame.get();

        if (canShow (prepared, g))
        {
            // The prepared image starts at the window's top left, so the keyboard's pixels sit at
            // its local bounds shifted by the origin.
            g.drawImageAt (prepared.image.getClippedImage (getLocalBounds() + prepared.origin), 0, 0);
            return;
        }
    }

    drawKeys (g, (float) getHeight(), [this] (int note) { return isShownDown (note); });
}

void PianoKeyBoard::drawKeys (juce::Graphics& g, float height, const std::function<bool (int note)>& isDown) const
{
    // Black shows through the one-pixel gaps that the per-key shift leaves between white keys.
    g.fillAll (juce::Colours::black);

    for (const auto& key : whiteKeys)
        g.drawImage (keyImages.getReference (whiteImageIndex (key.note, isDown (key.note))),
                     { (float) key.x, 0.0f, (float) keyWidth, height });

    // Both black images are drawn at the down image's size, whatever height is passed.
    const auto& blackImage = keyImages.getReference (11);

    for (const auto& key : blackKeys)
        g.drawImage (keyImages.getReference (isDown (key.note) ? 11 : 10),
                     { (float) key.x, 0.0f, (float) blackImage.getWidth(), (float) blackImage.getHeight() });
}

void PianoKeyBoard::parentHierarchyChanged()
{
    auto* top = getTopLevelComponent();

    // This is called on every change of parents. Preparation happens at most once, only inside a
    // top-level window, and only with a non-empty size.
    if (firstFramePrepared || dynamic_cast<juce::TopLevelWindow*> (top) == nullptr || getLocalBounds().isEmpty())
        return;

    // In its window at last: the first frame's keys are drawn meanwhile, at
    // the keyboard's place in the window, for the same pixels there.
    firstFramePrepared = true;
    const auto origin = top->getLocalPoint (this, juce::Point<int>());
    const auto size = getLocalBounds();

    // Nothing is drawn down, and the image uses window coordinates so that paint can cut out the
    // same pixels.
    firstFrame = std::async (std::launch::async, [this, origin, size]
    {
        juce::Image image (juce::Image::ARGB, origin.x + size.getWidth(), origin.y + size.getHeight(), false);
        juce::Graphics g (image);
        g.setOrigin (origin);
        g.reduceClipRegion (size);
        drawKeys (g, (float) size.getHeight(), [] (int) { return false; });
        return FirstFrame { origin, size, image };
    });
}

bool PianoKeyBoard::canShow (const FirstFrame& prepared, juce::Graphics& g) const
{
    // The prepared pixels line up only if the size, clip, place in the window and unscaled pixels
    // all match the moment of preparation.
    if (prepared.size != getLocalBounds() || g.getClipBounds() != getLocalBounds()
          || getTopLevelComponent()->getLocalPoint (this, juce::Point<int>()) != prepared.origin
          || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
        return false;

    // The frame was drawn with every key up, so any key shown down needs a live draw.
    for (int note = lowestNote; note <= highestNote; ++note)
        if (isShownDown (note))
            return false;

    return true;
}

void PianoKeyBoard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                   bool, bool, juce::Colour, juce::Colour)
{
    // The framework's own per-key drawing uses the same images, and its isDown is replaced by
    // isShownDown.
    g.drawImage (keyImages.getReference (whiteImageIndex (midiNoteNumber, isShownDown (midiNoteNumber))), area);
}

void PianoKeyBoard::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area,
                                   bool, bool, juce::Colour)
{
    g.drawImage (keyImages.getReference (isShownDown (midiNoteNumber) ? 11 : 10), area);
}
