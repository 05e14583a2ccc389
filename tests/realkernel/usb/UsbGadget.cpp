/*
 * Builds a USB gadget in configfs: one device with one configuration holding a single MIDI or HID
 * function. Binding it to the machine's device controller plugs it in. The constructor creates
 * folders and writes attributes in order, recording each folder and link it makes in made and the
 * first error in failure. remove, called by the destructor, unplugs the gadget and takes these
 * down in reverse. plugIn and unplug write the controller name or a newline to the gadget's UDC
 * file, and isPluggedIn reads that file back.
 */
#include "UsbGadget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
const std::string gadgets = "/sys/kernel/config/usb_gadget";

// A vendor-defined device with one 64-byte input and one 64-byte output
// report and no report ids.
const std::string hidReportDescriptor {
    '\x06', '\x00', '\xFF',   // usage page: vendor defined
    '\x09', '\x01',           // usage 1
    '\xA1', '\x01',           // collection: application
    '\x15', '\x00',           //   logical minimum 0
    '\x26', '\xFF', '\x00',   //   logical maximum 255
    '\x75', '\x08',           //   report size: 8 bits
    '\x95', '\x40',           //   report count: 64
    '\x09', '\x01',           //   usage 1
    '\x81', '\x02',           //   input: data, variable, absolute
    '\x95', '\x40',           //   report count: 64
    '\x09', '\x01',           //   usage 1
    '\x91', '\x02',           //   output: data, variable, absolute
    '\xC0'                    // end collection
};

// No padding: 0x1234 gives "0x1234" and 0x42 gives "0x42".
std::string hex4 (std::uint16_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

std::string readLine (const std::string& path)
{
    std::ifstream file (path);
    std::string line;
    std::getline (file, line);
    return line;
}
} // namespace

UsbGadget UsbGadget::midi (const std::string& name, const Identity& identity, int cardIndex)
{
    // One MIDI port each way; index sets the number of the gadget side's sound card.
    return UsbGadget (name, identity, "midi.keyboard",
                      { { "in_ports", "1" }, { "out_ports", "1" }, { "index", std::to_string (cardIndex) } });
}

UsbGadget UsbGadget::hid (const std::string& name, const Identity& identity)
{
    // A report_length of 64 matches the 64-byte reports that the descriptor declares and
    // HidGadgetKeyboard exchanges.
    return UsbGadget (name, identity, "hid.keyboard",
                      { { "protocol", "0" }, { "subclass", "0" }, { "report_length", "64" }, { "report_desc", hidReportDescriptor } });
}

UsbGadget::UsbGadget (const std::string& name, const Identity& identity, const std::string& functionName,
                      const std::vector<std::pair<std::string, std::string>>& attributes)
    : root (gadgets + "/" + name), function (functionName)
{
    const auto functionFolder = root + "/functions/" + function;
    const auto configuration = root + "/configs/c.1";

    // The chain stops at the first failing step, leaving its message in failure; whatever was made
    // before it stays in made for the destructor to remove.
    bool ok = makeFolder (root)
              && writeFile (root + "/idVendor", hex4 (identity.vendorId))
              && writeFile (root + "/idProduct", hex4 (identity.productId))
              && writeFile (root + "/bcdUSB", "0x0200")
              && makeFolder (root + "/strings/0x409")
              && writeFile (root + "/strings/0x409/manufacturer", identity.manufacturer)
              && writeFile (root + "/strings/0x409/product", identity.product)
              && writeFile (root + "/strings/0x409/serialnumber", identity.serial)
              && makeFolder (configuration)
              && writeFile (configuration + "/MaxPower", "100")
              && makeFolder (configuration + "/strings/0x409")
              && writeFile (configuration + "/strings/0x409/configuration", identity.product)
              && makeFolder (functionFolder);

    // A function's attributes are locked once it is linked into the configuration.
    for (const auto& attribute : attributes)
        ok = ok && writeFile (functionFolder + "/" + attribute.first, attribute.second);

    if (ok)
    {
        const auto link = configuration + "/" + function;

        // Linked last, and only if every earlier step succeeded.
        if (::symlink (functionFolder.c_str(), link.c_str()) == 0)
            made.push_back (link);
        else
            failure = "cannot link " + link + ": " + std::strerror (errno);
    }
}

UsbGadget::UsbGadget (UsbGadget&& other) noexcept
    : root (std::move (other.root)), function (std::move (other.function)), made (std::move (other.made)),
      failure (std::move (other.failure))
{
    // Emptied so that the moved-from object's destructor finds nothing to remove and leaves the
    // gadget standing.
    other.made.clear();
}

UsbGadget::~UsbGadget()
{
    remove();
}

bool UsbGadget::makeFolder (const std::string& path)
{
    if (::mkdir (path.c_str(), 0755) == 0)
    {
        made.push_back (path);
        return true;
    }

    // configfs makes a configuration's and a gadget's strings folders itself.
    struct stat info {};
    // An existing folder counts as success but is not recorded, so remove leaves it to the removal
    // of its parent.
    if (errno == EEXIST && ::stat (path.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
        return true;

    failure = "cannot make " + path + ": " + std::strerror (errno);
    return false;
}

bool UsbGadget::writeFile (const std::string& path, const std::string& text)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CLOEXEC);
    bool written = false;

    if (fd >= 0)
    {
        written = ::write (fd, text.data(), text.size()) == static_cast<ssize_t> (text.size());
        ::close (fd);
    }

    if (! written)
        failure = "cannot write " + path + ": " + std::strerror (errno);

    return written;
}

void UsbGadget::remove()
{
    if (made.empty())
        return;

    unplug();

    // Newest first, so the link goes before the function folder and each folder goes before its
    // parent. unlink removes the link; on a folder it fails, and rmdir removes the folder instead.
    for (auto at = made.rbegin(); at != made.rend(); ++at)
        if (::unlink (at->c_str()) != 0)
            ::rmdir (at->c_str());

    made.clear();
}

bool UsbGadget::plugIn()
{
    const auto udc = controller();

    if (udc.empty())
    {
        failure = "no USB device controller";
        return false;
    }

    return writeFile (root + "/UDC", udc);
}

bool UsbGadget::unplug()
{
    // Already unplugged counts as success; a newline empties UDC, which unbinds the gadget.
    return ! isPluggedIn() || writeFile (root + "/UDC", "\n");
}

bool UsbGadget::isPluggedIn() const
{
    return ! made.empty() && ! readLine (root + "/UDC").empty();
}

std::string UsbGadget::controller()
{
    std::string found;

    // Takes the first entry readdir returns that is not a dot entry, in directory order rather
    // than sorted; an empty result means there is no controller.
    if (auto* folder = ::opendir ("/sys/class/udc"))
    {
        while (auto* entry = ::readdir (folder))
            if (entry->d_name[0] != '.' && found.empty())
                found = entry->d_name;

        ::closedir (folder);
    }

    return found;
}

bool UsbGadget::available()
{
    // Needs the configfs gadget folder to be writable by this process, as well as a controller.
    return ::access (gadgets.c_str(), W_OK) == 0 && ! controller().empty();
}
