/*
 * Keeps the working copy and its ".unsaved" marker in step. When the edits are unsaved, save
 * writes the marker before the image; otherwise it deletes the marker after the image is written,
 * so a failure between the two steps leaves a marker rather than losing one. keepAside renames a
 * damaged copy to a timestamped sibling. If the rename fails, keepAside keeps the reason in
 * keptBecause, and every later save refuses so that the damaged file is not overwritten.
 */
#include "WorkingCopy.h"

#include "AtomicFile.h"
#include "FileProblem.h"
#include "SettingsFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace
{
    const char* const markerText = "The working copy beside this file holds edits that no settings file holds.\n";
}

WorkingCopy::WorkingCopy (juce::File workingCopy) : copy (std::move (workingCopy)) {}

juce::File WorkingCopy::marker() const
{
    return copy.getSiblingFile (copy.getFileName() + ".unsaved");
}

bool WorkingCopy::holdsUnsavedEdits() const
{
    return marker().existsAsFile();
}

juce::Result WorkingCopy::save (const SettingsImage& image, bool unsavedEdits)
{
    if (keptBecause.isNotEmpty())
        return juce::Result::fail ("The damaged working copy could not be moved aside: " + keptBecause);

    if (unsavedEdits)
        if (auto marked = replaceFileContent (marker(), markerText, std::char_traits<char>::length (markerText)); marked.failed())
            return marked;

    // saveSettingsFile refreshes the sums and count of the image it is given, so it gets a heap
    // copy of over 1 MB instead of the caller's const image.
    auto written = std::make_unique<SettingsImage> (image);

    if (auto saved = saveSettingsFile (*written, copy.getFullPathName()); saved.failed())
        return saved;

    // A marker left by a failed removal only makes the next start ask once more.
    if (! unsavedEdits)
        marker().deleteFile();

    return juce::Result::ok();
}

juce::Result WorkingCopy::keepAside (juce::Time now, juce::File& keptAs)
{
    const auto stamp = now.formatted ("%Y-%m-%d-%H%M%S");
    keptAs = copy.getSiblingFile (copy.getFileName() + ".damaged-" + stamp);

    // If ".damaged-<stamp>" already exists, "-2" is tried, then "-3", and so on until a name is
    // free.
    for (int n = 2; keptAs.exists(); ++n)
        keptAs = copy.getSiblingFile (copy.getFileName() + ".damaged-" + stamp + "-" + juce::String (n));

    if (std::rename (copy.getFullPathName().toRawUTF8(), keptAs.getFullPathName().toRawUTF8()) != 0)
    {
        keptBecause = FileProblem::writeReason (errno, copy.getParentDirectory());
        // On failure keptAs names the damaged copy, which stays where it was.
        keptAs = copy;
        return juce::Result::fail (keptBecause);
    }

    // The marker belonged to the damaged copy.
    marker().deleteFile();
    return juce::Result::ok();
}
