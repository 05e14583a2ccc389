#include "core/ConfigFileSearch.h"

#include "core/IniConfig.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace keyflash
{
namespace
{
namespace fs = std::filesystem;

std::string environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? value : "";
}

std::string accountHome()
{
    std::vector<char> buffer (16384);
    passwd entry {};
    passwd* found = nullptr;

    if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr)
        return found->pw_dir;

    return {};
}

bool isAbsolute (const std::string& path)
{
    return ! path.empty() && path.front() == '/';
}

std::string inFolder (const fs::path& folder)
{
    return (folder / IniConfig::fileName).lexically_normal().string();
}
} // namespace

ConfigFileSearch::ConfigFileSearch (Places placesToSearch) : places (std::move (placesToSearch)) {}

ConfigFileSearch::Places ConfigFileSearch::placesOfThisProcess (std::string installedFolder)
{
    Places found;
    found.installedFolder = std::move (installedFolder);

    // The kernel's own record of the program, not the name it was started
    // by: started through PATH, that name holds no folder at all.
    std::error_code error;
    const auto program = fs::read_symlink ("/proc/self/exe", error);

    if (! error && program.is_absolute())
        found.programFolder = program.parent_path().string();

    found.configHome = environment ("XDG_CONFIG_HOME");
    found.home = environment ("HOME");

    if (! isAbsolute (found.home))
        found.home = accountHome();

    return found;
}

std::vector<std::string> ConfigFileSearch::candidates() const
{
    std::vector<std::string> paths;

    if (isAbsolute (places.programFolder))
        paths.push_back (inFolder (places.programFolder));

    if (isAbsolute (places.configHome))
        paths.push_back (inFolder (fs::path (places.configHome) / "keyflash"));
    else if (isAbsolute (places.home))
        paths.push_back (inFolder (fs::path (places.home) / ".config" / "keyflash"));

    if (isAbsolute (places.installedFolder))
        paths.push_back (inFolder (places.installedFolder));
    else if (isAbsolute (places.programFolder) && ! places.installedFolder.empty())
        paths.push_back (inFolder (fs::path (places.programFolder) / places.installedFolder));

    return paths;
}

std::optional<std::string> ConfigFileSearch::find() const
{
    for (const auto& path : candidates())
    {
        std::error_code error;

        if (fs::is_regular_file (path, error))
            return path;
    }

    return std::nullopt;
}

} // namespace keyflash
