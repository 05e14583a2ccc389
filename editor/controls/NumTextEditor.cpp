#include "controls/NumTextEditor.h"

#include "controls/Palette.h"
#include "store/MultiName.h"

namespace
{
    constexpr int maxDigits = 3;
    constexpr size_t maxNameBytes = 16;

    bool isUndo (const juce::KeyPress& key)
    {
        return key == juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0);
    }

    bool isUndoOrRedo (const juce::KeyPress& key)
    {
        return isUndo (key)
            || key == juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0)
            || key == juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
    }

    // A key with Ctrl or Alt, or a function key: no field types it, so it is
    // left to the window when the field has no use for it.
    bool isWindowShortcut (const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();
        const int code = key.getKeyCode();

        return modifiers.isCtrlDown() || modifiers.isAltDown()
            || (code >= juce::KeyPress::F1Key && code <= juce::KeyPress::F35Key);
    }
}

NumTextEditor::NumTextEditor()
    : juce::TextEditor (juce::String(), 0)
{
    setColour (juce::TextEditor::textColourId, Palette::amber);
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TextEditor::outlineColourId, Palette::invisible);
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::invisible);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setJustification (juce::Justification::centred);
    setInputRestrictions (maxDigits, "0123456789");

    onFocusLost = [this] { writeBack(); };
    onReturnKey = [] { juce::Component::unfocusAllComponents(); };
}

void NumTextEditor::setValuePtr (uint8_t* byte)
{
    valuePtr = byte;
    leftAfterTyping = false;
    setFont (juce::Font (0.7f * (float) getHeight()));

    juce::String text;

    if (byte != nullptr)
    {
        if (decimalMode)
        {
            int shown = *byte;

            if (shown < minValue)
                shown = minValue;
            else if (shown > maxValue)
                shown = maxValue;

            text = juce::String (shown);
        }
        else
            text = nameFromBytes (byte, maxNameBytes);
    }

    setText (text, true);
    shownText = text;
    moveCaretToEnd();
}

void NumTextEditor::setLimitPtrs (uint8_t* upper, uint8_t* lower)
{
    upperLimitPtr = upper != nullptr ? upper : &maxValue;
    lowerLimitPtr = lower != nullptr ? lower : &minValue;
}

void NumTextEditor::setWriter (ImageWriter* writer, const juce::String& what)
{
    settingWriter = { writer, what };
}

void NumTextEditor::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    hasImage = true;
    repaint();
}

FieldLimits NumTextEditor::limits() const noexcept
{
    return { valuePtr, lowerLimitPtr, upperLimitPtr, minValue, maxValue };
}

int NumTextEditor::typedValue() const
{
    return getText().getIntValue();
}

// Only a text the user changed is written: a field that was merely looked
// at, clicked or left leaves its byte as it was.
bool NumTextEditor::canWriteBack() const
{
    return storesNumbers() && (getText() != shownText || leftAfterTyping);
}

bool NumTextEditor::storesNumbers() const
{
    return valuePtr != nullptr && decimalMode && isEnabled() && ! isReadOnly();
}

void NumTextEditor::writeBack()
{
    if (! canWriteBack())
        return;

    settingWriter.write (valuePtr, limits().apply (typedValue()));
    leftAfterTyping = false;
    shownText = juce::String (*valuePtr);
    setText (shownText, true);
}

void NumTextEditor::mouseExit (const juce::MouseEvent& e)
{
    // The focus still to be lost ends the step.
    if (canWriteBack())
    {
        settingWriter.write (valuePtr, limits().apply (typedValue()), ImageWriter::Step::goesOn);
        leftAfterTyping = true;
    }

    juce::TextEditor::mouseExit (e);
}

int NumTextEditor::textIndexAtX (int x) const
{
    return getTextIndexAt (x, getHeight() / 2);
}

void NumTextEditor::mouseDown (const juce::MouseEvent& e)
{
    if (isReadOnly())
        return;

    pressIndex = textIndexAtX (e.x);
    setCaretPosition (pressIndex);
    dragIndex = pressIndex;
}

// Selects from the press position to the drag position, one character step at a time.
void NumTextEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (isReadOnly())
        return;

    const int index = textIndexAtX (e.x);
    const bool crossedBack = (index > pressIndex && index < dragIndex) || (index < pressIndex && index > dragIndex);

    if (crossedBack)
    {
        setCaretPosition (pressIndex);
        dragIndex = pressIndex;
    }

    for (int step = dragIndex; step < index; ++step)
        moveCaretRight (false, true);

    for (int step = dragIndex; step > index; --step)
        moveCaretLeft (false, true);

    dragIndex = index;
}

void NumTextEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isReadOnly())
        juce::TextEditor::mouseDoubleClick (e);
}

void NumTextEditor::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.7f);
    juce::TextEditor::enablementChanged();
}

void NumTextEditor::paint (juce::Graphics& g)
{
    if (hasImage)
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
    else
        g.fillAll (juce::Colours::black);
}

bool NumTextEditor::keyPressed (const juce::KeyPress& key)
{
    const bool isStep = key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;

    if (decimalMode && isStep)
    {
        if (! isReadOnly())
        {
            const int step = key == juce::KeyPress::upKey ? 1 : -1;
            setText (juce::String (limits().apply (typedValue() + step)), true);
        }

        return true;
    }

    // Undo and redo take back the field's own typing while it has some; else
    // they are the window's, for the edits already written.
    if (isUndoOrRedo (key))
    {
        if (getText() == shownText)
            return false;

        if (juce::TextEditor::keyPressed (key))
            return true;

        // A number stepped or typed past what the framework can take back
        // goes back to the one shown.
        if (decimalMode && valuePtr != nullptr && ! isReadOnly())
        {
            if (isUndo (key))
                setText (shownText, true);

            return true;
        }

        return false;
    }

    if (juce::TextEditor::keyPressed (key))
        return true;

    // The window's shortcuts go on; every other key stops here, so none
    // reaches the page or the window.
    return ! isWindowShortcut (key);
}

void NumTextEditor::focusLost (FocusChangeType cause)
{
    setCaretPosition (0);
    juce::TextEditor::focusLost (cause);
}
