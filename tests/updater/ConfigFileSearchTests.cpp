/*
 * Tests ConfigFileSearch, which looks for Config.ini in an ordered list of places and returns the
 * first one that holds a real file. The places are the user's XDG_CONFIG_HOME (or ~/.config), then
 * each XDG_CONFIG_DIRS entry (or /etc/xdg), then either the installed folder or, in an uninstalled
 * build, the program's own folder. StagedPlaces lays real files out in a fresh scratch folder so
 * that find() can be checked against disk. candidates() is checked on made-up absolute paths
 * without touching disk. isBuildFolder and placesOfThisProcess are checked against a marker file
 * and against environment variables.
 */
#include "core/ConfigFileSearch.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

using namespace keyflash;

namespace
{
// A staged install in a scratch folder: the program in bin, the installed
// default in share/keyflash, a user's XDG_CONFIG_HOME, two system folders
// of XDG_CONFIG_DIRS and a home folder.
struct StagedPlaces
{
    // Each StagedPlaces owns its own scratch folder, so every case starts with no files staged.
    ScratchFolder scratch { "keyflash-config-search" };

    std::string path (const char* relative) const { return scratch.file (relative).getFullPathName().toStdString(); }

    // Fields in order: program folder, uninstalled flag, installed folder relative to the program,
    // configHome, configDirs, home. The program sits in "bin", so "../share/keyflash" leads to the
    // staged installed copy, and home is "home", so ~/.config becomes home/.config.
    ConfigFileSearch::Places places (std::string configHome, std::string configDirs = {}, bool uninstalled = false) const
    {
        return { path ("bin"), uninstalled, "../share/keyflash", std::move (configHome), std::move (configDirs), path ("home") };
    }

    // Joined with ':' in the form XDG_CONFIG_DIRS takes, xdg1 ahead of xdg2, so the order of
    // system copies can be checked.
    std::string systemFolders() const { return path ("xdg1") + ":" + path ("xdg2"); }

    // Creates the file's parent folder first, because the staged places are not there until
    // something is written into them.
    void write (const char* relative) const
    {
        const auto file = scratch.file (relative);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("IDS_STRING_CAPTION = " + juce::String (relative) + "\n"));
    }
};

const char* const beside    = "bin/Config.ini";
// Lies under "config", which is what an absolute XDG_CONFIG_HOME points at in these cases
// (staged.path ("config")).
const char* const userCopy  = "config/keyflash/Config.ini";
const char* const homeCopy  = "home/.config/keyflash/Config.ini";
const char* const system1   = "xdg1/keyflash/Config.ini";
const char* const system2   = "xdg2/keyflash/Config.ini";
const char* const installed = "share/keyflash/Config.ini";
} // namespace

TEST (ConfigFileSearch, TakesTheFirstPlaceThatHoldsTheFile)
{
    enum class ConfigHome { absolute, unset, relative };
    enum class Program { installed, uninstalled };

    struct Case
    {
        const char* what;
        std::vector<const char*> files;
        ConfigHome configHome;
        Program program;
        const char* expected;   // nullptr: none found
    };

    // With every place filled, only the search order decides the result.
    const auto all = std::vector<const char*> { beside, userCopy, homeCopy, system1, system2, installed };

    const Case cases[] = {
        { "the user's copy first", all, ConfigHome::absolute, Program::installed, userCopy },
        { "the user's copy first, also in a build", all, ConfigHome::absolute, Program::uninstalled, userCopy },
        { "XDG_CONFIG_HOME set: ~/.config is not looked at", { homeCopy, installed }, ConfigHome::absolute, Program::installed, installed },
        { "XDG_CONFIG_HOME unset: ~/.config", { userCopy, homeCopy, installed }, ConfigHome::unset, Program::installed, homeCopy },
        { "a relative XDG_CONFIG_HOME counts as unset", { userCopy, homeCopy, installed }, ConfigHome::relative, Program::installed, homeCopy },
        { "the system's copies next, in their order", { beside, system1, system2, installed }, ConfigHome::absolute, Program::installed, system1 },
        { "the second system folder", { beside, system2, installed }, ConfigHome::absolute, Program::uninstalled, system2 },
        { "installed: beside the program is never read", { beside, installed }, ConfigHome::absolute, Program::installed, installed },
        { "installed: beside the program alone is not read", { beside }, ConfigHome::unset, Program::installed, nullptr },
        { "in a build: the copy beside the program, not an installed one", { beside, installed }, ConfigHome::absolute, Program::uninstalled, beside },
        { "only the installed default", { installed }, ConfigHome::absolute, Program::installed, installed },
        { "only the installed default, XDG_CONFIG_HOME unset", { installed }, ConfigHome::unset, Program::installed, installed },
        { "nowhere", {}, ConfigHome::absolute, Program::installed, nullptr },
    };

    for (const auto& c : cases)
    {
        StagedPlaces staged;

        for (const auto* file : c.files)
            staged.write (file);

        // Absolute points at the staged config folder. Relative gives the bare "config", which the
        // search must treat like unset. For example, with userCopy and homeCopy both present, a
        // relative value still yields homeCopy.
        const auto configHome = c.configHome == ConfigHome::absolute ? staged.path ("config")
                              : c.configHome == ConfigHome::relative ? std::string ("config")
                                                                      : std::string();
        const auto found = ConfigFileSearch (staged.places (configHome, staged.systemFolders(),
                                                            c.program == Program::uninstalled)).find();

        // A null expected path means find() must return no path at all, not an empty string.
        if (c.expected == nullptr)
            EXPECT_EQ (found, std::nullopt) << c.what;
        else
            EXPECT_EQ (found, std::optional<std::string> (staged.path (c.expected))) << c.what;
    }
}

