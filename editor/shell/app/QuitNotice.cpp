/*
 * Builds one line: the name, the reason, then nothing edited, edits kept at the working copy's
 * path, or not kept with the error, e.g. "Editor: ending on SIGTERM; nothing was edited."
 */
#include "shell/app/QuitNotice.h"

#include "store/FileProblem.h"

juce::String quitNotice (const juce::String& applicationName, const juce::String& why,
                         const EditKeeping::KeptEdits& kept, const juce::File& workingCopy)
{
    const auto where = FileProblem::pathForUser (workingCopy);
    auto line = applicationName + ": " + why;

    if (! kept.anyEdits)
        line += "; nothing was edited.";
    else if (kept.result.wasOk())
        line += "; the edits are kept for the next start in " + where + ".";
    else
        line += "; the edits could not be kept for the next start in " + where + ": " + kept.result.getErrorMessage();

    return line + "\n";
}
