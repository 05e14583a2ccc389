// The Play Mode surface: its controls at their places over the background
// art, their reports in both modes, the keyboard's own moves shown on it, and
// the play table of the knobs' and faders' values per zone.
#include "shell/MainComponent.h"

#include "device/PlayModeMessage.h"
#include "resources/EmbeddedResources.h"
#include "shell/surface/PitchPadValue.h"

namespace
{
    using PlaySurface::firstButtonId;
    using PlaySurface::firstFaderId;
    using PlaySurface::firstKnobId;
    using PlaySurface::firstSwitchId;
    using PlaySurface::keyId;
    using PlaySurface::volumeId;
    // The pad's X id is what the edit panel is shown when the pad knob is dragged.
    constexpr int padXId = PlaySurface::pitchXId;
    // A button or switch going down sends 127; going up sends 0.
    constexpr int pressedValue = 127;

    const juce::Colour surfaceText (229, 229, 229);

    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Packs x into the high 16 bits and y into the low 16, e.g. (58, 573) gives 58 * 65536 + 573 =
    // 3801661; showIncomingMoves unpacks it with >> 16 and & 0xffff. It holds only for a
    // non-negative x and a y below 65536, and the result must stay non-negative, because -1 marks
    // nothing waiting.
    int packPosition (PadPosition p) noexcept     { return (int) ((p.x << 16) | p.y); }
}

//==============================================================================
void MainComponent::addSurfaceButtons()
{
    // Texts and places have six entries each, indexed by the loop over surfaceButtons, which must
    // not be longer.
    const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };
    const juce::Point<int> places[] = { { 69, 409 }, { 113, 409 }, { 69, 441 }, { 113, 441 }, { 69, 473 }, { 113, 473 } };
    const auto normal = embeddedImage (BinaryData::keyButton_png, BinaryData::keyButton_pngSize);
    const auto pressed = embeddedImage (BinaryData::keyButton_2_png, BinaryData::keyButton_2_pngSize);

    for (size_t i = 0; i < surfaceButtons.size(); ++i)
    {
        auto& button = *(surfaceButtons[i] = std::make_unique<CustomImageButton> (0));
        // Ids follow the order of texts: "P1" is firstButtonId and "+" is firstButtonId + 5.
        const int id = firstButtonId + (int) i;

        button.setImages (normal, pressed);
        button.setText (texts[i]);
        button.setTextColour (surfaceText);
        button.setFontHeight (12.0f);
        // Both edges go through controlPressed, so in Edit Mode a press selects the button instead
        // of sending.
        button.onDown = [this, id] { controlPressed (id, pressedValue); };
        button.onUp = [this, id] { controlPressed (id, 0); };
        addAndMakeVisible (button);
        button.setBounds (places[i].x, places[i].y, 34, 22);
    }

    // Every move is passed to padMoved; a release clears padDragReported, so the next drag shows
    // the pad's page once more.
    pitchButton.onMove = [this] (juce::Point<int> topLeft, bool released)
    {
        padMoved (topLeft);

        if (released)
            padDragReported = false;
    };
    pitchButton.onDrag = [this] { padDragged(); };
    addAndMakeVisible (pitchButton);
    pitchButton.setBounds (58, 573, 18, 18);

    // Over the knob: a press puts the knob under the pointer.
    pitchPanel.target = &pitchButton;
    // The press point arrives in screen coordinates; padPressed centres the knob on it.
    pitchPanel.onPadPress = [this] (int screenX, int screenY) { padPressed (screenX, screenY); };
    addAndMakeVisible (pitchPanel);
    pitchPanel.setBounds (27, 542, 80, 80);

    // Switches 1 to 5 in the first row, 6 to 9 in the second.
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& button = *(switches[i] = std::make_unique<CustomSwitchButton> ((int) i));
        // Example: i = 7 gives row 1 and column 2, so the bounds start at x 1020 + 98 = 1118 and y
        // 410 + 52 = 462.
        const int row = i < 5 ? 0 : 1;
        const int column = i < 5 ? (int) i : (int) i - 5;

        // The labels run from "01" to "09".
        button.setText (juce::String::formatted ("%.2d", (int) i + 1));
        button.textColour = surfaceText;
        // The switch reports the number it was built with, which is i, so its id is firstSwitchId
        // + i.
        button.onSwitch = [this] (int number, bool down) { controlPressed (firstSwitchId + number, down ? pressedValue : 0); };
        addAndMakeVisible (button);
        button.setBounds (1020 + 49 * column, 410 + 52 * row, 34, 22);
    }
}

