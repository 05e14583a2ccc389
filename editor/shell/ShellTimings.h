#pragma once

// Every timing of the main window in one place; tests shorten them.
struct ShellTimings
{
    // A menu button's menu opens this long after the press, once the press
    // itself has been handled.
    int menuOpenDelayMs = 50;

    // The progress box reports a stall when neither of its bars has moved by
    // a whole percent for longer than this.
    int progressStallMs = 3001;

    // A mode change waits this long at most for the running transfer job.
    int modeChangeJobWaitMs = 20000;

    // The working copy is compared with the settings this often, and
    // written when they differ: an edit is on disk about a second later,
    // and a burst of edits (a fader dragged) is written once a look.
    int workingCopyCheckMs = 1000;
};
