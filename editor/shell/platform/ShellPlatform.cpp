/*
 * Builds the running program's platform from the framework dialogs, the xdg-open opener and the
 * JUCE MIDI port layer, keeping the default timings.
 */
#include "shell/platform/ShellPlatform.h"

#include "device/JuceMidiPortLayer.h"
#include "shell/platform/FrameworkDialogs.h"
#include "shell/platform/XdgOpener.h"

bool isDevelopModeName (const juce::String& applicationName)
{
    // The match is case-sensitive and anywhere in the name, as in "editor-develop".
    return applicationName.contains ("develop");
}

ShellPlatform ShellPlatform::forProgram()
{
    ShellPlatform platform;
    platform.dialogs = std::make_unique<FrameworkDialogs>();
    platform.opener = std::make_unique<XdgOpener>();
    platform.ports = std::make_shared<JuceMidiPortLayer>();

    // Without an application instance, develop mode stays off.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        platform.developMode = isDevelopModeName (application->getApplicationName());

    return platform;
}
