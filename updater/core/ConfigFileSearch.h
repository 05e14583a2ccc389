#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keyflash
{

// Where the settings file "Config.ini" is looked for, in this order:
// 1. beside the program, when it is there (the build folder, or a copy kept
//    with the program);
// 2. the user's own copy: $XDG_CONFIG_HOME/keyflash when that variable holds
//    an absolute path, else ~/.config/keyflash;
// 3. the installed default, in the install's data folder, found from the
//    program's folder, so that a staged or moved install finds its own.
// The first of these that is a file is the one read.
class ConfigFileSearch
{
public:
    struct Places
    {
        std::string programFolder;     // the folder that holds the running program
        std::string installedFolder;   // the installed default's folder: relative to programFolder, or absolute
        std::string configHome;        // $XDG_CONFIG_HOME as set; empty or relative means unset
        std::string home;              // the user's home folder; empty when unknown
    };

    explicit ConfigFileSearch (Places places);

    // This process's places: the program's real folder (symbolic links
    // resolved, whatever name it was started by), XDG_CONFIG_HOME, and HOME
    // or else the home folder of the user's account.
    static Places placesOfThisProcess (std::string installedFolder);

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
