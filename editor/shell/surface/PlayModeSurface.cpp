#include "shell/surface/PlayModeSurface.h"

#include "device/PlayModeMessage.h"
#include "resources/EmbeddedResources.h"
#include "shell/surface/ControlIds.h"
#include "shell/surface/IncomingPlayEvent.h"
#include "shell/surface/PitchPadValue.h"
#include "shell/platform/WhileAlive.h"

namespace
{
    using PlaySurface::firstButtonId;
    using PlaySurface::firstFaderId;
    using PlaySurface::firstKnobId;
    using PlaySurface::firstSwitchId;
    using PlaySurface::keyId;
    using PlaySurface::volumeId;
    constexpr int padXId = PlaySurface::pitchXId;
    constexpr int pressedValue = 127;

    const juce::Colour surfaceText (229, 229, 229);

    juce::Image embeddedImage (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    void drawImageInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        g.drawImage (image, area.toFloat());
    }

    int packPosition (PadPosition p) noexcept     { return (int) ((p.x << 16) | p.y); }

    bool isPointerDownOn (const juce::Component* control)
    {
        return control != nullptr && control->isMouseButtonDown (true);
    }
}

PlayModeSurface::PaintedArt PlayModeSurface::PaintedArt::load()
{
    return { embeddedImage (BinaryData::joystickbg_png, BinaryData::joystickbg_pngSize),
             embeddedImage (BinaryData::joystick2_png, BinaryData::joystick2_pngSize),
             embeddedImage (BinaryData::light_knob_png, BinaryData::light_knob_pngSize),
             embeddedImage (BinaryData::light_slider_png, BinaryData::light_slider_pngSize) };
}

PlayModeSurface::PlayModeSurface (QZ61ADevice& link, const std::atomic<bool>& playModeFlag)
    : device (link), playMode (playModeFlag)
{
    // The events go out from the sender's thread, through the link.
    sender = std::make_unique<PlayEventSender> ([this] (int kind, int param, int value) { device.sendPlayEvent (kind, param, value); },
                                                [this] { return playMode.load(); },
                                                [this] { return device.isConnected(); });
}

PlayModeSurface::~PlayModeSurface()
{
    closeIncoming();
    stopSender();
}

//==============================================================================
void PlayModeSurface::addButtonsTo (juce::Component& window)
{
    host = &window;

    const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };
    const juce::Point<int> places[] = { { 69, 409 }, { 113, 409 }, { 69, 441 }, { 113, 441 }, { 69, 473 }, { 113, 473 } };
    const auto normal = embeddedImage (BinaryData::keyButton_png, BinaryData::keyButton_pngSize);
    const auto pressed = embeddedImage (BinaryData::keyButton_2_png, BinaryData::keyButton_2_pngSize);

    for (size_t i = 0; i < surfaceButtons.size(); ++i)
    {
        auto& button = *(surfaceButtons[i] = std::make_unique<CustomImageButton> (0));
        const int id = firstButtonId + (int) i;

        button.setImages (normal, pressed);
        button.setText (texts[i]);
        button.setTextColour (surfaceText);
        button.setFontHeight (12.0f);
        button.onDown = [this, id] { controlPressed (id, pressedValue); };
        button.onUp = [this, id] { controlPressed (id, 0); };
        window.addAndMakeVisible (button);
        button.setBounds (places[i].x, places[i].y, 34, 22);
    }

    pitchButton.onMove = [this] (juce::Point<int> topLeft, bool released)
    {
        padMoved (topLeft);

        if (released)
            padDragReported = false;
    };
    pitchButton.onDrag = [this] { padDragged(); };
    window.addAndMakeVisible (pitchButton);
    pitchButton.setBounds (58, 573, 18, 18);

    // Over the knob: a press puts the knob under the pointer.
    pitchPanel.target = &pitchButton;
    pitchPanel.onPadPress = [this] (int screenX, int screenY) { padPressed (screenX, screenY); };
    window.addAndMakeVisible (pitchPanel);
    pitchPanel.setBounds (27, 542, 80, 80);

    // Switches 1 to 5 in the first row, 6 to 9 in the second.
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& button = *(switches[i] = std::make_unique<CustomSwitchButton> ((int) i));
        const int row = i < 5 ? 0 : 1;
        const int column = i < 5 ? (int) i : (int) i - 5;

        button.setText (juce::String::formatted ("%.2d", (int) i + 1));
        button.textColour = surfaceText;
        button.onSwitch = [this] (int number, bool down) { controlPressed (firstSwitchId + number, down ? pressedValue : 0); };
        window.addAndMakeVisible (button);
        button.setBounds (1020 + 49 * column, 410 + 52 * row, 34, 22);
    }
}

