/*
 * Binds a combo box to one byte of the settings image and writes the user's choices back through a
 * SettingWriter. Items 0 to 127 get ids 1 to 128. In index mode a byte maps to an item by index
 * plus valueOffset; otherwise it maps by id, where byte 0 takes id 1000. Binding clears userChoice
 * so that the asynchronous change it triggers writes nothing; only chooseItemIndex, reached from
 * list rows, sets it. A click builds or toggles an ItemList placed on the nearest ItemListHost.
 */
#include "controls/CustomComboBox.h"

#include "controls/CustomComboBoxItemList.h"
#include "controls/ItemListHost.h"
#include "controls/Palette.h"
#include "resources/EmbeddedResources.h"

namespace
{
    constexpr int maxListHeight = 220;
    // Space kept free under the list when it would otherwise run past the host's bottom.
    constexpr int listBottomMargin = 30;
    // The list starts this many pixels above the box's bottom edge, covering its lower border.
    constexpr int listOverlap = 4;
    constexpr int idOfZero = 1000;     // id mode: the item that stands for byte 0
    // In id mode, any selected id above this writes byte 0.
    constexpr int highestPlainId = 128;
}

CustomComboBox::CustomComboBox()
    : juce::ComboBox (juce::String())
{
    // Uses the box's own look-and-feel member, which the destructor detaches before that member is
    // destroyed.
    setLookAndFeel (&lookAndFeel);

    setColour (juce::ComboBox::backgroundColourId, Palette::invisible);
    setColour (juce::ComboBox::arrowColourId, Palette::invisible);
    setColour (juce::ComboBox::outlineColourId, Palette::invisible);
    setColour (juce::ComboBox::textColourId, Palette::amber);
    setJustificationType (juce::Justification::centredLeft);

    // Ids start at 1 because the framework treats id 0 as no selection.
    for (int value = 0; value < 128; ++value)
        addItem (juce::String (value), value + 1);

    // Every change, including those that binding causes, passes through writeBackSelection, which
    // writes only a user's choice.
    onChange = [this] { writeBackSelection(); };
}

CustomComboBox::~CustomComboBox()
{
    setLookAndFeel (nullptr);
    // Destroys the list here, before the members it shares, such as the look-and-feel.
    itemList.reset();
}

void CustomComboBox::setValuePtr (uint8_t* byte)
{
    // bind runs first, so both the cleared selection and the value shown next arrive while
    // userChoice is false. An unbound box keeps no selection.
    bind (byte);

    if (byte != nullptr)
        showBoundValue (*byte);
}

void CustomComboBox::bind (uint8_t* byte)
{
    userChoice = false;
    setSelectedItemIndex (-1, juce::sendNotificationAsync);
    valuePtr = byte;
}

// Example: in index mode with valueOffset 1, byte 5 selects index 4 and byte 0 selects nothing.
void CustomComboBox::showBoundValue (int value)
{
    // A byte that no item stands for shows nothing, so that nothing rewrites it.
    if (value < valueOffset)
        setSelectedItemIndex (-1, juce::sendNotificationAsync);
    else if (indexMode)
        setSelectedItemIndex (value - valueOffset, juce::sendNotificationAsync);
    else
        setSelectedId (value == 0 ? idOfZero : value, juce::sendNotificationAsync);
}

void CustomComboBox::writeValue (int value)
{
    // Masking keeps the low byte: 300 writes 44.
    if (value >= 0 && valuePtr != nullptr)
        settingWriter.write (valuePtr, static_cast<uint8_t> (value & 0xff));
}

void CustomComboBox::setWriter (ImageWriter* writer, const juce::String& what)
{
    settingWriter = { writer, what };
}

void CustomComboBox::writeBackSelection()
{
    // Selections that come from binding, or from any call other than chooseItemIndex, write
    // nothing.
    if (! userChoice)
        return;

    // With an offset, index plus offset is written: index 3 at offset 1 writes 4, the inverse of
    // showBoundValue.
    if (indexMode || valueOffset != 0)
    {
        const int index = getSelectedItemIndex();

        if (index >= 0)
            writeValue (index + valueOffset);
    }
    else if (const int id = getSelectedId(); id != 0)
    {
        // In id mode, ids 1 to 128 write themselves and any higher id, such as 1000, writes 0. Id
        // 0 means no selection and writes nothing.
        writeValue (id <= highestPlainId ? id : 0);
    }
}

void CustomComboBox::setLinkedPtrs (uint8_t* upper, uint8_t* lower) noexcept
{
    upperLimitPtr = upper;
    lowerLimitPtr = lower;
}

void CustomComboBox::chooseItemIndex (int index)
{
    // Set before selecting, so the asynchronous change handler sees it.
    userChoice = true;
    setSelectedItemIndex (index, juce::sendNotificationAsync);
}

