#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "device/QZ61ADevice.h"

// Keeps every report of a link, in order, with the thread it came on: the
// outcome of each transfer made through it, the progress of those
// transfers and the incoming messages once listenTo() ran. Any thread.
class LinkReports final
{
public:
    enum class Kind { pop, push, globalPop, globalPush, cancel, progress, incoming };

    struct Report
    {
        Kind kind = Kind::progress;
        juce::String status;
        bool hasData = false;
        MidiBytes data;           // a received block, or an incoming message
        int value = 0;
        bool receiving = false;
        std::thread::id thread;
    };

    // Called on the reporting thread, after the report is kept.
    std::function<void (int value, bool receiving)> onProgress;
    std::function<void (const MessageRecord&)> onIncoming;

    // Keeps the link's incoming messages until stopListening() or the link goes.
    void listenTo (QZ61ADevice& device);
    void stopListening()                                 { listening.end(); }

    // The link's transfers, their outcome and progress kept (a cancel as Kind::cancel).
    TransferOutcome sendGlobal (QZ61ADevice& device, const uint8_t* globalBlock, int number);
    TransferOutcome sendMulti (QZ61ADevice& device, const uint8_t* multiBlock, int number, bool current);
    TransferOutcome receiveGlobal (QZ61ADevice& device);
    TransferOutcome receiveMulti (QZ61ADevice& device, int number, bool current);

    TransferProgress progressOutlet (bool receiving);
    void keepOutcome (Kind kind, const TransferOutcome& outcome);

    std::vector<Report> reports() const;
    std::vector<Report> results() const;                 // everything but progress and incoming
    std::vector<int> progress() const;
    std::vector<MidiBytes> incoming() const;
    bool waitForResults (size_t count, std::chrono::milliseconds timeout) const;

private:
    void keep (Report report);

    mutable std::mutex lock;
    mutable std::condition_variable added;
    std::vector<Report> kept;
    MessagePump::Subscription listening;
};
