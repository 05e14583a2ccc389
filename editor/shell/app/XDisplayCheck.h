#pragma once

// True when the X display that DISPLAY names can be opened; without DISPLAY
// there is none to open. The framework would otherwise try ":0" and, when
// that fails too, end on a null display.
bool xDisplayCanBeOpened();
