#pragma once

#include <functional>

// Runs the message loop until the condition holds or the time-out ends;
// true when the condition held.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the message loop for about the given time: lets posted work and
// repaints happen. Never a synchronisation point of a test.
void pumpMessages (int milliseconds = 20);