// What stands in a place but is not a file is passed over; a link to a file
// counts as the file.
TEST (ConfigFileSearch, PassesOverWhatIsNotAFile)
{
    // Each make is a captureless lambda, so it converts to a plain function pointer. It stages
    // something that is not a plain file at userCopy.
    struct Case { const char* what; void (*make) (const StagedPlaces&); const char* expected; };

    const Case cases[] = {
        { "a folder named Config.ini",
          [] (const StagedPlaces& s) { ASSERT_TRUE (s.scratch.file (userCopy).createDirectory()); }, installed },
        { "a dangling link",
          [] (const StagedPlaces& s) { ASSERT_EQ (::symlink ("missing.ini", s.path (userCopy).c_str()), 0); }, installed },
        { "a link to a file",
          [] (const StagedPlaces& s) { s.write ("elsewhere.ini"); ASSERT_EQ (::symlink ("../../elsewhere.ini", s.path (userCopy).c_str()), 0); }, userCopy },
    };

    for (const auto& c : cases)
    {
        StagedPlaces staged;
        // The installed copy is the fallback, so a userCopy that is passed over must yield
        // installed.
        staged.write (installed);
        // The link cases need config/keyflash to exist before symlink can place a link in it.
        ASSERT_TRUE (staged.scratch.file ("config/keyflash").createDirectory());
        c.make (staged);

        // A followed link is reported under the link's own path, not under its target's.
        EXPECT_EQ (ConfigFileSearch (staged.places (staged.path ("config"), staged.systemFolders())).find(),
                   std::optional<std::string> (staged.path (c.expected))) << c.what;
    }
}

