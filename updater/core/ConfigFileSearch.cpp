/*
 * Builds the ordered list of paths where the settings file may be, from the environment and the
 * program's location, and returns the first one that is a regular file. placesOfThisProcess
 * gathers the inputs once; candidates only combines strings, and find then checks each path in
 * turn.
 */
#include "core/ConfigFileSearch.h"

#include "core/IniConfig.h"

#include <algorithm>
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
    // An unset variable reads as empty, the same as one set to "".
    const char* value = std::getenv (name);
    return value != nullptr ? value : "";
}

std::string accountHome()
{
    // Uses a fixed 16 KiB buffer; if the account entry does not fit, getpwuid_r fails and the home
    // stays unknown.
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
    // Normalised lexically without touching the disk, so the folder "/a/./b/../c" gives a path
    // inside "/a/c".
    return (folder / IniConfig::fileName).lexically_normal().string();
}

// The absolute folders of a ':'-separated list; relative ones are not places.
std::vector<std::string> absoluteFolders (const std::string& list)
{
    std::vector<std::string> folders;
    std::string::size_type start = 0;

    while (start <= list.size())
    {
        // Each ':' ends a folder. "/a::b:/c" gives "/a", "", "b" and "/c", of which only "/a" and
        // "/c" are kept.
        const auto end = std::min (list.find (':', start), list.size());
        const auto folder = list.substr (start, end - start);

        if (isAbsolute (folder))
            folders.push_back (folder);

        start = end + 1;
    }

    return folders;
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

    // Left empty when the link cannot be read or is not absolute, which also makes the build-tree
    // test false.
    if (! error && program.is_absolute())
        found.programFolder = program.parent_path().string();

    found.uninstalledBuild = isBuildFolder (found.programFolder);
    found.configHome = environment ("XDG_CONFIG_HOME");
    found.configDirs = environment ("XDG_CONFIG_DIRS");
    found.home = environment ("HOME");

    // A HOME that is unset or relative is replaced by the account's home folder, which may also be
    // empty.
    if (! isAbsolute (found.home))
        found.home = accountHome();

    return found;
}

bool ConfigFileSearch::isBuildFolder (const std::string& folder)
{
    std::error_code error;
    return isAbsolute (folder) && fs::is_regular_file (fs::path (folder) / buildMarkerName, error);
}

std::vector<std::string> ConfigFileSearch::candidates() const
{
    std::vector<std::string> paths;

    if (isAbsolute (places.configHome))
        paths.push_back (inFolder (fs::path (places.configHome) / "keyflash"));
    else if (isAbsolute (places.home))
        paths.push_back (inFolder (fs::path (places.home) / ".config" / "keyflash"));

    auto systemFolders = absoluteFolders (places.configDirs);

    if (systemFolders.empty())
        systemFolders.push_back ("/etc/xdg");

    for (const auto& folder : systemFolders)
        paths.push_back (inFolder (fs::path (folder) / "keyflash"));

    // At most one default path is added: the build folder of an uninstalled build, else an
    // absolute installedFolder, else installedFolder taken relative to the program's folder.
    if (places.uninstalledBuild && isAbsolute (places.programFolder))
        paths.push_back (inFolder (places.programFolder));
    else if (isAbsolute (places.installedFolder))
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

        // Errors such as a missing path or denied access count as "not a file", and the search
        // moves on.
        if (fs::is_regular_file (path, error))
            return path;
    }

    return std::nullopt;
}

} // namespace keyflash
