#pragma once

#include "store/ImageWriter.h"
#include "store/SettingsImage.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Where an edit was made: the multi and the page shown, so that taking the
// edit back can show it again. global: the Global Settings tab; else
// buttons: the Buttons tab; else zone (0 to 3) and page (1 to 4).
struct EditPlace
{
    int multi = 0;
    bool global = false;
    bool buttons = false;
    int zone = 0;
    int page = 1;

    bool operator== (const EditPlace& other) const noexcept;
};

// The user's edits of one settings image, as steps that can be taken back
// and made again. Each step holds the bytes it changed, before and after,
// and nothing else: undo and redo write only those. A write that changes
// nothing is no step. The history keeps the latest `limit` steps (and, while
// it is open, the one under way); a new step drops those undone. Bytes from
// elsewhere (a load, a reception) start a new history through clear().
// Message thread only.
class EditHistory : public ImageWriter
{
public:
    static constexpr size_t defaultLimit = 1000;

    explicit EditHistory (SettingsImage& image, size_t limit = defaultLimit);

    // at to at + count must lie within the image.
    void write (uint8_t* at, const uint8_t* bytes, size_t count, const juce::String& what, Step step) override;

    bool canUndo() const noexcept       { return done > 0; }
    bool canRedo() const noexcept       { return done < steps.size(); }

    // The names of the steps that undo and redo would take; empty when none.
    juce::String undoName() const;
    juce::String redoName() const;

    // Each writes its step's bytes back and returns where the step was made;
    // nothing when there is no step to take.
    std::optional<EditPlace> undo();
    std::optional<EditPlace> redo();

    // Forgets every step.
    void clear();

    // At most limit, and one more while the latest step is open.
    size_t stepCount() const noexcept   { return steps.size(); }

    // Where an edit is made now; asked when a step begins.
    std::function<EditPlace()> placeNow;

private:
    struct Change
    {
        size_t offset;
        std::vector<uint8_t> before, after;
        juce::String what;
        EditPlace place;
    };

    bool joinsOpenStep (size_t offset, size_t count) const noexcept;
    // Closing a step drops the oldest beyond the limit.
    void setStepOpen (bool open);
    void putBytes (size_t offset, const std::vector<uint8_t>& bytes) noexcept;

    uint8_t* const base;
    const size_t limit;

    std::deque<Change> steps;
    size_t done = 0;          // steps[0, done) are in the image
    bool stepOpen = false;    // the last step done takes further writes to its bytes
};
