/*
 * Each report is stamped with its calling thread and appended under the lock. added is then
 * notified, which wakes waitForResults. The transfer wrappers call the link's transfer with a
 * progress outlet, whose calls become progress reports, and keep the outcome once the call
 * returns. listenTo turns every message from the link's pump into an incoming report. Readers copy
 * the list under the lock and filter the copy.
 */
#include "LinkReports.h"

#include <algorithm>

void LinkReports::keep (Report report)
{
    report.thread = std::this_thread::get_id();

    {
        const std::lock_guard<std::mutex> guard (lock);
        kept.push_back (std::move (report));
    }

    added.notify_all();
}

void LinkReports::keepOutcome (Kind kind, const TransferOutcome& outcome)
{
    Report report;
    // A cancelled outcome is kept as cancel whatever the transfer was, with its text.
    report.kind = outcome.cancelled() ? Kind::cancel : kind;
    report.status = outcome.text;
    // Data is kept only for successful receives; sends never carry data.
    report.hasData = outcome.succeeded() && (kind == Kind::pop || kind == Kind::globalPop);

    if (report.hasData)
        report.data = outcome.data;

    keep (std::move (report));
}

TransferProgress LinkReports::progressOutlet (bool receiving)
{
    // The outlet captures this, so it must not be called after this LinkReports is gone.
    return [this, receiving] (int value)
    {
        Report report;
        report.kind = Kind::progress;
        report.value = value;
        report.receiving = receiving;
        keep (std::move (report));

        // onProgress runs after the report is kept, without the lock, on the reporting thread.
        if (onProgress)
            onProgress (value, receiving);
    };
}

void LinkReports::listenTo (QZ61ADevice& device)
{
    // The subscription lives in listening; stopListening() ends it.
    listening = device.getMessagePump().subscribe ([this] (const MessageRecord& record)
    {
        Report report;
        report.kind = Kind::incoming;
        report.data = record.bytes;
        keep (std::move (report));

        if (onIncoming)
            onIncoming (record);
    });
}

TransferOutcome LinkReports::sendGlobal (QZ61ADevice& device, const uint8_t* globalBlock, int number)
{
    auto outcome = device.getTransfers().sendGlobal (globalBlock, number, progressOutlet (false));
    // The outcome is kept only after the transfer call returns.
    keepOutcome (Kind::globalPush, outcome);
    return outcome;
}

TransferOutcome LinkReports::sendMulti (QZ61ADevice& device, const uint8_t* multiBlock, int number, bool current)
{
    auto outcome = device.getTransfers().sendMulti (multiBlock, number, current, progressOutlet (false));
    keepOutcome (Kind::push, outcome);
    return outcome;
}

TransferOutcome LinkReports::receiveGlobal (QZ61ADevice& device)
{
    auto outcome = device.getTransfers().receiveGlobal (progressOutlet (true));
    keepOutcome (Kind::globalPop, outcome);
    return outcome;
}

TransferOutcome LinkReports::receiveMulti (QZ61ADevice& device, int number, bool current)
{
    auto outcome = device.getTransfers().receiveMulti (number, current, progressOutlet (true));
    keepOutcome (Kind::pop, outcome);
    return outcome;
}

std::vector<LinkReports::Report> LinkReports::reports() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return kept;
}

std::vector<LinkReports::Report> LinkReports::results() const
{
    std::vector<Report> out;

    // reports() copies under the lock, so the filtering runs on the copy without holding it.
    for (auto& r : reports())
        if (r.kind != Kind::progress && r.kind != Kind::incoming)
            out.push_back (r);

    return out;
}

std::vector<int> LinkReports::progress() const
{
    std::vector<int> out;

    for (auto& r : reports())
        if (r.kind == Kind::progress)
            out.push_back (r.value);

    return out;
}

std::vector<MidiBytes> LinkReports::incoming() const
{
    std::vector<MidiBytes> out;

    for (auto& r : reports())
        if (r.kind == Kind::incoming)
            out.push_back (r.data);

    return out;
}

bool LinkReports::waitForResults (size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> guard (lock);
    // The predicate is rechecked on every notification. The call returns true once at least count
    // results exist, and false if the timeout passes first.
    return added.wait_for (guard, timeout, [&]
    {
        return static_cast<size_t> (std::count_if (kept.begin(), kept.end(), [] (const Report& r)
        {
            return r.kind != Kind::progress && r.kind != Kind::incoming;
        })) >= count;
    });
}
