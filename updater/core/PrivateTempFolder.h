#pragma once

#include <string>

namespace keyflash
{

// A folder of our own under a shared temporary folder: made with a random
// name and mode 0700 on first use, removed with its files by `remove` or
// when the object goes.
class PrivateTempFolder
{
public:
    explicit PrivateTempFolder (std::string parentFolder);
    ~PrivateTempFolder();

    PrivateTempFolder (const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator= (const PrivateTempFolder&) = delete;

    // Makes the folder unless it exists; false when it cannot be made.
    bool create();
    void remove() noexcept;

    bool exists() const noexcept { return ! folder.empty(); }
    const std::string& path() const noexcept { return folder; }

    // The path of a file inside the folder; empty while there is no folder.
    std::string pathOf (const std::string& name) const;

    // TMPDIR when it names a folder, else "/tmp".
    static std::string systemTempFolder();

private:
    std::string parent;
    std::string folder;
};

} // namespace keyflash
