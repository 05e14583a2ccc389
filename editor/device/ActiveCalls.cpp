/*
 * Counts live Scope objects under one mutex. When the count drops to zero, every thread blocked in
 * waitUntilNone is woken.
 */
#include "ActiveCalls.h"

ActiveCalls::Scope::Scope (ActiveCalls& owner) : calls (owner)
{
    const std::lock_guard<std::mutex> guard (calls.lock);
    ++calls.count;
}

ActiveCalls::Scope::~Scope()
{
    const std::lock_guard<std::mutex> guard (calls.lock);

    if (--calls.count == 0)
        calls.ended.notify_all();
}

void ActiveCalls::waitUntilNone()
{
    std::unique_lock<std::mutex> guard (lock);
    ended.wait (guard, [this] { return count == 0; });
}
