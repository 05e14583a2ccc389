#include "shell/files/StartupImages.h"

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"

bool fillStartupImages (SettingsImage& current, SettingsImage& clean, const juce::File& workingCopy)
{
    if (workingCopy.existsAsFile() && loadSettingsFile (current, workingCopy.getFullPathName()))
    {
        clean = current;
        return true;
    }

    // A working copy that fails its checks is ignored (the failed load left the
    // fresh image untouched): starting from an empty image would let a later
    // send push zeros to the keyboard.
    loadBuiltInImage (current, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
    clean = current;
    return false;
}
