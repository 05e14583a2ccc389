#include "DataFolder.h"

#include <sys/stat.h>

namespace DataFolder
{
    juce::File location()
    {
        const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

        const auto base = juce::File::isAbsolutePath (xdgDataHome)
                              ? juce::File (xdgDataHome)
                              : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

        return base.getChildFile ("qz61");
    }

    bool ensureExists()
    {
        const auto folder = location();

        if (folder.isDirectory())
            return true;

        if (! folder.getParentDirectory().createDirectory())
            return false;

        return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
    }

    juce::File workingCopy()   { return location().getChildFile ("Temp_Config"); }
    juce::File manual()        { return location().getChildFile ("Varnholt_QZ61Editor_Owner's Manual.pdf"); }
}
