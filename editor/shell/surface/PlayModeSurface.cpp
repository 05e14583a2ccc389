/*
 * Builds the Play Mode panel: buttons, pitch pad, switches, value boxes, knobs, faders and
 * keyboard, each placed by window coordinates shifted by windowOrigin. In Play Mode, controls go
 * out through the throttled PlayEventSender and keys go straight to events; otherwise changes
 * report through outlets.showControl and move the selection highlight. Messages from the keyboard
 * arrive through IncomingPlayIntake and are shown without being sent back. controlsReady is
 * lowered while the play table refills the controls, so those moves are neither sent nor stored.
 */
#include "shell/surface/PlayModeSurface.h"

#include "device/PlayModeMessage.h"
#include "pitchpad/PitchPadValue.h"
#include "resources/EmbeddedResources.h"
#include "shell/surface/ControlIds.h"

namespace
{
    using PlaySurface::firstButtonId;
    using PlaySurface::firstFaderId;
    using PlaySurface::firstKnobId;
    using PlaySurface::firstSwitchId;
    using PlaySurface::keyId;
    using PlaySurface::volumeId;
    // Used as the id of the whole pad when a drag is reported.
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

    bool isPointerDownOn (const juce::Component* control)
    {
        // True while a mouse button is down on the control or on any of its children.
        return control != nullptr && control->isMouseButtonDown (true);
    }

    // Controls and art are laid out in window coordinates; subtracting this origin gives the
    // surface's own coordinates.
    juce::Point<int> windowOrigin() noexcept      { return PlayModeSurface::areaInWindow().getPosition(); }

    // Component IDs count from 1: index 0 gives "knob 1".
    juce::String numbered (const char* name, size_t index)
    {
        return juce::String (name) + " " + juce::String ((int) index + 1);
    }

    // The traversal of the window around the surface, but a press on one of
    // its parts that takes no focus finds no control of the surface to focus:
    // the focus stays where it is, as when the controls lay on the window.
    class FocusStaysOnPress : public juce::ComponentTraverser
    {
    public:
        FocusStaysOnPress (juce::Component& surfaceToPass, std::unique_ptr<juce::ComponentTraverser> aroundIt)
            : surface (surfaceToPass), around (std::move (aroundIt))
        {
        }

        juce::Component* getDefaultComponent (juce::Component* parent) override
        {
            // Null for the surface itself: a press on its background finds no default component,
            // so the focus does not move.
            return parent == &surface ? nullptr : around->getDefaultComponent (parent);
        }

        juce::Component* getNextComponent (juce::Component* current) override      { return around->getNextComponent (current); }
        juce::Component* getPreviousComponent (juce::Component* current) override  { return around->getPreviousComponent (current); }
        std::vector<juce::Component*> getAllComponents (juce::Component* parent) override { return around->getAllComponents (parent); }

    private:
        juce::Component& surface;
        const std::unique_ptr<juce::ComponentTraverser> around;
    };
}

PlayModeSurface::PaintedArt PlayModeSurface::PaintedArt::load()
{
    return { embeddedImage (BinaryData::joystickbg_png, BinaryData::joystickbg_pngSize),
             embeddedImage (BinaryData::joystick2_png, BinaryData::joystick2_pngSize),
             embeddedImage (BinaryData::light_knob_png, BinaryData::light_knob_pngSize),
             embeddedImage (BinaryData::light_slider_png, BinaryData::light_slider_pngSize) };
}

PlayModeSurface::PlayModeSurface (PlayEvents& linkEvents, const std::atomic<bool>& playModeFlag)
    : events (linkEvents),
      playMode (playModeFlag),
      // The throttled events go out from the sender's thread.
      sender ([this] (int kind, int param, int value) { events.sendPlayEvent (kind, param, value); },
              [this] { return playMode.load(); },
              [this] { return events.isConnected(); })
{
    // Transparent: the window's background shows through, and a click on the
    // art goes to the window underneath. Its art stays inside it, so it is
    // painted within the window's clip: the renderer cuts an image's edge at
    // the clip's extent, and a clip of its own would draw the art's edges in
    // a partial repaint other than the window draws them.
    setOpaque (false);
    setPaintingIsUnclipped (true);
    // Clicks pass through the surface itself but still reach its child controls.
    setInterceptsMouseClicks (false, true);

    // Later controls lie on top.
    addButtons();
    addPitchPad();
    addSwitches();
    addValueBoxes();
    addKnobsAndFaders();
    addKeyboard();

    // The keyboard's keys are lit from the MIDI input thread; the rest is shown here.
    intake.outlets.keyPlayed = [this] (int key, bool down)
    {
        if (down)
            pianoKeyboard->setDownKey (key);
        else
            pianoKeyboard->setUpKey (key);
    };
    intake.outlets.showMoves = [this] (const IncomingPlayIntake::Moves& moves) { showIncomingMoves (moves); };

    // Only from here on are control moves taken in; the setValue and valueChanged calls made in
    // the add functions are ignored by controlMoved.
    controlsReady = true;

    // Kept, so that they are decoded once and not again after the cache lets them go.
    art = PaintedArt::load();
}

