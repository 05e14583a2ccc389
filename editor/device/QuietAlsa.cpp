/*
 * On Linux, installs once per process an ALSA error handler that discards every message; elsewhere
 * the call does nothing.
 */
#include "QuietAlsa.h"

#if defined (__linux__)
 #include <alsa/asoundlib.h>
#endif

#include <mutex>

#if defined (__linux__)
namespace
{
    void ignoreAlsaError (const char*, int, const char*, int, const char*, ...) {}
}
#endif

void keepAlsaLibraryQuiet()
{
   #if defined (__linux__)
    static std::once_flag installed;
    std::call_once (installed, [] { snd_lib_error_set_handler (ignoreAlsaError); });
   #endif
}
