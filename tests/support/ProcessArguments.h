#pragma once

// The argument and environment lists a test hands a child program, made
// before the fork: the child only passes them to execve. Header-only.
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace ProcessArguments
{
    // Variables to set, or with no value to remove, for the child alone.
    using Changes = std::map<std::string, std::optional<std::string>>;

    // This process's environment with the changes made.
    inline std::vector<std::string> environmentWith (const Changes& changes)
    {
        std::vector<std::string> environment;

        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text = *entry;

            if (changes.count (text.substr (0, text.find ('='))) == 0)
                environment.push_back (text);
        }

        for (const auto& [name, value] : changes)
            if (value)
                environment.push_back (name + "=" + *value);

        return environment;
    }

    // The null-ended list execve takes; valid while the texts are.
    inline std::vector<char*> pointersTo (std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;

        for (auto& text : texts)
            pointers.push_back (text.data());

        pointers.push_back (nullptr);
        return pointers;
    }
}
