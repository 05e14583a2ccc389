#pragma once

#include <chrono>

// Every timing and retry limit of the keyboard link, in one place. The link
// takes a copy at construction; tests shorten them.
struct LinkTimings
{
    using ms = std::chrono::milliseconds;

    ms replyTimeout { 500 };         // longest wait for one answer
    ms keepAlivePeriod { 800 };      // idle time between keep-alives
    ms keepAliveAfterBusy { 50 };    // idle time after a busy period before a keep-alive
    ms watchdog { 5000 };            // nothing sent for this long: the keyboard counts as gone
    ms portRefresh { 500 };          // port lists re-read on the message thread
    ms connectSettle { 100 };        // after closing the old ports, before opening new ones
    ms busyClaimWait { 250 };        // a transfer waits this long for the link to come free
    ms modeRetryPause { 100 };       // between unanswered "EDIT" attempts

    int modeAttempts = 11;           // "EDIT" attempts before the keyboard counts as gone
    int sendRetryLimit = 5;          // repeats of one package before a send gives up
    int receiveFailureLimit = 9;     // failures in a row after which a reception gives up
};
