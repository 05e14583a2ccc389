#pragma once

// Keeps the ALSA library from writing its own errors to standard error: a
// machine without a sequencer would otherwise get one at every port listing.
// The program says in its own words what matters. Does nothing elsewhere.
void keepAlsaLibraryQuiet();
