#pragma once

#include <functional>

// Whether the main window may be closed: not while a transfer or a mode
// change holds it. Each change of a hold is reported to the window, held or
// not. Message thread only.
class CloseGuard
{
public:
    enum class Reason { transfer, modeChange };

    void hold (Reason reason, bool holds)
    {
        (reason == Reason::transfer ? transfer : modeChange) = holds;

        if (report != nullptr)
            report (allowsClosing());
    }

    bool holds (Reason reason) const noexcept      { return reason == Reason::transfer ? transfer : modeChange; }
    bool allowsClosing() const noexcept            { return ! transfer && ! modeChange; }

    // The window's hook; empty until the window sets it.
    std::function<void (bool allowed)> report;

private:
    bool transfer = false;
    bool modeChange = false;
};
