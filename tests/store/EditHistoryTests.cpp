/*
 * Tests EditHistory, the undo record of writes into a SettingsImage. A write either closes its
 * step (Step::ends) or leaves it open (Step::goesOn), and an open step takes in the next write to
 * the same bytes. Writes that change nothing make no step, and a bound drops the oldest steps. The
 * fixture fills an image so neighbouring bytes differ, keeps an untouched copy as original and
 * builds a history on the live image. Tests write through history.write and compare whole images
 * with sameImage after undo and redo, which return the EditPlace that placeNow gave when the step
 * began.
 */
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "store/EditHistory.h"
#include "store/MultiName.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The history on an image whose every byte has a value of its own, compared
// as a whole after each undo and redo.
namespace
{
    using Step = ImageWriter::Step;
    using Bytes = std::vector<uint8_t>;

    // Offset of a zone's first byte: past the global block, past the earlier multi blocks, to the
    // multi's first zone, then past the earlier zones.
    constexpr size_t zoneAt (int multi, int zone)
    {
        return GlobalBlock::size + (size_t) multi * MultiBlock::size + MultiBlock::firstZone + (size_t) zone * ZoneBlock::size;
    }

    // Each byte i gets (i*31 + i/251) & 0xff, so neighbours differ and the 256-byte cycle of i*31
    // shifts every 251 bytes; e.g. i = 1 gives 31, i = 9 gives 279 & 0xff = 23, i = 251 gives 7782
    // & 0xff = 102.
    std::unique_ptr<SettingsImage> patternedImage()
    {
        auto image = std::make_unique<SettingsImage>();
        auto* bytes = reinterpret_cast<uint8_t*> (image.get());

        for (size_t i = 0; i < SettingsImage::fileSize; ++i)
            bytes[i] = static_cast<uint8_t> ((i * 31 + i / 251) & 0xff);

        return image;
    }

    // Bytes that differ from those at offset, each by its own amount.
    Bytes otherBytes (const SettingsImage& image, size_t offset, size_t count, int by = 1)
    {
        const auto* at = reinterpret_cast<const uint8_t*> (&image) + offset;
        Bytes bytes (at, at + count);

        // With by = 1 each byte moves by 1 to 7, never by a multiple of 256, so every byte written
        // differs from the one it replaces.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t> (bytes[i] + by + (int) (i % 7));

        return bytes;
    }

    class EditHistoryTest : public testing::Test
    {
    protected:
        // Members are made in order: image, then original copied before any write, then history
        // built on *image, which needs image declared first.
        std::unique_ptr<SettingsImage> image = patternedImage();
        std::unique_ptr<SettingsImage> original = std::make_unique<SettingsImage> (*image);
        EditHistory history { *image };

        // Address inside the live image, which write hands to the history as the place to change.
        uint8_t* at (size_t offset)  { return reinterpret_cast<uint8_t*> (image.get()) + offset; }

        void write (size_t offset, const Bytes& bytes, Step step = Step::ends, const juce::String& what = "Edit")
        {
            history.write (at (offset), bytes.data(), bytes.size(), what, step);
        }

        void writeByte (size_t offset, uint8_t value, Step step = Step::ends, const juce::String& what = "Edit")
        {
            write (offset, Bytes { value }, step, what);
        }

        // Every step taken back: the image as it began.
        void undoAll()
        {
            // undo returns an empty optional when nothing is left to take back, which ends the
            // loop.
            while (history.undo().has_value()) {}
        }

        void redoAll()
        {
            while (history.redo().has_value()) {}
        }
    };
}

