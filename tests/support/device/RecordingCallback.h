/*
 * A TransCallback that turns callbacks into kept Reports. Receive callbacks copy a fixed count of
 * bytes from their data: 8192 for pop, 128 for global pop. Send and cancel callbacks keep only
 * their status. The two finished callbacks for push and pop, and showMessage, keep nothing.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "device/TransCallback.h"

// Keeps every report of the link, in order, with the thread it came on.
class RecordingCallback final : public TransCallback
{
public:
    // cancel is its own kind, apart from the transfer it ended.
    enum class Kind { pop, push, globalPop, globalPush, cancel, progress, incoming };

    struct Report
    {
        // value and receiving are meaningful only for progress reports.
        Kind kind = Kind::progress;
        juce::String status;
        bool hasData = false;
        MidiBytes data;           // a received block, or an incoming message
        int value = 0;
        bool receiving = false;
        // Filled in by keep() with the thread that made the callback.
        std::thread::id thread;
    };

    // Called on the reporting thread, after the report is kept.
    std::function<void (int value, bool receiving)> onProgress;
    // Called on the reporting thread, after the report is kept.
    std::function<void (const MessageRecord&)> onIncoming;

    std::vector<Report> reports() const;
    std::vector<Report> results() const;                 // everything but progress and incoming
    std::vector<int> progress() const;
    std::vector<MidiBytes> incoming() const;
    // Counts only results, not progress or incoming messages.
    bool waitForResults (size_t count, std::chrono::milliseconds timeout) const;

    // When data is non-null, 8192 bytes are copied from it.
    void pop_CallBack (const uint8_t* data, const juce::String& status) override       { keepResult (Kind::pop, data, 8192, status); }
    void push_CallBack (const juce::String& status) override                           { keepResult (Kind::push, nullptr, 0, status); }
    // Nothing is kept, so these never show in results().
    void pop_finished_CallBack() override                                              {}
    void push_finished_CallBack() override                                             {}
    void incoming_CallBack (const MessageRecord& record) override;
    // When data is non-null, 128 bytes are copied from it.
    void global_pop_finished_CallBack (const uint8_t* data, const juce::String& status) override   { keepResult (Kind::globalPop, data, 128, status); }
    void global_push_finished_CallBack (const juce::String& status) override          { keepResult (Kind::globalPush, nullptr, 0, status); }
    void cancel_CallBack (const juce::String& status) override                         { keepResult (Kind::cancel, nullptr, 0, status); }
    void processBarUpdate (int value, bool receiving) override;
    // Messages are ignored and leave no report.
    void showMessage (const juce::String&, const juce::String&) override               {}

private:
    void keepResult (Kind kind, const uint8_t* data, size_t size, const juce::String& status);
    void keep (Report report);

    // Guards kept; it is mutable so the const readers can lock it.
    mutable std::mutex lock;
    mutable std::condition_variable added;
    std::vector<Report> kept;
};
