/*
 * Example: a reason that already contains the file's shown path gives two lines, first and reason;
 * any other reason gives three.
 */
#include "shell/files/FileTexts.h"

#include "store/FileProblem.h"

juce::String FileTexts::failureText (const juce::String& first, const juce::File& file, const juce::String& reason)
{
    const auto where = FileProblem::pathForUser (file);

    if (reason.contains (where))
        return first + "\n" + reason;

    return first + "\n" + where + "\n" + reason;
}
