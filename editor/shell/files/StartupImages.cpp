#include "shell/files/StartupImages.h"

#include "resources/EmbeddedResources.h"
#include "store/AtomicFile.h"
#include "store/SettingsFiles.h"

void loadFactoryImage (SettingsImage& image)
{
    loadBuiltInImage (image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
}

StartupReport fillStartupImages (SettingsImage& current, SettingsImage& clean, WorkingCopy& workingCopy,
                                 FolderUse use, juce::Time now)
{
    StartupReport report;
    const auto& file = workingCopy.file();
    const bool own = use == FolderUse::own;

    // Leftovers of a save that was cut off: never a user's file. Another
    // editor's may be a save under way.
    if (own)
        removeLeftoverTemporaries (file.getParentDirectory());

    if (file.exists())
    {
        const auto loaded = loadSettingsFile (current, file.getFullPathName());

        if (loaded.wasOk())
        {
            clean = current;
            report.fromWorkingCopy = true;
            report.unsavedEdits = own && workingCopy.holdsUnsavedEdits();
            return report;
        }

        // Kept, not overwritten: what of it is whole can be taken back. A
        // read-only start leaves it to the editor that keeps it.
        if (own)
        {
            report.refusedBecause = loaded.getErrorMessage();

            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            report.whole = findWholeBlocks (bytes);

            if (auto moved = workingCopy.keepAside (now, report.keptAs); moved.failed())
                report.notMovedBecause = moved.getErrorMessage();
        }
    }

    // Starting from an empty image would let a later send push zeros to the keyboard.
    loadFactoryImage (current);
    clean = current;
    return report;
}