// Must run before addSliders, which hands each slider the box at the same index through
// setValueEditor; otherwise it gets a null box.
void MainComponent::addValueBoxes()
{
    const auto boxArt = embeddedImage (BinaryData::TextEditor_png, BinaryData::TextEditor_pngSize);

    const auto makeBox = [this, &boxArt] (std::unique_ptr<NumTextEditor>& box, juce::Rectangle<int> bounds)
    {
        box = std::make_unique<NumTextEditor>();
        box->setBackgroundImage (boxArt);
        box->setFont (juce::Font (12.0f));
        box->setJustification (juce::Justification::centred);
        // Each box shows 127 until its slider sets a value.
        box->setText ("127", false);
        box->setReadOnly (true);
        addAndMakeVisible (*box);
        box->setBounds (bounds);
    };

    // The knob boxes sit 13 pixels right of their knobs, which are 55 wide at x 160 + 55 * i.
    for (size_t i = 0; i < surfaceControls; ++i)
        makeBox (knobBoxes[i], { 173 + 55 * (int) i, 480, 29, 15 });

    for (size_t i = 0; i < surfaceControls; ++i)
        makeBox (faderBoxes[i], { 693 + 34 * (int) i, 480, 29, 15 });
}

void MainComponent::addSliders()
{
    for (size_t i = 0; i < surfaceControls; ++i)
    {
        auto& knob = *(knobs[i] = std::make_unique<TSlider> ((int) i));
        // The knob reports its own index, and firstKnobId turns that into a surface id; faders
        // work the same way with firstFaderId.
        knob.setOnValue ([this] (int id, int value) { controlMoved (firstKnobId + id, value); });
        addAndMakeVisible (knob);
        knob.setBounds (160 + 55 * (int) i, 420, 55, 58);
    }

    for (size_t i = 0; i < surfaceControls; ++i)
    {
        auto& fader = *(faders[i] = std::make_unique<VSlider> ((int) i));
        fader.onValue = [this] (int id, int value) { controlMoved (firstFaderId + id, value); };
        addAndMakeVisible (fader);
        fader.setBounds (697 + 34 * (int) i, 405, 20, 68);
    }

    // The volume fader's own id is ignored and volumeId is used instead.
    volumeFader.onValue = [this] (int, int value) { controlMoved (volumeId, value); };
    addAndMakeVisible (volumeFader);
    volumeFader.setBounds (30, 412, 20, 68);

    for (size_t i = 0; i < surfaceControls; ++i)
    {
        knobs[i]->setValueEditor (knobBoxes[i].get());
        faders[i]->setValueEditor (faderBoxes[i].get());
    }
}

void MainComponent::addPianoKeyboard()
{
    pianoKeyboard = std::make_unique<PianoKeyBoard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (*pianoKeyboard);
    pianoKeyboard->setBounds (127, 512, 1142, 160);
    // With this as the callback, the keyboard's presses and releases come back through keyDown and
    // keyUp.
    pianoKeyboard->keyCallback = this;
}

//==============================================================================
juce::Component* MainComponent::movingControl (int controlId) const noexcept
{
    // Maps a surface id to its slider. Buttons, switches, keys and the pad give nullptr, which
    // isPointerDownOn counts as not held; the const_cast is needed because the method is const.
    if (controlId == volumeId)
        return const_cast<VSlider*> (&volumeFader);

    if (controlId >= firstFaderId && controlId < firstFaderId + surfaceControls)
        return faders[(size_t) (controlId - firstFaderId)].get();

    if (controlId >= firstKnobId && controlId < firstKnobId + surfaceControls)
        return knobs[(size_t) (controlId - firstKnobId)].get();

    return nullptr;
}

