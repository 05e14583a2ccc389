#include "core/ConfigFileSearch.h"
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
// default in share/keyflash, a user's XDG_CONFIG_HOME and a home folder.
struct StagedPlaces
{
    ScratchFolder scratch { "keyflash-config-search" };

    std::string path (const char* relative) const { return scratch.file (relative).getFullPathName().toStdString(); }

    ConfigFileSearch::Places places (std::string configHome) const
    {
        return { path ("bin"), "../share/keyflash", std::move (configHome), path ("home") };
    }

    void write (const char* relative) const
    {
        const auto file = scratch.file (relative);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("IDS_STRING_CAPTION = " + juce::String (relative) + "\n"));
    }
};

// Sets or clears an environment variable for the test's time.
class ScopedVariable
{
public:
    ScopedVariable (const char* variableName, const char* value) : name (variableName)
    {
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
    const char* name;
    std::optional<std::string> saved;
};

const char* const beside    = "bin/Config.ini";
const char* const userCopy  = "config/keyflash/Config.ini";
const char* const homeCopy  = "home/.config/keyflash/Config.ini";
const char* const installed = "share/keyflash/Config.ini";
} // namespace

TEST (ConfigFileSearch, TakesTheFirstPlaceThatHoldsTheFile)
{
    enum class ConfigHome { absolute, unset, relative };

    struct Case
    {
        const char* what;
        std::vector<const char*> files;
        ConfigHome configHome;
        const char* expected;   // nullptr: none found
    };

    const Case cases[] = {
        { "beside the program, as in the build folder", { beside, userCopy, homeCopy, installed }, ConfigHome::absolute, beside },
        { "the user's copy before the installed one", { userCopy, homeCopy, installed }, ConfigHome::absolute, userCopy },
        { "XDG_CONFIG_HOME set: ~/.config is not looked at", { homeCopy, installed }, ConfigHome::absolute, installed },
        { "XDG_CONFIG_HOME unset: ~/.config", { userCopy, homeCopy, installed }, ConfigHome::unset, homeCopy },
        { "a relative XDG_CONFIG_HOME counts as unset", { userCopy, homeCopy, installed }, ConfigHome::relative, homeCopy },
        { "only the installed default", { installed }, ConfigHome::absolute, installed },
        { "only the installed default, XDG_CONFIG_HOME unset", { installed }, ConfigHome::unset, installed },
        { "nowhere", {}, ConfigHome::absolute, nullptr },
    };

    for (const auto& c : cases)
    {
        StagedPlaces staged;

        for (const auto* file : c.files)
            staged.write (file);

        const auto configHome = c.configHome == ConfigHome::absolute ? staged.path ("config")
                              : c.configHome == ConfigHome::relative ? std::string ("config")
                                                                      : std::string();
        const auto found = ConfigFileSearch (staged.places (configHome)).find();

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
    struct Case { const char* what; void (*make) (const StagedPlaces&); const char* expected; };

    const Case cases[] = {
        { "a folder named Config.ini",
          [] (const StagedPlaces& s) { ASSERT_TRUE (s.scratch.file (beside).createDirectory()); }, installed },
        { "a dangling link",
          [] (const StagedPlaces& s) { ASSERT_EQ (::symlink ("missing.ini", s.path (beside).c_str()), 0); }, installed },
        { "a link to a file",
          [] (const StagedPlaces& s) { s.write ("elsewhere.ini"); ASSERT_EQ (::symlink ("../elsewhere.ini", s.path (beside).c_str()), 0); }, beside },
    };

    for (const auto& c : cases)
    {
        StagedPlaces staged;
        staged.write (installed);
        ASSERT_TRUE (staged.scratch.file ("bin").createDirectory());
        c.make (staged);

        EXPECT_EQ (ConfigFileSearch (staged.places (staged.path ("config"))).find(),
                   std::optional<std::string> (staged.path (c.expected))) << c.what;
    }
}

TEST (ConfigFileSearch, ListsItsPlacesInOrderAndLeavesOutThoseItCannotForm)
{
    using Places = ConfigFileSearch::Places;
    using List = std::vector<std::string>;

    struct Case { const char* what; Places places; List expected; };

    const Case cases[] = {
        { "all four", { "/opt/qz/bin", "../share/keyflash", "/cfg", "/home/u" },
          { "/opt/qz/bin/Config.ini", "/cfg/keyflash/Config.ini", "/opt/qz/share/keyflash/Config.ini" } },
        { "no XDG_CONFIG_HOME", { "/usr/bin", "../share/keyflash", "", "/home/u" },
          { "/usr/bin/Config.ini", "/home/u/.config/keyflash/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "an absolute installed folder", { "/usr/bin", "/etc/keyflash", "", "/home/u" },
          { "/usr/bin/Config.ini", "/home/u/.config/keyflash/Config.ini", "/etc/keyflash/Config.ini" } },
        { "no home", { "/usr/bin", "../share/keyflash", "", "" },
          { "/usr/bin/Config.ini", "/usr/share/keyflash/Config.ini" } },
        { "no program folder", { "", "../share/keyflash", "", "/home/u" },
          { "/home/u/.config/keyflash/Config.ini" } },
        { "relative folders are not places", { "bin", "../share/keyflash", "cfg", "home" }, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ConfigFileSearch (c.places).candidates(), c.expected) << c.what;
}

// The program's folder is where the program file really is, not where the
// name it was started by points; the user's folders come from the environment.
TEST (ConfigFileSearch, TakesThisProcesssPlacesFromTheSystem)
{
    const auto program = juce::File::getSpecialLocation (juce::File::hostApplicationPath);

    {
        const ScopedVariable configHome ("XDG_CONFIG_HOME", "/somewhere/config");
        const ScopedVariable home ("HOME", "/somewhere/home");
        const auto places = ConfigFileSearch::placesOfThisProcess ("../share/keyflash");

        EXPECT_EQ (places.programFolder, program.getParentDirectory().getFullPathName().toStdString());
        EXPECT_EQ (places.installedFolder, "../share/keyflash");
        EXPECT_EQ (places.configHome, "/somewhere/config");
        EXPECT_EQ (places.home, "/somewhere/home");
    }

    // Without HOME, or with a relative one, the account's home folder.
    for (const char* value : { static_cast<const char*> (nullptr), "relative/home" })
    {
        const ScopedVariable home ("HOME", value);
        const auto found = ConfigFileSearch::placesOfThisProcess ({}).home;
        EXPECT_TRUE (! found.empty() && found.front() == '/') << found;
    }
}
