#pragma once

#include <string>
#include <vector>

namespace keyflash
{

// What Keyflash's command line asks for: the window (no arguments), or an
// answer on the terminal that needs no display.
struct CommandLine
{
    enum class Action { openWindow, showHelp, showVersion, refuse };

    Action action = Action::openWindow;
    std::string refusedArgument;   // with Action::refuse

    // The arguments after the program's name; the first one decides.
    static CommandLine read (const std::vector<std::string>& arguments);

    // What goes to the terminal for each action but the window, ending in a line end.
    static std::string helpText();
    static std::string versionText (const std::string& version);
    static std::string refusalText (const std::string& argument);
};

} // namespace keyflash
