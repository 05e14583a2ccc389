#pragma once

// What the Play Mode surface needs of the link: one Play Mode message to the
// keyboard (PlayModeMessage.h: kind, param, value), and whether the keyboard
// is connected. Called from the message thread and from the surface's
// sender thread.
class PlayEvents
{
public:
    virtual ~PlayEvents() = default;

    virtual void sendPlayEvent (int kind, int param, int value) = 0;
    virtual bool isConnected() const = 0;
};
