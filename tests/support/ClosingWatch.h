#pragma once

#include <functional>

// How often the window was allowed to close again after it was held: each
// mode change ends so, and each transfer outside one. Message thread.
class ClosingWatch
{
public:
    // What the window tells its main window about closing.
    void note (bool allowed) noexcept
    {
        if (allowed && ! allowedNow)
            ++ends;

        allowedNow = allowed;
    }

    // Notes what the hook is told, and still tells whom it told before; the
    // watch must outlive the component that calls the hook.
    void watch (std::function<void (bool allowed)>& hook)
    {
        hook = [this, toWindow = hook] (bool allowed)
        {
            if (toWindow != nullptr)
                toWindow (allowed);

            note (allowed);
        };
    }

    int endsSeen() const noexcept       { return ends; }
    bool isAllowed() const noexcept     { return allowedNow; }

private:
    bool allowedNow = true;
    int ends = 0;
};
