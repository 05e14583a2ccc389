/*
 * Turns system error numbers from failed file operations into one-sentence explanations that name
 * the path in its home-relative form. Writing and reading each map their own path errors and share
 * the disk-level ones.
 */
#include "FileProblem.h"

#include <cerrno>
#include <cstring>

namespace FileProblem
{
    juce::String pathForUser (const juce::File& file)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        // A home of "/" is skipped; otherwise every path would be shown relative to it.
        if (home.getFullPathName().length() > 1 && file.isAChildOf (home))
            return "~/" + file.getRelativePathFrom (home);

        return file.getFullPathName();
    }

    namespace
    {
        // Reasons that do not depend on the path, shared by writeReason and readReason.
        juce::String commonReason (int error)
        {
            switch (error)
            {
                case ENOSPC:
                case EDQUOT:        return "The disk is full.";
                case EROFS:         return "The disk is read-only.";
                case EIO:           return "The disk reported an error.";
                case ENAMETOOLONG:  return "The name is too long.";
                case ELOOP:         return "The path has too many symbolic links.";
                case EMFILE:
                case ENFILE:        return "Too many files are open.";
                // Any other number falls back to the system's own text for it.
                default:            return "The system reported: " + juce::String (std::strerror (error)) + ".";
            }
        }
    }

    juce::String writeReason (int error, const juce::File& folder)
    {
        const auto where = pathForUser (folder);

        switch (error)
        {
            case EACCES:
            case EPERM:     return "You may not write in " + where + ".";
            case ENOENT:    return "The folder " + where + " does not exist.";
            // For writing, a path part that is not a folder is blamed on the given folder; for
            // reading, on some part of the file's path.
            case ENOTDIR:   return where + " is not a folder.";
            default:        return commonReason (error);
        }
    }

    juce::String readReason (int error, const juce::File& file)
    {
        const auto what = pathForUser (file);

        switch (error)
        {
            case EACCES:
            case EPERM:     return "You may not read " + what + ".";
            case ENOENT:    return "The file " + what + " does not exist.";
            case EISDIR:    return what + " is a folder.";
            case ENOTDIR:   return "A part of " + what + " is not a folder.";
            default:        return commonReason (error);
        }
    }
}