TEST (ConfigFileSearch, ListsItsPlacesInOrderAndLeavesOutThoseItCannotForm)
{
    using Places = ConfigFileSearch::Places;
    using List = std::vector<std::string>;

    struct Case { const char* what; Places places; List expected; };

    // "/usr/bin" plus "../share/keyflash" must collapse to "/usr/share/keyflash". "rel::/sys:"
    // splits into "rel", "", "/sys" and "", and only "/sys" is kept. When no entry is kept, the
    // /etc/xdg default stands in, as with an unset variable. Without a home or a program folder,
    // the places formed from them drop out of the list.
    const Case cases[] = {
        { "installed, every variable set", { "/opt/qz/bin", false, "../share/keyflash", "/cfg", "/sys1:/sys2", "/home/u" },
          { "/cfg/keyflash/Config.ini", "/sys1/keyflash/Config.ini", "/sys2/keyflash/Config.ini",
            "/opt/qz/share/keyflash/Config.ini" } },
        { "no XDG variables", { "/usr/bin", false, "../share/keyflash", "", "", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/etc/xdg/keyflash/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "XDG_CONFIG_DIRS: relative and empty entries are left out", { "/usr/bin", false, "../share/keyflash", "", "rel::/sys:", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/sys/keyflash/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "XDG_CONFIG_DIRS without an absolute folder", { "/usr/bin", false, "../share/keyflash", "", "rel:", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/etc/xdg/keyflash/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "an uninstalled build: beside the program last", { "/src/build/updater", true, "../share/keyflash", "", "", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/etc/xdg/keyflash/Config.ini", "/src/build/updater/Config.ini" } },
        { "an absolute installed folder", { "/usr/bin", false, "/etc/keyflash", "", "", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/etc/xdg/keyflash/Config.ini", "/etc/keyflash/Config.ini" } },
        { "no home", { "/usr/bin", false, "../share/keyflash", "", "", "" },
          { "/etc/xdg/keyflash/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "no program folder", { "", false, "../share/keyflash", "", "", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini", "/etc/xdg/keyflash/Config.ini" } },
        { "relative folders are not places", { "bin", true, "../share/keyflash", "cfg", "sys", "home" },
          { "/etc/xdg/keyflash/Config.ini" } },
    };

    // Comparing whole vectors checks the order and the count, not just membership.
    for (const auto& c : cases)
        EXPECT_EQ (ConfigFileSearch (c.places).candidates(), c.expected) << c.what;
}

// A program runs uninstalled only where the build's marker lies beside it.
TEST (ConfigFileSearch, AnUninstalledBuildIsKnownByItsMarker)
{
    ScratchFolder folder { "keyflash-build-marker" };
    const auto path = folder.path().toStdString();
    // A freshly created folder has no marker in it.
    EXPECT_FALSE (ConfigFileSearch::isBuildFolder (path));

    // The marker must be a file: a folder bearing its name is turned down.
    ASSERT_TRUE (folder.file (ConfigFileSearch::buildMarkerName).createDirectory());
    EXPECT_FALSE (ConfigFileSearch::isBuildFolder (path)) << "a folder of that name";
    ASSERT_TRUE (folder.file (ConfigFileSearch::buildMarkerName).deleteRecursively());

    ASSERT_TRUE (folder.file (ConfigFileSearch::buildMarkerName).replaceWithText (""));
    EXPECT_TRUE (ConfigFileSearch::isBuildFolder (path));
    EXPECT_FALSE (ConfigFileSearch::isBuildFolder ("")) << "no folder";
}

// The program's folder is where the program file really is, not where the
// name it was started by points; the user's folders come from the environment.
TEST (ConfigFileSearch, TakesThisProcesssPlacesFromTheSystem)
{
    // hostApplicationPath is the running executable itself, so its parent is the folder the test
    // expects as programFolder.
    const auto program = juce::File::getSpecialLocation (juce::File::hostApplicationPath);

    {
        const ScopedVariable configHome ("XDG_CONFIG_HOME", "/somewhere/config");
        const ScopedVariable configDirs ("XDG_CONFIG_DIRS", "/somewhere/xdg:/elsewhere/xdg");
        const ScopedVariable home ("HOME", "/somewhere/home");
        // Each value set in this block must come back as it was given, with no checks applied to
        // the XDG values.
        const auto places = ConfigFileSearch::placesOfThisProcess ("../share/keyflash");

        EXPECT_EQ (places.programFolder, program.getParentDirectory().getFullPathName().toStdString());
        EXPECT_FALSE (places.uninstalledBuild) << "a test program has no build marker beside it";
        EXPECT_EQ (places.installedFolder, "../share/keyflash");
        EXPECT_EQ (places.configHome, "/somewhere/config");
        EXPECT_EQ (places.configDirs, "/somewhere/xdg:/elsewhere/xdg");
        EXPECT_EQ (places.home, "/somewhere/home");
    }

    // Without HOME, or with a relative one, the account's home folder.
    for (const char* value : { static_cast<const char*> (nullptr), "relative/home" })
    {
        const ScopedVariable home ("HOME", value);
        const auto found = ConfigFileSearch::placesOfThisProcess ({}).home;
        // Whichever way HOME is bad, the home returned must be non-empty and absolute.
        EXPECT_TRUE (! found.empty() && found.front() == '/') << found;
    }
}