PlayModeSurface::~PlayModeSurface()
{
    closeIncoming();
    stopSender();
}

std::unique_ptr<juce::ComponentTraverser> PlayModeSurface::createKeyboardFocusTraverser()
{
    // Wraps the parent's traverser so the Tab order stays the window's; without a parent, the
    // default keyboard traverser is used.
    auto around = getParentComponent() != nullptr ? getParentComponent()->createKeyboardFocusTraverser()
                                                  : std::make_unique<juce::KeyboardFocusTraverser>();
    return std::make_unique<FocusStaysOnPress> (*this, std::move (around));
}

//==============================================================================
void PlayModeSurface::place (juce::Component& control, const juce::String& id, juce::Rectangle<int> inWindow)
{
    control.setComponentID (id);
    addAndMakeVisible (control);
    control.setBounds (inWindow - windowOrigin());
}

void PlayModeSurface::addButtons()
{
    const char* const texts[] = { "P1", "P2", "P3", "P4", "-", "+" };
    const juce::Point<int> places[] = { { 69, 409 }, { 113, 409 }, { 69, 441 }, { 113, 441 }, { 69, 473 }, { 113, 473 } };
    const auto normal = embeddedImage (BinaryData::keyButton_png, BinaryData::keyButton_pngSize);
    const auto pressed = embeddedImage (BinaryData::keyButton_2_png, BinaryData::keyButton_2_pngSize);

    for (size_t i = 0; i < surfaceButtons.size(); ++i)
    {
        // Ids run from firstButtonId in the order of texts, so "+" is firstButtonId + 5; each
        // button sends 127 on press and 0 on release.
        auto& button = *(surfaceButtons[i] = std::make_unique<CustomImageButton> (0));
        const int id = firstButtonId + (int) i;

        button.setImages (normal, pressed);
        button.setText (texts[i]);
        button.setTextColour (surfaceText);
        button.setFontHeight (12.0f);
        button.onDown = [this, id] { controlPressed (id, pressedValue); };
        button.onUp = [this, id] { controlPressed (id, 0); };
        place (button, texts[i], { places[i].x, places[i].y, 34, 22 });
    }
}

void PlayModeSurface::addPitchPad()
{
    // The knob rests at its place in the window.
    pitchButton.homePosition -= windowOrigin();
    // Every knob move, the release included, goes through padMoved; the release also rearms the
    // one-time drag report in padDragged.
    pitchButton.onMove = [this] (juce::Point<int> topLeft, bool released)
    {
        padMoved (topLeft);

        if (released)
            padDragReported = false;
    };
    pitchButton.onDrag = [this] { padDragged(); };
    place (pitchButton, "pitch knob", { 58, 573, 18, 18 });

    // Over the knob: a press puts the knob under the pointer.
    pitchPanel.target = &pitchButton;
    pitchPanel.onPadPress = [this] (int screenX, int screenY) { padPressed (screenX, screenY); };
    place (pitchPanel, "pitch pad", { 27, 542, 80, 80 });
}

void PlayModeSurface::addSwitches()
{
    // Switches 1 to 5 in the first row, 6 to 9 in the second.
    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& button = *(switches[i] = std::make_unique<CustomSwitchButton> ((int) i));
        // Example: i 7 gives row 1, column 2, so that switch sits at (1118, 462) and reads "08".
        const int row = i < 5 ? 0 : 1;
        const int column = i < 5 ? (int) i : (int) i - 5;

        button.setText (juce::String::formatted ("%.2d", (int) i + 1));
        button.textColour = surfaceText;
        button.onSwitch = [this] (int number, bool down) { controlPressed (firstSwitchId + number, down ? pressedValue : 0); };
        place (button, numbered ("switch", i), { 1020 + 49 * column, 410 + 52 * row, 34, 22 });
    }
}

