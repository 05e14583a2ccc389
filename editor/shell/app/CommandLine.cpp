#include "shell/app/CommandLine.h"

namespace
{
    const char* const commandName = "qz61-editor";
}

std::optional<CommandLineAnswer> answerCommandLine (const std::vector<std::string>& arguments,
                                                    const std::string& applicationName,
                                                    const std::string& version)
{
    for (const auto& argument : arguments)
    {
        if (argument == "--help")
            return CommandLineAnswer { std::string ("Usage: ") + commandName + " [--help] [--version]\n"
                                       + applicationName + ": edits the settings of the QZ61 keyboard and sends them to it.\n"
                                       "\n"
                                       "  --help     show this help and exit\n"
                                       "  --version  show the version and exit\n",
                                       0 };

        if (argument == "--version")
            return CommandLineAnswer { applicationName + " " + version + "\n", 0 };
    }

    return std::nullopt;
}

std::string noDisplayMessage (const char* displayVariable)
{
    const std::string display = displayVariable != nullptr ? displayVariable : "";

    return std::string (commandName) + ": no X display could be opened"
         + (display.empty() ? std::string (" (DISPLAY is not set)") : " (DISPLAY is \"" + display + "\")") + "\n";
}