TEST_F (EditHistoryTest, UndoAndRedoPutBackExactlyTheBytesOfAWrite)
{
    struct Case { const char* name; size_t offset; size_t count; };

    // The cases span both ends of the image, single bytes, a name, a button pair and a whole zone,
    // so a step of any length is checked.
    const Case cases[] =
    {
        { "a global byte",            17,                                1 },
        { "the first byte",           0,                                 1 },
        { "a zone byte",              zoneAt (20, 1) + 40,               1 },
        { "a multi name",             GlobalBlock::size + 9 * MultiBlock::size + MultiBlock::name, MultiBlock::nameLength },
        { "a button pair",            GlobalBlock::size + 3 * MultiBlock::size + MultiBlock::buttons + 4, 2 },
        { "a whole zone",             zoneAt (127, 3),                   ZoneBlock::size },
        { "the last byte",            SettingsImage::fileSize - 1,       1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from an empty history and the original image, so no step from an
        // earlier case can be undone here.
        history.clear();
        *image = *original;

        const auto written = otherBytes (*image, c.offset, c.count);
        write (c.offset, written);

        auto edited = std::make_unique<SettingsImage> (*original);
        // The expected image is built without the history: the original with only the written
        // bytes copied in.
        std::memcpy (reinterpret_cast<uint8_t*> (edited.get()) + c.offset, written.data(), c.count);
        EXPECT_TRUE (sameImage (*image, *edited));
        EXPECT_EQ (history.stepCount(), 1u);

        ASSERT_TRUE (history.undo().has_value());
        EXPECT_TRUE (sameImage (*image, *original));
        EXPECT_FALSE (history.canUndo());
        EXPECT_TRUE (history.canRedo());

        ASSERT_TRUE (history.redo().has_value());
        EXPECT_TRUE (sameImage (*image, *edited));
        EXPECT_TRUE (history.canUndo());
        EXPECT_FALSE (history.canRedo());
    }
}

TEST_F (EditHistoryTest, AWriteThatChangesNothingIsNoStep)
{
    const size_t offset = zoneAt (30, 2) + 20;
    // Sixteen bytes equal to those already there.
    const Bytes same (at (offset), at (offset) + 16);

    // A write equal to what is there makes no step, whether it ends or goes on.
    write (offset, same);
    writeByte (offset, *at (offset), Step::goesOn);
    EXPECT_EQ (history.stepCount(), 0u);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo().has_value());
    EXPECT_TRUE (sameImage (*image, *original));

    // Nor after a step: the step stays the last one, with its name.
    writeByte (5000, static_cast<uint8_t> (*at (5000) + 1), Step::ends, "Channel");
    // A write that changes nothing neither adds a step nor renames the last one, so undoName stays
    // "Channel".
    write (offset, same, Step::ends, "Nothing");
    EXPECT_EQ (history.stepCount(), 1u);
    EXPECT_EQ (history.undoName(), "Channel");
}

