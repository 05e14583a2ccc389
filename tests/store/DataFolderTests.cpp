#include <gtest/gtest.h>

#include "store/DataFolder.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace
{
    // Sets an environment variable for one test and puts the old value back.
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment (const char* name, const char* value) : variable (name)
        {
            if (const char* old = std::getenv (name))
                previous = old;
            hadValue = std::getenv (name) != nullptr;
            ::setenv (name, value, 1);
        }

        ~ScopedEnvironment()
        {
            if (hadValue)
                ::setenv (variable, previous.c_str(), 1);
            else
                ::unsetenv (variable);
        }

    private:
        const char* variable;
        std::string previous;
        bool hadValue = false;
    };
}

TEST (DataFolder, FollowsAnAbsoluteXdgDataHome)
{
    ScratchFolder scratch;
    ScopedEnvironment xdg ("XDG_DATA_HOME", scratch.path().toRawUTF8());

    EXPECT_EQ (DataFolder::location(), scratch.file ("qz61"));
    EXPECT_EQ (DataFolder::workingCopy(), scratch.file ("qz61/Temp_Config"));
    EXPECT_EQ (DataFolder::manual().getFileName(), "Varnholt_QZ61Editor_Owner's Manual.pdf");
}

TEST (DataFolder, FallsBackToTheHomeFolder)
{
    ScratchFolder scratch;
    ScopedEnvironment home ("HOME", scratch.path().toRawUTF8());

    for (const char* xdg : { "", "relative/path" })
    {
        ScopedEnvironment variable ("XDG_DATA_HOME", xdg);
        EXPECT_EQ (DataFolder::location(), scratch.file (".local/share/qz61")) << "XDG_DATA_HOME=" << xdg;
    }
}

TEST (DataFolder, IsCreatedPrivate)
{
    ScratchFolder scratch;
    ScopedEnvironment xdg ("XDG_DATA_HOME", scratch.file ("deeper/data").getFullPathName().toRawUTF8());

    ASSERT_TRUE (DataFolder::ensureExists());
    struct stat info {};
    ASSERT_EQ (::stat (DataFolder::location().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_TRUE (DataFolder::ensureExists());
}
