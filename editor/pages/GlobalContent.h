#pragma once

#include "controls/CustomComboBox.h"
#include "pages/MyComponent.h"
#include "pages/PageBindings.h"
#include "store/SettingsImage.h"

#include <array>
#include <cstddef>
#include <memory>

// The Global Settings page: the four settings of the global block that
// apply to the whole keyboard, each a box bound to one byte of the block.
// The rest of the block is neither shown nor changed. The boxes write
// through the page's writer. Message thread only.
class GlobalContent : public MyComponent
{
public:
    // The rows from the top, in the order of the boxes.
    enum Row
    {
        transposition,
        velocityMap,
        autoPowerOff,
        systemId,
        rowCount
    };

    // The byte of each row in the global block.
    static constexpr std::array<size_t, rowCount> byteOffsets { 17, 16, 20, 18 };

    GlobalContent();
    ~GlobalContent() override;

    // Shows another global block (nullptr: none).
    void setGlobalData (GlobalBlock* global);

    // What the boxes write through (nullptr: straight into the bytes).
    void setImageWriter (ImageWriter* writer);

    // Re-binds every box to the global block; nothing without one.
    void updateContent();

    void setEditable (bool shouldBeEditable);
    bool isEditable() const noexcept                  { return editable; }

    CustomComboBox& settingBox (Row row)              { return *settingBoxes[(size_t) row]; }

    void paint (juce::Graphics& g) override;

private:
    GlobalBlock* globalData = nullptr;
    bool editable = true;
    juce::Font pageFont { 13.0f };
    std::array<std::unique_ptr<CustomComboBox>, rowCount> settingBoxes;
    PageBindings bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalContent)
};
