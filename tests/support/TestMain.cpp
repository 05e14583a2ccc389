#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "resources/EmbeddedResources.h"
#include "support/ScratchFolder.h"

#if defined (__linux__)
 #include <X11/Xlib.h>

namespace
{
    // The framework ignores X errors only in a standalone application. In a
    // test process, Xlib's own handler would end the process whenever another
    // test's window vanished while the framework looked at it.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}
#endif

// The first typeface made has the framework open every font file of the
// machine, which takes most of a test process's start. The tests draw only
// the embedded typeface, so the framework is shown an empty font folder; the
// programs that tests start as children look for their fonts as usual.
namespace
{
    juce::Typeface::Ptr embeddedTypefaceAlone()
    {
        ScratchFolder noFonts ("qz61-test-fonts");
        ::setenv ("JUCE_FONT_PATH", noFonts.path().toRawUTF8(), 1);

        auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                                 static_cast<size_t> (BinaryData::CantarellRegular_otfSize));
        ::unsetenv ("JUCE_FONT_PATH");
        return typeface;
    }
}

// Every test process runs with the framework initialised for GUI work, with
// its own data folder, so no test ever reads or writes the real home, and
// with the editor's embedded typeface. Tests of a program's own look install it.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    ScratchFolder dataHome ("qz61-test-data");
    ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);

   #if defined (__linux__)
    XSetErrorHandler (ignoreXError);
   #endif

    // Outlives the framework, which forgets it as the default when it ends.
    juce::LookAndFeel_V4 lookAndFeel;
    juce::ScopedJuceInitialiser_GUI framework;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // Text is drawn with the program's embedded typeface, never with whatever
    // fonts this machine happens to have. The name comes first: setting it
    // again, as the main component does, then keeps the typeface.
    lookAndFeel.setDefaultSansSerifTypefaceName (EmbeddedResources::typefaceName);
    lookAndFeel.setDefaultSansSerifTypeface (embeddedTypefaceAlone());

    return RUN_ALL_TESTS();
}
