/*
 * Records link callbacks as Reports, each stamped with its calling thread and appended under the
 * lock. added is notified so waitForResults wakes. Progress and incoming messages also go to the
 * optional hooks after they are kept. Readers copy the list under the lock and filter the copy.
 */
#include "RecordingCallback.h"

#include <algorithm>

void RecordingCallback::keep (Report report)
{
    report.thread = std::this_thread::get_id();

    {
        const std::lock_guard<std::mutex> guard (lock);
        kept.push_back (std::move (report));
    }

    added.notify_all();
}

void RecordingCallback::keepResult (Kind kind, const uint8_t* data, size_t size, const juce::String& status)
{
    Report report;
    report.kind = kind;
    report.status = status;
    // hasData follows the pointer alone, so a receive with a null pointer is kept without data.
    report.hasData = data != nullptr;

    // Copies size bytes, a count each override fixes.
    if (data != nullptr)
        report.data.assign (data, data + size);

    keep (std::move (report));
}

void RecordingCallback::incoming_CallBack (const MessageRecord& record)
{
    Report report;
    report.kind = Kind::incoming;
    report.data = record.bytes;
    keep (std::move (report));

    // onIncoming runs after the report is kept, without the lock.
    if (onIncoming)
        onIncoming (record);
}

void RecordingCallback::processBarUpdate (int value, bool receiving)
{
    Report report;
    report.kind = Kind::progress;
    report.value = value;
    report.receiving = receiving;
    keep (std::move (report));

    if (onProgress)
        onProgress (value, receiving);
}

std::vector<RecordingCallback::Report> RecordingCallback::reports() const
{
    // Returns a copy, so callers can read it while callbacks keep arriving.
    const std::lock_guard<std::mutex> guard (lock);
    return kept;
}

std::vector<RecordingCallback::Report> RecordingCallback::results() const
{
    std::vector<Report> out;

    for (auto& r : reports())
        if (r.kind != Kind::progress && r.kind != Kind::incoming)
            out.push_back (r);

    return out;
}

std::vector<int> RecordingCallback::progress() const
{
    std::vector<int> out;

    for (auto& r : reports())
        if (r.kind == Kind::progress)
            out.push_back (r.value);

    return out;
}

std::vector<MidiBytes> RecordingCallback::incoming() const
{
    std::vector<MidiBytes> out;

    for (auto& r : reports())
        if (r.kind == Kind::incoming)
            out.push_back (r.data);

    return out;
}

bool RecordingCallback::waitForResults (size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    // The predicate is rechecked on every notification. The call returns true once at least count
    // results are kept, and false at the timeout.
    return added.wait_for (guard, timeout, [&]
    {
        return static_cast<size_t> (std::count_if (kept.begin(), kept.end(), [] (const Report& r)
        {
            return r.kind != Kind::progress && r.kind != Kind::incoming;
        })) >= count;
    });
}
