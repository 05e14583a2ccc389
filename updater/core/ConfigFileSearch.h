#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keyflash
{

// Where the settings file "Config.ini" is looked for, in this order:
// 1. the user's own copy: $XDG_CONFIG_HOME/keyflash when that variable holds
//    an absolute path, else ~/.config/keyflash;
// 2. the system's copies: keyflash in each absolute folder of
//    $XDG_CONFIG_DIRS, in its order, or /etc/xdg/keyflash when it names none;
// 3. the program's default: beside the program in an uninstalled build
//    (its folder holds the build's marker file), else the installed default
//    in the install's data folder, found from the program's folder so that
//    a staged or moved install finds its own.
// The first of these that is a file is the one read.
class ConfigFileSearch
{
public:
    // Written beside the program by the build, never installed.
    static constexpr const char* buildMarkerName = "keyflash-build-tree";

    struct Places
    {
        std::string programFolder;     // the folder that holds the running program
        bool uninstalledBuild = false; // the program runs where the build made it
        std::string installedFolder;   // the installed default's folder: relative to programFolder, or absolute
        std::string configHome;        // $XDG_CONFIG_HOME as set; empty or relative means unset
        std::string configDirs;        // $XDG_CONFIG_DIRS as set: folders separated by ':'
        std::string home;              // the user's home folder; empty when unknown
    };

    explicit ConfigFileSearch (Places places);

    // This process's places: the program's real folder (symbolic links
    // resolved, whatever name it was started by) and whether the build's
    // marker lies there, XDG_CONFIG_HOME, XDG_CONFIG_DIRS, and HOME or else
    // the home folder of the user's account.
    static Places placesOfThisProcess (std::string installedFolder);

    // True when the folder holds the build's marker file.
    static bool isBuildFolder (const std::string& folder);

    // Every place in the order of the search; a place that cannot be formed
    // (no program folder, no home) is left out.
    std::vector<std::string> candidates() const;

    // The first candidate that is a file, following links; none when there
    // is none, and every setting takes its default.
    std::optional<std::string> find() const;

private:
    Places places;
};

} // namespace keyflash
