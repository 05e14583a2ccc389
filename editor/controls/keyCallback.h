#pragma once

// What the on-screen keyboard reports to its owner, by key index 0 to 87
// (MIDI note number - 21).
class keyCallback
{
public:
    virtual ~keyCallback() = default;
    virtual void keyDown (int key) = 0;
    virtual void keyUp (int key) = 0;
};
