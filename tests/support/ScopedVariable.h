/*
 * Sets or clears one environment variable, and on destruction puts back the value it had, or its
 * absence.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears an environment variable for the owner's time.
class ScopedVariable
{
public:
    ScopedVariable (const char* variableName, const char* value) : name (variableName)
    {
        // The old value is copied, because the text getenv returns may change with the next
        // setenv.
        if (const char* old = std::getenv (name))
            saved = old;

        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedVariable()
    {
        if (saved)
            ::setenv (name, saved->c_str(), 1);
        else
            ::unsetenv (name);
    }

    ScopedVariable (const ScopedVariable&) = delete;
    ScopedVariable& operator= (const ScopedVariable&) = delete;

private:
    // This is the caller's pointer, not a copy, so the name must outlive the object.
    const char* name;
    std::optional<std::string> saved;
};
