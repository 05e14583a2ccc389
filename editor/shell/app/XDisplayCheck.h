#pragma once

// True when DISPLAY names a display; without it there is none to open. The
// framework would otherwise try ":0".
bool xDisplayNamed();

// True when the framework's own connection to the display is open; the first
// call opens it. Called on the message thread before any window is made.
bool frameworkDisplayOpened();
