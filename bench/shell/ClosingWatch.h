#pragma once

#include <functional>

// How often the window was allowed to close again after it was held: each
// mode change ends so, and each transfer outside one. It sits in the hook
// that tells the main window, whose own use of it still runs. Message
// thread; it must outlive the component that calls the hook.
class ClosingWatch
{
public:
    explicit ClosingWatch (std::function<void (bool allowed)>& hook)
    {
        hook = [this, toWindow = hook] (bool allowed)
        {
            if (toWindow != nullptr)
                toWindow (allowed);

            if (allowed && ! closingAllowed)
                ++ends;

            closingAllowed = allowed;
        };
    }

    int endsSeen() const noexcept       { return ends; }

private:
    bool closingAllowed = true;
    int ends = 0;
};
