/*
 * Decides everything the command line can ask by reading the arguments into one Reading. That
 * Reading is help, the version, a refusal with its message, or opening the window with the files
 * it names. answerCommandLine turns the first three into text and an exit status for the terminal,
 * and gives nothing when the window is to open. settingsFileNamed reads the same arguments again
 * and gives the one file only in that case. read keeps no state, so both always agree on the same
 * arguments.
 */
#include "shell/app/CommandLine.h"

#include "desktop/DisplayCheck.h"

namespace
{
    const char* const commandName = "qz61-editor";

    struct Reading
    {
        enum class Action { openWindow, help, version, refuse } action = Action::openWindow;
        std::vector<std::string> files;
        std::string refusal;
    };

    // The second line points at --help, so every refusal ends with two lines.
    std::string refusal (const std::string& what)
    {
        return std::string (commandName) + ": " + what + "\n"
             + "Try '" + commandName + " --help' for more information.\n";
    }

    // The first argument that answers decides; files only count when none does.
    Reading read (const std::vector<std::string>& arguments)
    {
        Reading reading;
        // After "--" every argument is a file, even "-x" or "--help".
        bool options = true;

        for (const auto& argument : arguments)
        {
            if (options && argument == "--")
            {
                options = false;
                continue;
            }

            // The first answering argument wins: "--help --bogus" shows help, while "--bogus
            // --help" is refused.
            if (options && argument == "--help")
                return { Reading::Action::help, {}, {} };

            if (options && argument == "--version")
                return { Reading::Action::version, {}, {} };

            // A lone "-" is refused here too; an empty argument falls through as a file.
            if (options && ! argument.empty() && argument[0] == '-')
                return { Reading::Action::refuse, {}, refusal ("unknown option '" + argument + "'") };

            reading.files.push_back (argument);
        }

        // Counted only once the loop ends: "a b" is refused with "not 2", but "a b --help"
        // returned help first.
        if (reading.files.size() > 1)
            return { Reading::Action::refuse, {}, refusal ("one settings file at a time, not " + std::to_string (reading.files.size())) };

        return reading;
    }
}

std::optional<CommandLineAnswer> answerCommandLine (const std::vector<std::string>& arguments,
                                                    const std::string& applicationName,
                                                    const std::string& version)
{
    const auto reading = read (arguments);

    switch (reading.action)
    {
        case Reading::Action::help:
            return CommandLineAnswer { std::string ("Usage: ") + commandName + " [--help] [--version] [FILE]\n"
                                       + applicationName + ": edits the settings of the QZ61 keyboard and sends them to it.\n"
                                       "FILE, a settings file (.qz6), is loaded at start as File > Load loads it.\n"
                                       "\n"
                                       "  --help     show this help and exit\n"
                                       "  --version  show the version and exit\n"
                                       "  --         end of the options: the next argument is the file\n",
                                       0 };

        case Reading::Action::version:
            return CommandLineAnswer { applicationName + " " + version + "\n", 0 };

        case Reading::Action::refuse:
            // The true sends the refusal to standard error.
            return CommandLineAnswer { reading.refusal, 2, true };

        case Reading::Action::openWindow:
            break;
    }

    // Nothing to answer: the caller opens the window.
    return std::nullopt;
}

std::optional<std::string> settingsFileNamed (const std::vector<std::string>& arguments)
{
    const auto reading = read (arguments);

    if (reading.action != Reading::Action::openWindow || reading.files.empty())
        return std::nullopt;

    return reading.files.front();
}

std::string noDisplayMessage (const char* displayVariable)
{
    return DisplayCheck::noDisplayLine (commandName, displayVariable) + "\n";
}
