/*
 * Creates and removes the private temporary folder; `folder` holds its path, and an empty `folder`
 * means there is none.
 */
#include "core/PrivateTempFolder.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace keyflash
{

PrivateTempFolder::PrivateTempFolder (std::string parentFolder) : parent (std::move (parentFolder)) {}

PrivateTempFolder::~PrivateTempFolder()
{
    remove();
}

bool PrivateTempFolder::create()
{
    if (exists())
        return true;

    // mkdtemp replaces the six X's in place with random characters and creates the folder with
    // mode 0700, so the name is copied into a writable, zero-terminated buffer.
    std::string pattern = parent + "/keyflash-XXXXXX";
    std::vector<char> name (pattern.begin(), pattern.end());
    name.push_back (0);

    if (::mkdtemp (name.data()) == nullptr)
        return false;

    folder = name.data();
    return true;
}

void PrivateTempFolder::remove() noexcept
{
    if (! exists())
        return;

    // Only this program writes here (mode 0700), so every entry is one of ours.
    if (auto* dir = ::opendir (folder.c_str()))
    {
        const int dirFd = ::dirfd (dir);

        while (auto* entry = ::readdir (dir))
        {
            const std::string entryName = entry->d_name;

            // '.' and '..' are skipped; each other entry is unlinked relative to the open
            // directory.
            if (entryName != "." && entryName != "..")
                ::unlinkat (dirFd, entry->d_name, 0);
        }

        ::closedir (dir);
    }

    ::rmdir (folder.c_str());
    // Cleared even if rmdir failed, so a later create makes a new folder.
    folder.clear();
}

std::string PrivateTempFolder::pathOf (const std::string& name) const
{
    return exists() ? folder + "/" + name : std::string();
}

std::string PrivateTempFolder::systemTempFolder()
{
    if (const char* tmp = std::getenv ("TMPDIR"); tmp != nullptr && tmp[0] == '/')
    {
        struct stat info {};

        if (::stat (tmp, &info) == 0 && S_ISDIR (info.st_mode))
            return tmp;
    }

    return "/tmp";
}

} // namespace keyflash