// Each case: writes (and undos) in order, the steps they leave, and the image
// after every step is taken back (the one it began with) and made again.
TEST_F (EditHistoryTest, AStepThatGoesOnTakesTheNextWriteToTheSameBytes)
{
    struct Act
    {
        enum Kind { write, undo } kind = write;
        size_t offset = 0;
        // Added to the original bytes, not the current ones, so 0 writes the original back.
        int value = 0;          // added to the original bytes
        size_t count = 1;
        Step step = Step::ends;
    };

    const size_t a = zoneAt (12, 0) + 30, b = zoneAt (12, 0) + 31, name = GlobalBlock::size + 12 * MultiBlock::size + MultiBlock::name;
    const Act undo { Act::undo };

    struct Case { const char* name; std::vector<Act> acts; size_t steps; };

    // An open step takes the next write only at the same offset and count; any other write closes
    // it, even one changing nothing. In "a write to other bytes that changes nothing closes it
    // too", a+1 opens a step, the unchanged write to b makes none but closes it, and a+2 opens a
    // second step: 2 in all. A step whose bytes return to the original vanishes, as "back where it
    // began" leaves 0.
    const Case cases[] =
    {
        { "a drag: goes on, goes on, ends",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 2, 1, Step::goesOn }, { Act::write, a, 3, 1, Step::ends } }, 1 },
        { "a field typed: several bytes, goes on twice",
          { { Act::write, name, 1, 16, Step::goesOn }, { Act::write, name, 2, 16, Step::goesOn } }, 1 },
        { "a step that ended takes no more",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 2, 1, Step::ends }, { Act::write, a, 3, 1, Step::goesOn } }, 2 },
        { "a write to other bytes closes it",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, b, 1, 1, Step::ends }, { Act::write, a, 2, 1, Step::goesOn } }, 3 },
        { "a write to other bytes that changes nothing closes it too",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, b, 0, 1, Step::goesOn }, { Act::write, a, 2, 1, Step::goesOn } }, 2 },
        { "a write to the same bytes that changes nothing keeps it open",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 2, 1, Step::ends } }, 1 },
        { "the same offset with another count is other bytes",
          { { Act::write, name, 1, 16, Step::goesOn }, { Act::write, name, 2, 1, Step::goesOn } }, 2 },
        { "an undo closes it",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, b, 1, 1, Step::goesOn }, undo, { Act::write, a, 2, 1, Step::goesOn } }, 2 },
        { "back where it began: no step",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 2, 1, Step::goesOn }, { Act::write, a, 0, 1, Step::goesOn } }, 0 },
        { "back where it began, then on: one step from the start",
          { { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 0, 1, Step::goesOn }, { Act::write, a, 5, 1, Step::ends } }, 1 },
        { "back where it began leaves the steps before it",
          { { Act::write, b, 1, 1, Step::ends }, { Act::write, a, 1, 1, Step::goesOn }, { Act::write, a, 0, 1, Step::ends } }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        history.clear();
        *image = *original;

        for (const auto& act : c.acts)
        {
            if (act.kind == Act::undo)
            {
                // Only the undo's effect on the open step matters here; the place it returns is
                // ignored.
                history.undo();
                continue;
            }

            const auto* from = reinterpret_cast<const uint8_t*> (original.get()) + act.offset;
            Bytes bytes (from, from + act.count);

            for (auto& byte : bytes)
                byte = static_cast<uint8_t> (byte + act.value);

            write (act.offset, bytes, act.step);
        }

        EXPECT_EQ (history.stepCount(), c.steps);
        EXPECT_FALSE (history.canRedo());

        // Undoing everything must give the original, and redoing everything the image the acts
        // left.
        const auto edited = std::make_unique<SettingsImage> (*image);
        undoAll();
        EXPECT_TRUE (sameImage (*image, *original));
        redoAll();
        EXPECT_TRUE (sameImage (*image, *edited));
    }
}

TEST_F (EditHistoryTest, AJoinedStepUndoesToWhereItBegan)
{
    const size_t offset = zoneAt (40, 3) + 25;
    const auto start = *at (offset);

    // Fifty goesOn writes to one byte and a closing write under another name make one step. It
    // keeps the first name and undoes to the byte from before the first write.
    for (int value = 1; value <= 50; ++value)
        writeByte (offset, static_cast<uint8_t> (start + value), Step::goesOn, "Transposition");

    writeByte (offset, static_cast<uint8_t> (start + 60), Step::ends, "Something else");

    ASSERT_EQ (history.stepCount(), 1u);
    EXPECT_EQ (history.undoName(), "Transposition");
    history.undo();
    EXPECT_EQ (*at (offset), start);
    history.redo();
    EXPECT_EQ (*at (offset), static_cast<uint8_t> (start + 60));
}

TEST_F (EditHistoryTest, ANewStepDropsTheStepsUndone)
{
    writeByte (100, 1, Step::ends, "First");
    writeByte (101, 2, Step::ends, "Second");
    writeByte (102, 3, Step::ends, "Third");
    history.undo();
    history.undo();
    ASSERT_TRUE (history.canRedo());

    // After two undos only First is applied, so undoing Fourth must lead here; writing Fourth
    // drops Second and Third from redo.
    const auto withFirst = std::make_unique<SettingsImage> (*image);
    writeByte (103, 4, Step::ends, "Fourth");

    EXPECT_EQ (history.stepCount(), 2u);
    EXPECT_FALSE (history.canRedo());
    EXPECT_FALSE (history.redo().has_value());
    EXPECT_EQ (history.undoName(), "Fourth");

    history.undo();
    EXPECT_TRUE (sameImage (*image, *withFirst));
    EXPECT_EQ (history.redoName(), "Fourth");
    history.undo();
    EXPECT_TRUE (sameImage (*image, *original));
    EXPECT_FALSE (history.canUndo());
}