bool MainComponent::isPointerDownOn (const juce::Component* control) const
{
    // The true argument also counts a press held on any child of the control.
    return control != nullptr && control->isMouseButtonDown (true);
}

void MainComponent::controlMoved (int controlId, int value)
{
    // Dropped while reloadPlayTable sets the sliders, so values set by code neither send nor
    // select anything.
    if (! controlsReady)
        return;

    const auto* control = movingControl (controlId);

    // Play Mode sends every change, but stores only the changes the user made, plus every volume
    // change.
    if (playMode)
    {
        playSender->controlChanged (controlId, value);

        // What the user set stays for every zone; the volume whoever set it.
        if (controlId == volumeId || isPointerDownOn (control))
            playTable.store (controlId, value);

        return;
    }

    // In Edit Mode a control the user is dragging is shown and selected; a change made by code
    // clears the selection.
    if (isPointerDownOn (control))
    {
        editPanel->showControl (controlId, 0);
        setSelectedControl (controlId);
    }
    else
    {
        setSelectedControl (-1);
    }
}

void MainComponent::controlPressed (int controlId, int value)
{
    // In Play Mode a press is only sent. Otherwise the control is shown when ready and selected
    // even while not ready.
    if (playMode && controlsReady)
    {
        playSender->controlChanged (controlId, value);
        return;
    }

    if (controlsReady)
        editPanel->showControl (controlId, 0);

    setSelectedControl (controlId);
}

void MainComponent::keyDown (int key)
{
    // Keys outside 0 to keyCount - 1 are ignored in both modes.
    if (key < 0 || key >= PianoKeyBoard::keyCount)
        return;

    if (playMode)
    {
        // Play Mode sends a fixed velocity. Edit Mode shows the key's page with the key number and
        // clears the selection.
        device->sendPlayEvent ((int) PlayEventKind::key, key, PlayMode::keyPressVelocity);
        return;
    }

    editPanel->showControl (keyId, key);
    setSelectedControl (-1);
}

void MainComponent::keyUp (int key)
{
    if (key < 0 || key >= PianoKeyBoard::keyCount)
        return;

    // A release matters only in Play Mode; Edit Mode does nothing with it.
    if (playMode)
        device->sendPlayEvent ((int) PlayEventKind::key, key, 0);
}

void MainComponent::padMoved (juce::Point<int> knobTopLeft)
{
    // The knob's top-left position is turned into the two pad values. Each axis is handled on its
    // own, so a move along one axis sends only that axis.
    const auto values = pitchPadValues (knobTopLeft.x, knobTopLeft.y);

    // Only Play Mode sends: a move made in Edit Mode is not sent later.
    if (values.x != lastPitchX)
    {
        lastPitchX = values.x;

        if (playMode)
            playSender->pitchXChanged (values.x);
    }

    if (values.y != lastPitchY)
    {
        lastPitchY = values.y;

        if (playMode)
            playSender->pitchYChanged (values.y);
    }
}

void MainComponent::padDragged()
{
    // Once a drag: the page does not change while the knob is held.
    if (! std::exchange (padDragReported, true))
        editPanel->showControl (padXId, 0);

    setSelectedControl (-1);
}

void MainComponent::padPressed (int screenX, int screenY)
{
    // Converts the press to component coordinates and subtracts half the knob. Example: a press at
    // screen x 100, with the component at screen x 40, puts the knob's left edge at 60 - half.
    const int half = PitchPad::knobHalf;
    pitchButton.setTopLeftPosition (screenX - getScreenX() - half, screenY - getScreenY() - half);
}