void PlayModeSurface::addValueControlsTo (juce::Component& window)
{
    const auto boxArt = embeddedImage (BinaryData::TextEditor_png, BinaryData::TextEditor_pngSize);

    const auto makeBox = [&window, &boxArt] (std::unique_ptr<NumTextEditor>& box, juce::Rectangle<int> bounds)
    {
        box = std::make_unique<NumTextEditor>();
        box->setBackgroundImage (boxArt);
        box->setFont (juce::Font (12.0f));
        box->setJustification (juce::Justification::centred);
        box->setText ("127", false);
        box->setReadOnly (true);
        window.addAndMakeVisible (*box);
        box->setBounds (bounds);
    };

    for (size_t i = 0; i < controls; ++i)
        makeBox (knobBoxes[i], { 173 + 55 * (int) i, 480, 29, 15 });

    for (size_t i = 0; i < controls; ++i)
        makeBox (faderBoxes[i], { 693 + 34 * (int) i, 480, 29, 15 });

    for (size_t i = 0; i < controls; ++i)
    {
        auto& knob = *(knobs[i] = std::make_unique<TSlider> ((int) i));
        knob.setOnValue ([this] (int id, int value) { controlMoved (firstKnobId + id, value); });
        window.addAndMakeVisible (knob);
        knob.setBounds (160 + 55 * (int) i, 420, 55, 58);
    }

    for (size_t i = 0; i < controls; ++i)
    {
        auto& fader = *(faders[i] = std::make_unique<VSlider> ((int) i));
        fader.onValue = [this] (int id, int value) { controlMoved (firstFaderId + id, value); };
        window.addAndMakeVisible (fader);
        fader.setBounds (697 + 34 * (int) i, 405, 20, 68);
    }

    volumeFader.onValue = [this] (int, int value) { controlMoved (volumeId, value); };
    window.addAndMakeVisible (volumeFader);
    volumeFader.setBounds (30, 412, 20, 68);

    // Every knob and fader at 0, shown in its value box.
    for (size_t i = 0; i < controls; ++i)
    {
        knobs[i]->setValueEditor (knobBoxes[i].get());
        faders[i]->setValueEditor (faderBoxes[i].get());
        knobs[i]->setValue (0.0);
        knobs[i]->valueChanged();
        faders[i]->setValue (0.0);
        faders[i]->valueChanged();
    }

    volumeFader.setValue (0.0);
    volumeFader.valueChanged();
}

void PlayModeSurface::addKeyboardTo (juce::Component& window, keyCallback& keys)
{
    pianoKeyboard = std::make_unique<PianoKeyBoard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    window.addAndMakeVisible (*pianoKeyboard);
    pianoKeyboard->setBounds (127, 512, 1142, 160);
    pianoKeyboard->keyCallback = &keys;

    controlsReady = true;

    // Kept, so that they are decoded once and not again after the cache lets them go.
    art = PaintedArt::load();
}

//==============================================================================
juce::Component* PlayModeSurface::movingControl (int controlId) const noexcept
{
    if (controlId == volumeId)
        return const_cast<VSlider*> (&volumeFader);

    if (controlId >= firstFaderId && controlId < firstFaderId + controls)
        return faders[(size_t) (controlId - firstFaderId)].get();

    if (controlId >= firstKnobId && controlId < firstKnobId + controls)
        return knobs[(size_t) (controlId - firstKnobId)].get();

    return nullptr;
}

void PlayModeSurface::showControl (int controlId, int entry)
{
    if (outlets.showControl != nullptr)
        outlets.showControl (controlId, entry);
}