TEST_F (EditHistoryTest, TheBoundDropsTheOldestSteps)
{
    struct Case { size_t limit; size_t writes; };

    // A small bound, a bound of one, and the default bound overrun by seven.
    for (const auto& c : { Case { 3, 5 }, Case { 1, 2 }, Case { EditHistory::defaultLimit, EditHistory::defaultLimit + 7 } })
    {
        SCOPED_TRACE (c.limit);
        *image = *original;
        EditHistory bounded (*image, c.limit);

        // One byte each, from the start of the multis on.
        const auto offsetOf = [] (size_t n) { return GlobalBlock::size + n * 3; };
        std::unique_ptr<SettingsImage> afterOldestDropped;

        // Offsets lie 3 bytes apart, so each write touches its own byte and stays a step of its
        // own.
        for (size_t n = 0; n < c.writes; ++n)
        {
            // The image is kept before write number writes - limit, right after the writes the
            // bound drops; with limit 3 and 5 writes it is kept before write 2, so undoing the
            // three kept steps leads to it and redoName is "Step 2".
            if (n == c.writes - c.limit)
                afterOldestDropped = std::make_unique<SettingsImage> (*image);

            const auto offset = offsetOf (n);
            const uint8_t value = static_cast<uint8_t> (*at (offset) + 1);
            bounded.write (at (offset), &value, 1, "Step " + juce::String ((int) n), Step::ends);
        }

        EXPECT_EQ (bounded.stepCount(), c.limit);

        size_t undone = 0;

        while (bounded.undo().has_value())
            ++undone;

        EXPECT_EQ (undone, c.limit);
        ASSERT_NE (afterOldestDropped, nullptr);
        EXPECT_TRUE (sameImage (*image, *afterOldestDropped));
        EXPECT_EQ (bounded.redoName(), "Step " + juce::String ((int) (c.writes - c.limit)));
    }

    // The default bound is 1000 steps, so the third case writes 1007.
    EXPECT_EQ (EditHistory::defaultLimit, 1000u);
}

