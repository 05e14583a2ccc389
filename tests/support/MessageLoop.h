#pragma once

#include <functional>

// Runs the message loop until the condition holds or the time-out ends;
// true when the condition held.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the message loop until everything posted before the call has been
// delivered (the queue is first in, first out): asynchronous change
// notifications and posted calls have run when it returns true.
bool deliverPostedMessages (int timeoutMs = 5000);

// Runs the message loop for about the given time: lets posted work and
// repaints happen. Never a synchronisation point of a test.
void pumpMessages (int milliseconds = 20);