//==============================================================================
void MainComponent::processPlayModeData (const MidiBytes& bytes)
{
    // The last incoming joystick values are passed in as the base, so a message that carries one
    // axis keeps the other.
    const auto event = readPlayModeData (bytes, { incomingPitchX.load(), incomingPitchY.load() });
    bool showSoon = false;

    switch (event.kind)
    {
        case IncomingPlayEvent::Kind::none:
            return;

        case IncomingPlayEvent::Kind::keyDown:
            // Key moves are set on the keyboard right here, without the posted update.
            pianoKeyboard->setDownKey (event.key);
            return;

        case IncomingPlayEvent::Kind::keyUp:
            pianoKeyboard->setUpKey (event.key);
            return;

        case IncomingPlayEvent::Kind::volume:
            incomingVolume = event.volumeDisplay;
            showSoon = true;
            break;

        case IncomingPlayEvent::Kind::pitchX:
        case IncomingPlayEvent::Kind::pitchY:
            // Both axes are stored whichever one changed, along with the knob position packed for
            // the post.
            incomingPitchX = event.joystick.x;
            incomingPitchY = event.joystick.y;
            incomingKnobPosition = packPosition (event.knob);
            showSoon = true;
            break;

        case IncomingPlayEvent::Kind::multiChange:
            // The new multi's values replace a volume not yet shown.
            incomingVolume = -1;
            // currentMulti changes at once; the panel follows when the post runs.
            currentMulti = event.multi;
            incomingMulti = event.multi;
            showSoon = true;
            break;
    }

    // One update on its way at a time; it shows the newest of each kind.
    if (showSoon && ! incomingUpdatePosted.exchange (true))
        post ([] (MainComponent& main) { main.showIncomingMoves(); });
}

void MainComponent::showIncomingMoves()
{
    // Each exchange(-1) takes its value and marks it taken; -1 means nothing arrived.
    incomingUpdatePosted = false;

    // Positions and values change without being reported: nothing goes back.
    // A multi change comes first: a volume kept after it is newer.
    if (const int multi = incomingMulti.exchange (-1); multi >= 0 && playMode)
    {
        // Outside Play Mode a taken multi change is dropped here; currentMulti already holds it.
        playPanel->ChangMulti (multi);
        reloadPlayTable (-1);
    }

    if (const int volume = incomingVolume.exchange (-1); volume >= 0)
        volumeFader.setValue (volume);

    if (const int knob = incomingKnobPosition.exchange (-1); knob >= 0)
        pitchButton.setTopLeftPosition (knob >> 16, knob & 0xffff);
}

//==============================================================================
void MainComponent::reloadPlayTable (int fill)
{
    // controlsReady is false while the values are set, so controlMoved ignores them. The multi
    // found at currentMulti is dereferenced, so currentImage must be set and currentMulti must
    // name a multi.
    controlsReady = false;
    playTable.reload (fill, *multiAt (currentImage->bank, currentMulti));
    showPlayTableRow (currentZone, false);
    setSelectedControl (-1);
    controlsReady = true;
}

void MainComponent::showPlayTableRow (int zone, bool atOnce)
{
    // Without atOnce only the values are set, and controlMoved then drops them while controlsReady
    // is false.
    const auto values = playTable.surfaceValues (zone);

    for (size_t i = 0; i < surfaceControls; ++i)
    {
        knobs[i]->setValue (values.knobs[i]);
        faders[i]->setValue (values.faders[i]);

        if (atOnce)
        {
            knobs[i]->valueChanged();
            faders[i]->valueChanged();
        }
    }

    volumeFader.setValue (values.volume);

    if (atOnce)
        volumeFader.valueChanged();
}

void MainComponent::setSelectedControl (int controlId)
{
    // Selecting the same control again repaints nothing.
    if (controlId == selectedControl)
        return;

    const int before = std::exchange (selectedControl, controlId);

    for (size_t i = 0; i < switches.size(); ++i)
    {
        // Only the switch whose id matches is lit; any other id, -1 included, unlights all of
        // them.
        const bool lit = controlId == firstSwitchId + (int) i;

        // A switch that is not built yet is skipped, and a switch already in the wanted state is
        // not repainted.
        if (switches[i] != nullptr && switches[i]->lightStyle != lit)
        {
            switches[i]->lightStyle = lit;
            switches[i]->repaint();
        }
    }

    // Both the old and the new highlight are repainted, so the old one is erased.
    repaint (highlightArea (before));
    repaint (highlightArea (controlId));
}