void PlayModeSurface::controlMoved (int controlId, int value)
{
    if (! controlsReady)
        return;

    const auto* control = movingControl (controlId);

    if (playMode)
    {
        sender->controlChanged (controlId, value);

        // What the user set stays for every zone; the volume whoever set it.
        if (controlId == volumeId || isPointerDownOn (control))
            playTable.store (controlId, value);

        return;
    }

    if (isPointerDownOn (control))
    {
        showControl (controlId, 0);
        setSelectedControl (controlId);
    }
    else
    {
        setSelectedControl (-1);
    }
}

void PlayModeSurface::controlPressed (int controlId, int value)
{
    if (playMode && controlsReady)
    {
        sender->controlChanged (controlId, value);
        return;
    }

    if (controlsReady)
        showControl (controlId, 0);

    setSelectedControl (controlId);
}

void PlayModeSurface::keyDown (int key)
{
    if (key < 0 || key >= PianoKeyBoard::keyCount)
        return;

    if (playMode)
    {
        device.sendPlayEvent ((int) PlayEventKind::key, key, PlayMode::keyPressVelocity);
        return;
    }

    showControl (keyId, key);
    setSelectedControl (-1);
}

void PlayModeSurface::keyUp (int key)
{
    if (key < 0 || key >= PianoKeyBoard::keyCount)
        return;

    if (playMode)
        device.sendPlayEvent ((int) PlayEventKind::key, key, 0);
}

void PlayModeSurface::padMoved (juce::Point<int> knobTopLeft)
{
    const auto values = pitchPadValues (knobTopLeft.x, knobTopLeft.y);

    // Only Play Mode sends: a move made in Edit Mode is not sent later.
    if (values.x != lastPitchX)
    {
        lastPitchX = values.x;

        if (playMode)
            sender->pitchXChanged (values.x);
    }

    if (values.y != lastPitchY)
    {
        lastPitchY = values.y;

        if (playMode)
            sender->pitchYChanged (values.y);
    }
}

void PlayModeSurface::padDragged()
{
    // Once a drag: the page does not change while the knob is held.
    if (! std::exchange (padDragReported, true))
        showControl (padXId, 0);

    setSelectedControl (-1);
}

void PlayModeSurface::padPressed (int screenX, int screenY)
{
    const int half = PitchPad::knobHalf;
    pitchButton.setTopLeftPosition (screenX - host->getScreenX() - half, screenY - host->getScreenY() - half);
}

//==============================================================================
void PlayModeSurface::handleIncoming (const MidiBytes& bytes)
{
    const std::lock_guard<std::mutex> guard (incomingLock);

    if (incomingOpen)
        processPlayModeData (bytes);
}

void PlayModeSurface::closeIncoming()
{
    const std::lock_guard<std::mutex> guard (incomingLock);
    incomingOpen = false;
}

void PlayModeSurface::processPlayModeData (const MidiBytes& bytes)
{
    const auto event = readPlayModeData (bytes, { incomingPitchX.load(), incomingPitchY.load() });
    bool showSoon = false;

    switch (event.kind)
    {
        case IncomingPlayEvent::Kind::none:
            return;

        case IncomingPlayEvent::Kind::keyDown:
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
            incomingPitchX = event.joystick.x;
            incomingPitchY = event.joystick.y;
            incomingKnobPosition = packPosition (event.knob);
            showSoon = true;
            break;

        case IncomingPlayEvent::Kind::multiChange:
            // The new multi's values replace a volume not yet shown.
            incomingVolume = -1;
            incomingMulti = event.multi;
            showSoon = true;
            break;
    }

    // One update on its way at a time; it shows the newest of each kind.
    if (showSoon && ! incomingUpdatePosted.exchange (true))
    {
        postWhileAlive (self, [] (PlayModeSurface& surface) { surface.showIncomingMoves(); });
    }
}

void PlayModeSurface::showIncomingMoves()
{
    incomingUpdatePosted = false;

    // Positions and values change without being reported: nothing goes back.
    // A multi change comes first: a volume kept after it is newer.
    if (const int multi = incomingMulti.exchange (-1); multi >= 0 && outlets.keyboardChangedMulti != nullptr)
        outlets.keyboardChangedMulti (multi);

    if (const int volume = incomingVolume.exchange (-1); volume >= 0)
        volumeFader.setValue (volume);

    if (const int knob = incomingKnobPosition.exchange (-1); knob >= 0)
        pitchButton.setTopLeftPosition (knob >> 16, knob & 0xffff);
}

