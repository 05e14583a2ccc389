#pragma once

// The updater's own texts; "%@" marks where a path or a button name goes.
namespace keyflash::texts
{

inline constexpr const char* defaultCaption = "Varnholt QZ61 Firmware Update V2.0.0";

inline constexpr const char* unableToOpen = "Unable to open dat file: %@";
inline constexpr const char* checksumOrFormatError = "Checksum or file format error: %@";

// Why a path could not be opened, on the line after unableToOpen, when it names no regular file.
inline constexpr const char* isAFolder = "It is a folder, not a file.";
inline constexpr const char* isANamedPipe = "It is a named pipe, not a file.";
inline constexpr const char* isADevice = "It is a device, not a file.";

inline constexpr const char* connected = "The QZ61 is connected. Please press the \"Update\" button now.";
inline constexpr const char* moreThanOneDevice = "More than one device! Remove some devices";

// The one keyboard is attached, but its device node (in place of %@) may not be opened by this user.
inline constexpr const char* noAccess =
    "The QZ61 is attached, but this user may not read and write %@. Grant access with the udev rule "
    "in the README (70-qz61-update.rules), then unplug the QZ61 and plug it in again.";

inline constexpr const char* notConnected = "The QZ61 is not connected.";
inline constexpr const char* notConnectedThreeKeys =
    "The QZ61 is not connected. Please hold down the \"%@\" + \"%@\" + \"%@\" \r\n buttons while powering on the QZ61.";
inline constexpr const char* notConnectedTwoKeys =
    "The QZ61 is not connected. Please hold down the \"%@\" and \"%@\" \r\n buttons while powering on the QZ61.";
inline constexpr const char* notConnectedOneKey =
    "The QZ61 is not connected. Please hold down the \"%@\" \r\n buttons while powering on the QZ61.";

inline constexpr const char* errorTitle = "Error";
inline constexpr const char* informationTitle = "Information";
inline constexpr const char* updateCompleted = "Update completed, please use the QZ61 power switch to restart the keyboard.";
inline constexpr const char* updateError = "Update Error!";

inline constexpr const char* openPanelMessage = "Open the update file";
inline constexpr const char* openPanelTitle = "Open File";
inline constexpr const char* updateFilePatterns = "*.dat;*.DAT";

} // namespace keyflash::texts
