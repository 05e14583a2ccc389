/*
 * Records each write into a settings image as an undoable step holding only the changed bytes, and
 * merges later writes to the same bytes while that step stays open. write, undo and redo open or
 * close the latest step through setStepOpen, the only place that trims the history to its limit.
 * done splits applied steps from undone ones, and undo and redo copy a step's saved bytes back
 * through putBytes.
 */
#include "store/EditHistory.h"

#include <algorithm>
#include <cstring>

bool EditPlace::operator== (const EditPlace& other) const noexcept
{
    return multi == other.multi && global == other.global && buttons == other.buttons
        && zone == other.zone && page == other.page;
}

EditHistory::EditHistory (SettingsImage& image, size_t maxSteps)
    : base (reinterpret_cast<uint8_t*> (&image)),
      limit (std::max<size_t> (1, maxSteps))
{
}

// Only the latest step, with nothing undone after it, can take a write, and only a write to
// exactly its offset and length.
bool EditHistory::joinsOpenStep (size_t offset, size_t count) const noexcept
{
    if (! stepOpen || done == 0 || done != steps.size())
        return false;

    const auto& last = steps[done - 1];
    return last.offset == offset && last.after.size() == count;
}

void EditHistory::write (uint8_t* at, const uint8_t* bytes, size_t count, const juce::String& what, Step step)
{
    const auto start = reinterpret_cast<uintptr_t> (base), where = reinterpret_cast<uintptr_t> (at);
    // count is checked first so that the subtraction cannot wrap below zero.
    const bool inside = where >= start && count <= sizeof (SettingsImage) && where - start <= sizeof (SettingsImage) - count;

    // Every bound control writes into the image; a write elsewhere is kept, not recorded.
    if (! inside)
    {
        jassertfalse;
        std::memmove (at, bytes, count);
        return;
    }

    const auto offset = (size_t) (where - start);
    const bool joins = joinsOpenStep (offset, count);
    const bool goesOn = step == Step::goesOn;

    if (std::memcmp (at, bytes, count) == 0)
    {
        // A write that changes nothing still closes the step unless it joins it and goes on.
        setStepOpen (joins && goesOn);
        return;
    }

    std::vector<uint8_t> before (at, at + count);
    std::memmove (at, bytes, count);

    if (joins)
    {
        auto& last = steps[done - 1];
        // before stays as the step first found the bytes; only after follows the latest write.
        last.after.assign (bytes, bytes + count);

        // Back to where it began: no step at all.
        if (last.after == last.before)
        {
            steps.pop_back();
            --done;
            stepOpen = false;
            return;
        }

        setStepOpen (goesOn);
        return;
    }

    // A step of its own: the one open before is closed.
    setStepOpen (false);
    // Undone steps are dropped: with done at 2 of 4 steps, the last two go before the new one is
    // added.
    steps.erase (steps.begin() + (std::ptrdiff_t) done, steps.end());
    steps.push_back ({ offset, std::move (before), { bytes, bytes + count }, what, placeNow != nullptr ? placeNow() : EditPlace {} });
    done = steps.size();
    setStepOpen (goesOn);
}

// The bound applies once a step is closed: an open step that comes back to
// where it began is no step, and drops none before it.
void EditHistory::setStepOpen (bool open)
{
    stepOpen = open;

    if (open)
        return;

    // Dropping from the front shifts every index by one, so done drops with it: with limit 2 and
    // three steps done, two remain and done is 2.
    while (steps.size() > limit)
    {
        steps.pop_front();

        if (done > 0)
            --done;
    }
}

juce::String EditHistory::undoName() const
{
    return canUndo() ? steps[done - 1].what : juce::String();
}

juce::String EditHistory::redoName() const
{
    return canRedo() ? steps[done].what : juce::String();
}

void EditHistory::putBytes (size_t offset, const std::vector<uint8_t>& bytes) noexcept
{
    std::memmove (base + offset, bytes.data(), bytes.size());
}

std::optional<EditPlace> EditHistory::undo()
{
    setStepOpen (false);

    if (! canUndo())
        return std::nullopt;

    const auto& change = steps[--done];
    putBytes (change.offset, change.before);
    return change.place;
}

std::optional<EditPlace> EditHistory::redo()
{
    setStepOpen (false);

    if (! canRedo())
        return std::nullopt;

    const auto& change = steps[done++];
    putBytes (change.offset, change.after);
    return change.place;
}

void EditHistory::clear()
{
    steps.clear();
    done = 0;
    stepOpen = false;
}