// While the newest step is open it may still come back to where it began
// and be no step: only its closing drops the oldest.
TEST_F (EditHistoryTest, TheBoundDropsTheOldestOnlyWhenTheNewestStepCloses)
{
    // toStart: every step taken back gives the image as it began.
    struct Case { const char* name; std::function<void (EditHistory&)> close; size_t steps; size_t undos; bool toStart; };

    // Writes the original byte plus by, so by 0 puts the original back, and by 1 twice changes
    // nothing the second time.
    const auto step = [this] (EditHistory& bounded, size_t offset, int by, Step how)
    {
        const uint8_t value = static_cast<uint8_t> (reinterpret_cast<const uint8_t*> (original.get())[offset] + by);
        bounded.write (at (offset), &value, 1, "Step", how);
    };

    // The open step is at 3000.
    const Case cases[] =
    {
        { "back where it began",     [&] (EditHistory& h) { step (h, 3000, 0, Step::ends); },    3, 3, true },
        { "ended",                   [&] (EditHistory& h) { step (h, 3000, 2, Step::ends); },    3, 3, false },
        { "ended, changing nothing", [&] (EditHistory& h) { step (h, 3000, 1, Step::ends); },    3, 3, false },
        { "by a step of its own",    [&] (EditHistory& h) { step (h, 3001, 1, Step::ends); },    3, 3, false },
        { "by an undo",              [&] (EditHistory& h) { h.undo(); },                         3, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        *image = *original;
        // With bound 3, three closed steps plus the open one at 3000 count 4 until it closes.
        // Closing it by ending drops the step at 1000, so undoing all 3 leaves that byte changed.
        // Coming back to where it began removes the open step, and all 3 undo to the original.
        // Closing it by an undo keeps 3 steps counted, one already undone, so 2 remain to undo.
        EditHistory bounded (*image, 3);

        for (size_t n = 0; n < 3; ++n)
            step (bounded, 1000 + n, 1, Step::ends);

        step (bounded, 3000, 1, Step::goesOn);
        EXPECT_EQ (bounded.stepCount(), 4u);

        c.close (bounded);
        EXPECT_EQ (bounded.stepCount(), c.steps);

        size_t undone = 0;

        while (bounded.undo().has_value())
            ++undone;

        EXPECT_EQ (undone, c.undos);
        EXPECT_EQ (sameImage (*image, *original), c.toStart);
    }
}

TEST_F (EditHistoryTest, UndoAndRedoNeverTouchAByteOutsideTheirStep)
{
    struct Case { const char* name; size_t offset; size_t count; };

    const Case cases[] =
    {
        { "one byte",     zoneAt (50, 2) + 100,  1 },
        { "a name",       GlobalBlock::size + 50 * MultiBlock::size + MultiBlock::name, MultiBlock::nameLength },
        { "a whole zone", zoneAt (50, 1),        ZoneBlock::size },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        history.clear();
        *image = *original;

        // The step's bytes before and after the write, from which the images expected after undo
        // and redo are built.
        const auto before = Bytes (at (c.offset), at (c.offset) + c.count);
        const auto after = otherBytes (*image, c.offset, c.count);
        write (c.offset, after);

        // Bytes around the step change meanwhile, as a save's checksums or
        // bytes from elsewhere would.
        auto* bytes = reinterpret_cast<uint8_t*> (image.get());

        // Every 97th byte outside the step, and the byte on each side of it, is flipped after the
        // write, so an undo that restored more than its own bytes would turn them back and fail.
        for (size_t i = 0; i < SettingsImage::fileSize; i += 97)
            if (i < c.offset || i >= c.offset + c.count)
                bytes[i] = static_cast<uint8_t> (bytes[i] ^ 0x5a);

        if (c.offset > 0)
            bytes[c.offset - 1] ^= 0xff;

        bytes[c.offset + c.count] ^= 0xff;

        // expected keeps those outside changes; only the step's bytes are set to before for undo,
        // then to after for redo.
        auto expected = std::make_unique<SettingsImage> (*image);
        std::memcpy (reinterpret_cast<uint8_t*> (expected.get()) + c.offset, before.data(), c.count);
        history.undo();
        EXPECT_TRUE (sameImage (*image, *expected));

        std::memcpy (reinterpret_cast<uint8_t*> (expected.get()) + c.offset, after.data(), c.count);
        history.redo();
        EXPECT_TRUE (sameImage (*image, *expected));
    }
}

TEST_F (EditHistoryTest, ClearForgetsEveryStep)
{
    writeByte (200, 1, Step::ends, "First");
    writeByte (201, 1, Step::ends, "Second");
    history.undo();
    // Before clear there is one step to undo (First), one to redo (Second) and an open step at
    // byte 300.
    const size_t open = 300;
    writeByte (open, 9, Step::goesOn, "Open");

    history.clear();
    const auto cleared = std::make_unique<SettingsImage> (*image);

    EXPECT_EQ (history.stepCount(), 0u);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (history.undoName(), juce::String());
    EXPECT_EQ (history.redoName(), juce::String());
    EXPECT_FALSE (history.undo().has_value());
    EXPECT_FALSE (history.redo().has_value());
    // clear leaves the image as it is and forgets only the steps.
    EXPECT_TRUE (sameImage (*image, *cleared));

    // The step open before is closed: the next write to its bytes is a step of its own.
    writeByte (open, 10, Step::ends, "After");
    // clear closed the open step, so this write is a new step and its undo returns to the cleared
    // image, not to the byte from before the open write.
    EXPECT_EQ (history.stepCount(), 1u);
    history.undo();
    EXPECT_TRUE (sameImage (*image, *cleared));
}

TEST_F (EditHistoryTest, TheNamesAreThoseOfTheStepsUndoAndRedoWouldTake)
{
    EXPECT_EQ (history.undoName(), juce::String());
    EXPECT_EQ (history.redoName(), juce::String());

    writeByte (10, 1, Step::goesOn, "Transposition");
    // This write joins the open step at byte 10, so its name is dropped and the step stays
    // "Transposition".
    writeByte (10, 2, Step::ends, "Joined, not named");
    writeByte (11, 1, Step::ends, "Velocity Curve");

    struct Expected { const char* undo; const char* redo; };
    // after[n] holds undoName and redoName after n undos; the redo loop walks back from n = 1 to
    // 0.
    const Expected after[] = { { "Velocity Curve", "" }, { "Transposition", "Velocity Curve" }, { "", "Transposition" } };

    EXPECT_EQ (history.undoName(), after[0].undo);
    EXPECT_EQ (history.redoName(), after[0].redo);

    for (size_t n = 1; n < std::size (after); ++n)
    {
        history.undo();
        EXPECT_EQ (history.undoName(), after[n].undo) << n;
        EXPECT_EQ (history.redoName(), after[n].redo) << n;
    }

    for (size_t n = std::size (after) - 1; n-- > 0;)
    {
        history.redo();
        EXPECT_EQ (history.undoName(), after[n].undo) << n;
        EXPECT_EQ (history.redoName(), after[n].redo) << n;
    }
}

TEST_F (EditHistoryTest, TheStepKeepsThePlaceWhereItBegan)
{
    EditPlace now;
    int asked = 0;
    // Counting the calls shows when the history asks: once per step begun, not for a write joining
    // an open step nor for one that changes nothing.
    history.placeNow = [&] { ++asked; return now; };

    now = { 20, false, false, 2, 3 };
    writeByte (zoneAt (20, 2) + 30, 1, Step::goesOn);

    // The user moves on while the step is open: it keeps where it began.
    now = { 20, false, true, 2, 3 };
    writeByte (zoneAt (20, 2) + 30, 2, Step::ends);
    EXPECT_EQ (asked, 1);

    now = { 7, true, false, 0, 1 };
    writeByte (17, 3, Step::ends);
    EXPECT_EQ (asked, 2);

    // A write that changes nothing asks nothing.
    writeByte (17, 3, Step::ends);
    EXPECT_EQ (asked, 2);

    // Undo and redo each return the place stored when the step began, in the order the steps are
    // taken back and made again.
    EXPECT_EQ (history.undo(), (EditPlace { 7, true, false, 0, 1 }));
    EXPECT_EQ (history.undo(), (EditPlace { 20, false, false, 2, 3 }));
    EXPECT_EQ (history.redo(), (EditPlace { 20, false, false, 2, 3 }));
    EXPECT_EQ (history.redo(), (EditPlace { 7, true, false, 0, 1 }));
    EXPECT_EQ (asked, 2);
}

TEST_F (EditHistoryTest, WithoutAPlaceAStepHasTheFirstPage)
{
    writeByte (17, 1);
    // With no placeNow set, a step carries a default EditPlace.
    EXPECT_EQ (history.undo(), EditPlace {});
}

TEST_F (EditHistoryTest, AMultiNameIsOneStepOfItsSixteenBytes)
{
    auto& multi = image->bank.multis[33];
    // storeMultiName writes straight into the image, outside the history, and original is then
    // taken so it holds "Before".
    storeMultiName (multi, "Before");
    *original = *image;

    for (const auto* name : { "A", "Sixteen chars ok", "Longer than sixteen" })
    {
        SCOPED_TRACE (name);
        writeMultiName (&history, multi, name);
        EXPECT_EQ (history.undoName(), "Multi Name");
        // The name is cut to 16 characters: "Sixteen chars ok" has exactly 16 and stays whole, and
        // "Longer than sixteen" becomes "Longer than sixt".
        EXPECT_EQ (multiNameOf (multi), juce::String (name).substring (0, 16));

        const auto named = std::make_unique<SettingsImage> (*image);
        history.undo();
        EXPECT_TRUE (sameImage (*image, *original));
        EXPECT_FALSE (history.canUndo());
        history.redo();
        EXPECT_TRUE (sameImage (*image, *named));
        // The closing undo goes back to "Before" with nothing to undo, so each name starts from
        // the same state and one undo empties the history.
        history.undo();
    }

    // Without a writer, straight into the name.
    writeMultiName (nullptr, multi, "Straight");
    // With a null history the name is written directly and leaves no step.
    EXPECT_EQ (multiNameOf (multi), "Straight");
}