void PlayModeSurface::addValueBoxes()
{
    const auto boxArt = embeddedImage (BinaryData::TextEditor_png, BinaryData::TextEditor_pngSize);

    const auto makeBox = [this, &boxArt] (std::unique_ptr<NumTextEditor>& box, const juce::String& id, juce::Rectangle<int> bounds)
    {
        box = std::make_unique<NumTextEditor>();
        box->setBackgroundImage (boxArt);
        box->setFont (juce::Font (12.0f));
        box->setJustification (juce::Justification::centred);
        box->setText ("127", false);
        box->setReadOnly (true);
        place (*box, id, bounds);
    };

    // Box i sits under knob i: knob 0 is at x 160 and its box at x 173, each 55 further on.
    for (size_t i = 0; i < controls; ++i)
        makeBox (knobBoxes[i], numbered ("knob box", i), { 173 + 55 * (int) i, 480, 29, 15 });

    for (size_t i = 0; i < controls; ++i)
        makeBox (faderBoxes[i], numbered ("fader box", i), { 693 + 34 * (int) i, 480, 29, 15 });
}

void PlayModeSurface::addKnobsAndFaders()
{
    for (size_t i = 0; i < controls; ++i)
    {
        auto& knob = *(knobs[i] = std::make_unique<TSlider> ((int) i));
        // The knob reports its local index; it is offset here by firstKnobId.
        knob.setOnValue ([this] (int id, int value) { controlMoved (firstKnobId + id, value); });
        place (knob, numbered ("knob", i), { 160 + 55 * (int) i, 420, 55, 58 });
    }

    for (size_t i = 0; i < controls; ++i)
    {
        auto& fader = *(faders[i] = std::make_unique<VSlider> ((int) i));
        fader.onValue = [this] (int id, int value) { controlMoved (firstFaderId + id, value); };
        place (fader, numbered ("fader", i), { 697 + 34 * (int) i, 405, 20, 68 });
    }

    // The volume fader's own id is ignored; it always reports volumeId.
    volumeFader.onValue = [this] (int, int value) { controlMoved (volumeId, value); };
    place (volumeFader, "volume", { 30, 412, 20, 68 });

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

void PlayModeSurface::addKeyboard()
{
    pianoKeyboard = std::make_unique<PianoKeyBoard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard);
    pianoKeyboard->outlets.keyDown = [this] (int key) { keyDown (key); };
    pianoKeyboard->outlets.keyUp = [this] (int key) { keyUp (key); };
    place (*pianoKeyboard, "keyboard", { 127, 512, 1142, 160 });
}

//==============================================================================
juce::Component* PlayModeSurface::movingControl (int controlId) const noexcept
{
    // The const_cast returns the member through a non-const pointer from a const method;
    // controlMoved only reads through it.
    if (controlId == volumeId)
        return const_cast<VSlider*> (&volumeFader);

    // The ranges are half-open: firstFaderId + controls itself is not a fader.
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
    // Ignored while values are being loaded, so refills from the play table are neither sent nor
    // stored.
    if (! controlsReady)
        return;

    const auto* control = movingControl (controlId);

    if (playMode)
    {
        // In Play Mode the change is only queued on the throttle; nothing is selected or shown.
        sender.controlChanged (controlId, value);

        // What the user set stays for every zone; the volume whoever set it.
        if (controlId == volumeId || isPointerDownOn (control))
            playTable.store (controlId, value);

        return;
    }

    // Outside Play Mode, only a move made with the pointer down on the control selects it; any
    // other move clears the selection.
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
    // Buttons and switches are sent when in Play Mode and ready. Otherwise they are shown when
    // ready, and selected in either case.
    if (playMode && controlsReady)
    {
        sender.controlChanged (controlId, value);
        return;
    }

    if (controlsReady)
        showControl (controlId, 0);

    setSelectedControl (controlId);
}

