/*
 * Builds the platform services for the running program: framework dialogs, an opener that runs an
 * external program, and develop mode when the application's name contains "develop".
 */
#include "shell/ShellPlatform.h"

#include "shell/FrameworkDialogs.h"
#include "shell/XdgOpener.h"

bool isDevelopModeName (const juce::String& applicationName)
{
    return applicationName.contains ("develop");
}

ShellPlatform ShellPlatform::forProgram()
{
    ShellPlatform platform;
    platform.dialogs = std::make_unique<FrameworkDialogs>();
    platform.opener = std::make_unique<XdgOpener>();

    // Without an application instance, developMode keeps its default.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        platform.developMode = isDevelopModeName (application->getApplicationName());

    return platform;
}
