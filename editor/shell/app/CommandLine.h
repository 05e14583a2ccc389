#pragma once

#include <optional>
#include <string>
#include <vector>

// The editor's command line: "--help" and "--version", answered on the
// terminal before any window is opened, and at most one settings file,
// which the window loads at start as File > Load does. "--" ends the
// options. Anything else is refused, on standard error with status 2.
struct CommandLineAnswer
{
    std::string text;
    int exitStatus = 0;
    // For standard error rather than standard output.
    bool isError = false;
};

// The arguments without the program's own name; nothing when the window opens.
std::optional<CommandLineAnswer> answerCommandLine (const std::vector<std::string>& arguments,
                                                    const std::string& applicationName,
                                                    const std::string& version);

// The settings file the arguments name, when the window opens.
std::optional<std::string> settingsFileNamed (const std::vector<std::string>& arguments);

// The one line told when no window can be opened.
std::string noDisplayMessage (const char* displayVariable);
