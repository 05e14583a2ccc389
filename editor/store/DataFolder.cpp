/*
 * Resolves the editor's data folder from the environment and creates it, with any missing parents,
 * one level at a time, so that each failure becomes a sentence naming the path at fault.
 */
#include "DataFolder.h"

#include "FileProblem.h"

#include <cerrno>
#include <sys/stat.h>

namespace DataFolder
{
    juce::File location()
    {
        const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

        // An unset, empty or relative XDG_DATA_HOME falls back to the home folder's .local/share.
        const auto base = juce::File::isAbsolutePath (xdgDataHome)
                              ? juce::File (xdgDataHome)
                              : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

        return base.getChildFile ("qz61");
    }

    juce::Result ensureExists()
    {
        return ensureExists (location());
    }

    juce::Result ensureExists (const juce::File& folder)
    {
        if (folder.isDirectory())
            return juce::Result::ok();

        if (folder.exists())
            return juce::Result::fail (FileProblem::pathForUser (folder) + " is a file, not a folder.");

        // Each missing parent in turn, so that the failure names the folder that refused.
        juce::Array<juce::File> missing;

        // Walks up to the first existing folder or the root; inserting at the front puts the
        // outermost missing folder first, so /a/b/c with only /a present gives b, then c.
        for (auto f = folder; ! f.isDirectory() && f.getParentDirectory() != f; f = f.getParentDirectory())
            missing.insert (0, f);

        for (const auto& f : missing)
        {
            // Only the data folder itself is private; parents made on the way get the usual 0755,
            // both subject to the umask.
            const auto mode = f == folder ? 0700 : 0755;

            if (::mkdir (f.getFullPathName().toRawUTF8(), static_cast<mode_t> (mode)) == 0)
                continue;

            // Taken before anything else can set it: the look below does.
            const auto error = errno;

            // A folder that exists after a failed mkdir, as when another process made it
            // meanwhile, counts as made.
            if (! f.isDirectory())
            {
                if (error == EEXIST || error == ENOTDIR)
                    return juce::Result::fail (FileProblem::pathForUser (f.exists() ? f : f.getParentDirectory())
                                               + " is a file, not a folder.");

                return juce::Result::fail (FileProblem::writeReason (error, f.getParentDirectory()));
            }
        }

        return juce::Result::ok();
    }

    juce::File workingCopy()   { return location().getChildFile ("Temp_Config"); }
    juce::File manual()        { return location().getChildFile ("Varnholt_QZ61Editor_Owner's Manual.pdf"); }
}