//==============================================================================
void PlayModeSurface::reloadPlayTable (int fill, const MultiBlock& multi)
{
    controlsReady = false;
    playTable.reload (fill, multi);
    showPlayTableRow (currentZone, false);
    setSelectedControl (-1);
    controlsReady = true;
}

void PlayModeSurface::selectZone (int zone)
{
    controlsReady = false;
    currentZone = zone;
    showPlayTableRow (zone, true);
    setSelectedControl (-1);
    controlsReady = true;
}

void PlayModeSurface::showPlayTableRow (int zone, bool atOnce)
{
    const auto values = playTable.surfaceValues (zone);

    for (size_t i = 0; i < controls; ++i)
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

void PlayModeSurface::setSelectedControl (int controlId)
{
    if (controlId == selectedControl)
        return;

    const int before = std::exchange (selectedControl, controlId);

    for (size_t i = 0; i < switches.size(); ++i)
    {
        const bool lit = controlId == firstSwitchId + (int) i;

        if (switches[i] != nullptr && switches[i]->lightStyle != lit)
        {
            switches[i]->lightStyle = lit;
            switches[i]->repaint();
        }
    }

    if (host != nullptr)
    {
        host->repaint (highlightArea (before));
        host->repaint (highlightArea (controlId));
    }
}

void PlayModeSurface::setInteractive (bool interactive)
{
    for (size_t i = 0; i < controls; ++i)
    {
        knobs[i]->setInteractive (interactive);
        faders[i]->setInteractive (interactive);
    }

    volumeFader.valueChanged();
    volumeFader.setInteractive (interactive);
}

void PlayModeSurface::startSender()
{
    if (! senderStopped)
        sender->start();
}

void PlayModeSurface::stopSender()
{
    senderStopped = true;
    sender->stop();
}

//==============================================================================
void PlayModeSurface::paint (juce::Graphics& g) const
{
    drawImageInto (g, art.padBackground, { 15, 530, 104, 104 });
    drawImageInto (g, art.padCentre, { 35, 550, 64, 64 });

    paintSelectedControl (g);
    paintLabels (g);
}

juce::Rectangle<int> PlayModeSurface::highlightArea (int controlId) noexcept
{
    if (controlId == volumeId)
        return { 11, 389, 56, 114 };

    if (controlId >= firstFaderId && controlId < firstFaderId + controls)
        return { 691 + 34 * (controlId - firstFaderId), 389, 33, 114 };

    if (controlId >= firstKnobId && controlId < firstKnobId + controls)
        return { 160 + 55 * (controlId - firstKnobId), 389, 56, 114 };

    return {};
}

// Only draws: the switches' own light is set when the selection changes, so
// painting never asks for another paint.
void PlayModeSurface::paintSelectedControl (juce::Graphics& g) const
{
    const auto area = highlightArea (selectedControl);

    if (area.isEmpty())
        return;

    const bool fader = selectedControl >= firstFaderId && selectedControl < firstFaderId + controls;
    drawImageInto (g, fader ? art.faderLight : art.knobLight, area);
}

void PlayModeSurface::paintLabels (juce::Graphics& g)
{
    g.setColour (juce::Colour (200, 200, 200));
    g.setFont (13.0f);

    const auto label = [&g] (int number, juce::Rectangle<int> box)
    {
        g.drawText (juce::String::formatted ("%d", number), box, juce::Justification::centred, false);
    };

    g.drawText ("Volume", juce::Rectangle<int> (15, 480, 50, 15), juce::Justification::centred, false);

    for (int n = 1; n <= 9; ++n)
    {
        label (n, { 130 + 55 * n, 410, 8, 8 });
        label (n, { 669 + 34 * n, 396, 7, 7 });
    }

    for (int n = 1; n <= 5; ++n)
        label (n, { 1020 + 49 * n - 36, 395, 7, 7 });

    for (int n = 1; n <= 4; ++n)
        label (n + 5, { 1020 + 49 * n - 36, 445, 7, 7 });
}