void PlayModeSurface::keyDown (int key)
{
    // Keys outside the keyboard's range are dropped.
    if (key < 0 || key >= PianoKeyBoard::keyCount)
        return;

    if (playMode)
    {
        // Keys bypass the throttle, so every press and release goes out as it happens.
        events.sendPlayEvent ((int) PlayEventKind::key, key, PlayMode::keyPressVelocity);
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
        events.sendPlayEvent ((int) PlayEventKind::key, key, 0);
}

void PlayModeSurface::padMoved (juce::Point<int> knobTopLeft)
{
    const auto inWindow = knobTopLeft + windowOrigin();
    const auto values = pitchPadValues (inWindow.x, inWindow.y);

    // Only Play Mode sends: a move made in Edit Mode is not sent later.
    if (values.x != lastPitchX)
    {
        // The last values are tracked in every mode, so a position reached in Edit Mode is not
        // sent on return to Play Mode until it changes again.
        lastPitchX = values.x;

        if (playMode)
            sender.pitchXChanged (values.x);
    }

    if (values.y != lastPitchY)
    {
        lastPitchY = values.y;

        if (playMode)
            sender.pitchYChanged (values.y);
    }
}

void PlayModeSurface::padDragged()
{
    // Once a drag: the page does not change while the knob is held.
    if (! std::exchange (padDragReported, true))
        showControl (padXId, 0);

    // Every drag step clears the selection.
    setSelectedControl (-1);
}

void PlayModeSurface::padPressed (int screenX, int screenY)
{
    const int half = PitchPad::knobHalf;
    // Centres the knob on the pointer: subtracting the surface's screen position gives local
    // coordinates, and subtracting knobHalf reaches the top-left corner.
    pitchButton.setTopLeftPosition (screenX - getScreenX() - half, screenY - getScreenY() - half);
}

// Positions and values change without being reported: nothing goes back.
void PlayModeSurface::showIncomingMoves (const IncomingPlayIntake::Moves& moves)
{
    if (moves.multi >= 0 && outlets.keyboardChangedMulti != nullptr)
        outlets.keyboardChangedMulti (moves.multi);

    if (moves.volume >= 0)
        volumeFader.setValue (moves.volume);

    // The incoming knob position is in window coordinates.
    if (moves.knob.has_value())
        pitchButton.setTopLeftPosition (juce::Point<int> (moves.knob->x, moves.knob->y) - windowOrigin());
}

//==============================================================================
void PlayModeSurface::reloadPlayTable (int fill, const MultiBlock& multi)
{
    // Until controlsReady is set again, controlMoved returns at once and controlPressed sends and
    // shows nothing.
    controlsReady = false;
    playTable.reload (fill, multi);
    // Values are set without valueChanged here, unlike in selectZone.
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
    // knobs, faders and volume come from one row of the play table for the zone.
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
    // Selecting the id already selected repaints nothing.
    if (controlId == selectedControl)
        return;

    const int before = std::exchange (selectedControl, controlId);

    for (size_t i = 0; i < switches.size(); ++i)
    {
        const bool lit = controlId == firstSwitchId + (int) i;

        // Only switches whose light changes are repainted.
        if (switches[i]->lightStyle != lit)
        {
            switches[i]->lightStyle = lit;
            switches[i]->repaint();
        }
    }

    // Both the old and the new highlight areas are repainted; an id without an area gives an empty
    // rectangle.
    repaint (highlightArea (before) - windowOrigin());
    repaint (highlightArea (controlId) - windowOrigin());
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
    // senderStopped is never cleared here, so once stopSender has run, startSender no longer
    // starts the thread.
    if (! senderStopped)
        sender.start();
}

void PlayModeSurface::stopSender()
{
    // Set before joining, so a startSender during or after the stop does nothing.
    senderStopped = true;
    sender.stop();
}

//==============================================================================
void PlayModeSurface::paint (juce::Graphics& g)
{
    // Unclipped, it is also asked to paint for the panels' repaints.
    if (! g.getClipBounds().intersects (getLocalBounds()))
        return;

    // The art's places are the window's.
    g.setOrigin (-windowOrigin());

    // These places are window coordinates because of the origin set above.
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

    // Example: the third knob, firstKnobId + 2, is highlighted from x 270 to 326.
    if (controlId >= firstKnobId && controlId < firstKnobId + controls)
        return { 160 + 55 * (controlId - firstKnobId), 389, 56, 114 };

    return {};
}

// Only draws: the switches' own light is set when the selection changes, so
// painting never asks for another paint.
void PlayModeSurface::paintSelectedControl (juce::Graphics& g) const
{
    // Draws nothing when the selected id has no highlight area.
    const auto area = highlightArea (selectedControl);

    if (area.isEmpty())
        return;

    // Only ids in the fader range get the fader light; any other highlighted id gets the knob
    // light.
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
        // Numbers 1 to 9 go over the knobs and over the faders: n 1 lands at x 185 and at x 703.
        label (n, { 130 + 55 * n, 410, 8, 8 });
        label (n, { 669 + 34 * n, 396, 7, 7 });
    }

    // Switch numbers 1 to 5 go over the first row and 6 to 9 over the second; n 1 lands at x 1033.
    for (int n = 1; n <= 5; ++n)
        label (n, { 1020 + 49 * n - 36, 395, 7, 7 });

    for (int n = 1; n <= 4; ++n)
        label (n + 5, { 1020 + 49 * n - 36, 445, 7, 7 });
}
