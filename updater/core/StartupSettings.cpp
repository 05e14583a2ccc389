/*
 * Reads the ids and the title from the configuration; the id defaults are the same values the link
 * starts with.
 */
#include "core/StartupSettings.h"

#include "core/UpdaterTexts.h"

namespace keyflash
{

void LoadStartupSettings (const IniConfig& config, HidDevice& link, UpdaterView& view)
{
    link.SetVendorId (readHexNumber (config.getValueByKey ("IDC_VID", "0x8f0a")));
    link.SetProductId (readHexNumber (config.getValueByKey ("IDC_PID", "0x4702")));
    view.setTitle (config.getValueByKey ("IDS_STRING_CAPTION", texts::defaultCaption));
}

} // namespace keyflash
