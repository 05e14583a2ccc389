/*
 * Turns the program's arguments into one action by looking only at the first of them, and builds
 * the texts printed for the actions answered on the terminal.
 */
#include "core/CommandLine.h"

namespace keyflash
{

CommandLine CommandLine::read (const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return {};

    const auto& first = arguments.front();

    if (first == "--help")
        return { Action::showHelp, {} };

    if (first == "--version")
        return { Action::showVersion, {} };

    // Arguments after the first are ignored, even after --help; any other first argument is
    // refused and kept for refusalText.
    return { Action::refuse, first };
}

std::string CommandLine::helpText()
{
    return "Usage: keyflash [--help | --version]\n"
           "Writes new firmware into a QZ61 in update mode from an update file (.dat),\n"
           "chosen in its window.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

std::string CommandLine::versionText (const std::string& version)
{
    return "Keyflash " + version + "\n";
}

std::string CommandLine::refusalText (const std::string& argument)
{
    return "keyflash: unknown argument '" + argument + "'\n"
           "Try 'keyflash --help' for more information.\n";
}

} // namespace keyflash