// A list left open when the box was disabled chooses nothing.
void CustomComboBox::rowChosen (int row)
{
    if (isEnabled())
        chooseItemIndex (row);

    // The list closes whether or not the row was taken.
    closeItemList();
}

void CustomComboBox::enablementChanged()
{
    // A disabled box hides its list so that no row can be chosen from it.
    if (! isEnabled())
        closeItemList();

    juce::ComboBox::enablementChanged();
}

bool CustomComboBox::isListShown() const noexcept
{
    return itemList != nullptr && itemList->isVisible();
}

void CustomComboBox::closeItemList()
{
    if (itemList != nullptr)
        itemList->setVisible (false);
}

bool CustomComboBox::keyPressed (const juce::KeyPress& key)
{
    // Returning false without calling the base keeps the framework's combo box from acting on the
    // key.
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || ! isListShown())
        return false;

    closeItemList();
    return true;
}

juce::StringArray CustomComboBox::itemTexts() const
{
    juce::StringArray texts;

    for (int i = 0; i < getNumItems(); ++i)
        texts.add (getItemText (i));

    return texts;
}

void CustomComboBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Cleared before anything else, even when the click only closes the list.
    if (clickFlag != nullptr)
        clickFlag->store (false);

    // A missing or hidden list is rebuilt on each opening, which also places it afresh against the
    // host.
    if (itemList == nullptr || ! itemList->isVisible())
    {
        openNewList();

        // No host was found: the list stays unparented and the click does nothing more.
        if (itemList->getParentComponent() == nullptr)
            return;
    }

    const auto texts = itemTexts();
    itemList->setItems (texts);
    // Scrolls to where the selection lies: index 64 of 128 gives 0.5. With no selection, -1 / 128
    // is negative, and scrollToFraction clamps that to the top.
    itemList->scrollToFraction (texts.isEmpty() ? 0.0
                                                : (double) getSelectedItemIndex() / (double) texts.size());

    // Toggles: a freshly built list is hidden, so this shows it, while a list already open is
    // hidden.
    itemList->setVisible (! itemList->isVisible());
    repaint();
}

void CustomComboBox::openNewList()
{
    // Replaces any earlier list, which leaves its host as it is destroyed.
    itemList = std::make_unique<ItemList>();
    itemList->setLookAndFeel (&lookAndFeel);

    auto* host = ItemListHost::findFor (*this);

    if (host == nullptr)
        return;

    host->addAndMakeVisible (*itemList);
    itemList->setAlwaysOnTop (true);
    itemList->setItems (itemTexts());
    // The callbacks capture this; the box owns the list through itemList.
    itemList->outlets.rowChosen = [this] (int row) { rowChosen (row); };
    itemList->outlets.dismissed = [this]
    {
        closeItemList();

        // The keys stay with the box, not with the hidden list.
        if (isShowing())
            grabKeyboardFocus();
    };

    const auto position = host->getLocalPoint (this, juce::Point<int>());
    const int rowHeight = itemList->getListBox().getRowHeight();
    int height = juce::jmin (getNumItems() * rowHeight, maxListHeight);

    // If the space from the box's top to the host's bottom is less than the height, the list
    // shrinks to that space less 30: at y 400 in a 500-high host, 220 becomes 70.
    if (host->getHeight() - position.y < height)
        height = host->getHeight() - position.y - listBottomMargin;

    // The extra pixel holds the bottom rule that ItemList paints under its list box.
    itemList->setBounds (position.x, position.y + getHeight() - listOverlap, getWidth(), height + 1);
    itemList->setSelectedRow (getSelectedItemIndex());
    // Built hidden; the toggle in mouseDown shows it.
    itemList->setVisible (false);
}

void CustomComboBox::focusLost (FocusChangeType cause)
{
    if (itemList != nullptr)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        // Focus moving into the list keeps it open; focus going anywhere else closes it.
        if (focused != itemList.get() && ! itemList->isParentOf (focused))
            itemList->setVisible (false);
    }

    juce::ComboBox::focusLost (cause);
}

void CustomComboBox::paint (juce::Graphics& g)
{
    // Boxes wider than 80 pixels use the drop-down art; narrower ones use the switch art.
    const auto body = getWidth() > 80
        ? juce::ImageCache::getFromMemory (BinaryData::DropDown_png, BinaryData::DropDown_pngSize)
        : juce::ImageCache::getFromMemory (BinaryData::Switch_Controller_png, BinaryData::Switch_Controller_pngSize);
    const auto arrow = juce::ImageCache::getFromMemory (BinaryData::comboBox_arror_png, BinaryData::comboBox_arror_pngSize);

    g.drawImage (body, juce::Rectangle<float> (0.0f, -2.0f, (float) getWidth(), (float) getHeight()));
    g.drawImage (arrow, juce::Rectangle<float> ((float) getWidth() - 14.0f, -2.0f, 8.0f, (float) getHeight()));
}
