#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/FieldLimits.h"
#include "controls/SettingWriter.h"

#include <cstdint>

// A number field of at most three digits bound to one byte of the settings
// image. Binding shows the byte; losing the focus (or the mouse leaving the
// field) limits a value the user typed and writes it back, through the
// field's writer: the writes of one typed value, from the mouse leaving to
// the focus lost, are one step. Up and Down step the number within the same limits. With decimalMode cleared the field shows the
// bound bytes as a name instead and never writes a number.
class NumTextEditor : public juce::TextEditor
{
public:
    NumTextEditor();

    // Binds the field to a byte (nullptr unbinds it and clears the text).
    void setValuePtr (uint8_t* byte);

    // Links a minimum/maximum pair: both fields get the maximum's byte as the
    // upper and the minimum's byte as the lower limit. Linking writes
    // nothing; a value typed into either field is kept between them. A null
    // pointer restores the field's own limit.
    void setLimitPtrs (uint8_t* upper, uint8_t* lower);

    void setBackgroundImage (const juce::Image& image);

    // What the field writes through (nullptr: straight into the byte) and
    // the name of its setting. Binding keeps them.
    void setWriter (ImageWriter* writer, const juce::String& what);
    const SettingWriter& getWriter() const noexcept  { return settingWriter; }

    uint8_t* getValuePtr() const noexcept        { return valuePtr; }

    // Whether a number written back would be stored now (bound, enabled,
    // editable, decimal), and a value limited as a write-back limits it.
    bool storesNumbers() const;
    uint8_t limited (int value) const noexcept   { return limits().apply (value); }

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;

    juce::Image backgroundImage;
    int pressIndex = 0;
    int dragIndex = -1;
    bool decimalMode = true;
    uint8_t* upperLimitPtr = &maxValue;
    uint8_t* lowerLimitPtr = &minValue;
    uint8_t maxValue = 127;
    uint8_t minValue = 0;
    bool hasImage = false;

private:
    FieldLimits limits() const noexcept;
    int typedValue() const;
    bool canWriteBack() const;
    void writeBack();
    int textIndexAtX (int x) const;

    uint8_t* valuePtr = nullptr;
    SettingWriter settingWriter;
    juce::String shownText;     // what binding or the last write showed

    // The framework's field makes its text pointer before this one shows the
    // normal pointer. Kept, the window system's pointer stays shared: the next
    // field finds it made instead of asking the window system again.
    const juce::MouseCursor frameworkPointer { getMouseCursor() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumTextEditor)
};
