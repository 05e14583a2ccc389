#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's answer on the terminal to "--help" and "--version", given
// before any window is opened. Any other argument starts the window as before.
struct CommandLineAnswer
{
    std::string text;
    int exitStatus = 0;
};

// The arguments without the program's own name.
std::optional<CommandLineAnswer> answerCommandLine (const std::vector<std::string>& arguments,
                                                    const std::string& applicationName,
                                                    const std::string& version);

// The one line told when no window can be opened.
std::string noDisplayMessage (const char* displayVariable);
