/*
 * Builds the updater window's content and is the view its UpdateController drives. The controller,
 * created here over this component, pushes texts, progress and button states through the
 * UpdaterView calls, which turn its UTF-8 strings into label text, while the three buttons hand
 * clicks back to it. The file panel and the alerts are asynchronous and answer through callbacks,
 * and postToUi queues work for the message thread. The layout is fixed rows in a 560 by 250 area.
 */
#include "app/UpdaterComponent.h"

#include "core/UpdaterTexts.h"
#include "desktop/LegalNotice.h"

namespace keyflash
{
namespace
{
// Takes the string's bytes as UTF-8, with the length taken from the string.
juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// Value fields get a component ID and a grey outline on a translucent dark ground, which sets them
// apart from the captions.
void styleField (juce::Label& field, const juce::String& id)
{
    field.setComponentID (id);
    field.setColour (juce::Label::outlineColourId, juce::Colours::grey);
    field.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.25f));
}
} // namespace

UpdaterComponent::UpdaterComponent (HidDevice& link, Sleeper& sleeper, UpdaterTiming timing)
{
    pathCaption.setText ("Update file:", juce::dontSendNotification);
    modelCaption.setText ("Product model:", juce::dontSendNotification);
    versionCaption.setText ("Firmware version:", juce::dontSendNotification);

    styleField (pathField, "path");
    styleField (modelField, "model");
    styleField (versionField, "version");
    statusField.setComponentID ("status");
    statusField.setJustificationType (juce::Justification::centredLeft);
    // A long path may be squeezed to half its width before it is cut short.
    pathField.setMinimumHorizontalScale (0.5f);

    openButton.setButtonText ("Open...");
    refreshButton.setButtonText ("Refresh");
    updateButton.setButtonText ("Update");
    openButton.setComponentID ("open");
    refreshButton.setComponentID ("refresh");
    updateButton.setComponentID ("update");

    aboutLink.setButtonText ("About Keyflash");
    aboutLink.setComponentID ("about");
    aboutLink.setFont (juce::Font (15.0f, juce::Font::underlined), false, juce::Justification::centredLeft);
    aboutLink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::lightgrey);

    progressBar.setComponentID ("progress");
    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::grey);

    for (auto* child : std::initializer_list<juce::Component*> { &pathCaption, &pathField, &openButton, &modelCaption,
                                                                &modelField, &versionCaption, &versionField,
                                                                &statusField, &progressBar, &refreshButton, &updateButton,
                                                                &aboutLink })
        addAndMakeVisible (child);

    // Made once the children exist; the click handlers below reach it through the member only when
    // clicked, so it must be set before any click.
    controller = std::make_unique<UpdateController> (*this, link, sleeper, timing);

    openButton.onClick = [this] { controller->openDat(); };
    refreshButton.onClick = [this] { controller->refreshDevice(); };
    updateButton.onClick = [this] { controller->updateDevice(); };
    aboutLink.onClick = [this] { showAbout(); };

    // Setting the size lays the children out through resized.
    setSize (560, 250);
}

UpdaterComponent::~UpdaterComponent()
{
    // The panel goes before the controller; by declaration order alone the controller, declared
    // last, would be destroyed first.
    openPanel.reset();
    controller.reset();
}

void UpdaterComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

// With the 560 by 250 size, 16-pixel margins leave 528 by 218. Three 26-pixel rows and their gaps
// take 108 from the top. The button row, a gap, the 18-pixel bar and a 4-pixel gap take 58 from
// the bottom, and the status line gets the 52 between.
void UpdaterComponent::resized()
{
    auto area = getLocalBounds().reduced (16);
    constexpr int rowHeight = 26, gap = 10, captionWidth = 130, buttonWidth = 96;

    auto row = area.removeFromTop (rowHeight);
    pathCaption.setBounds (row.removeFromLeft (captionWidth));
    openButton.setBounds (row.removeFromRight (buttonWidth));
    // The path field gets what the caption and the button leave, less a gap: 528 - 130 - 96 - 10 =
    // 292 pixels.
    pathField.setBounds (row.withTrimmedRight (gap));
    area.removeFromTop (gap);

    row = area.removeFromTop (rowHeight);
    modelCaption.setBounds (row.removeFromLeft (captionWidth));
    modelField.setBounds (row);
    area.removeFromTop (gap);

    row = area.removeFromTop (rowHeight);
    versionCaption.setBounds (row.removeFromLeft (captionWidth));
    versionField.setBounds (row);
    area.removeFromTop (gap);

    auto buttons = area.removeFromBottom (rowHeight);
    updateButton.setBounds (buttons.removeFromRight (buttonWidth));
    buttons.removeFromRight (gap);
    refreshButton.setBounds (buttons.removeFromRight (buttonWidth));
    // The link starts at the row's left edge with no width, then widens to fit its text.
    aboutLink.setBounds (buttons.withWidth (0));
    aboutLink.changeWidthToFitText();
    area.removeFromBottom (gap);

    progressBar.setBounds (area.removeFromBottom (18));
    area.removeFromBottom (4);
    statusField.setBounds (area);
}

//==============================================================================
void UpdaterComponent::setTitle (const std::string& title)
{
    // Dropped when nobody listens.
    if (onTitleChanged)
        onTitleChanged (fromUtf8 (title));
}

void UpdaterComponent::setPath (const std::string& path)
{
    pathField.setText (fromUtf8 (path), juce::dontSendNotification);
}

void UpdaterComponent::setDeviceStatus (const std::string& status)
{
    statusField.setText (fromUtf8 (status), juce::dontSendNotification);
}

void UpdaterComponent::setProductModel (const std::string& model)
{
    modelField.setText (fromUtf8 (model), juce::dontSendNotification);
}

void UpdaterComponent::setFirmwareVersion (const std::string& version)
{
    versionField.setText (fromUtf8 (version), juce::dontSendNotification);
}

void UpdaterComponent::setProgressRange (double minimum, double maximum)
{
    progressMinimum = minimum;
    progressMaximum = maximum;
    updateProgress();
}

void UpdaterComponent::setProgressValue (double value)
{
    progressValue = value;
    updateProgress();
}

void UpdaterComponent::updateProgress()
{
    const auto span = progressMaximum - progressMinimum;
    // A range of zero or less shows empty; otherwise the value's place in the range, clamped to
    // 0..1, so range 0 to 5 with value 2 gives 0.4. The bar reads progressFraction, since it was
    // built over that member.
    progressFraction = span > 0 ? juce::jlimit (0.0, 1.0, (progressValue - progressMinimum) / span) : 0.0;
    progressBar.repaint();
}

void UpdaterComponent::setButtonEnabled (UpdaterButton button, bool enabled)
{
    switch (button)
    {
        case UpdaterButton::open:    openButton.setEnabled (enabled); break;
        case UpdaterButton::refresh: refreshButton.setEnabled (enabled); break;
        case UpdaterButton::update:  updateButton.setEnabled (enabled); break;
    }
}

void UpdaterComponent::chooseUpdateFile (std::function<void (std::optional<std::string>)> chosen)
{
    // Starts where the last file came from, like the platform's own panels.
    const auto startFolder = lastFolder.isDirectory() ? lastFolder
                                                      : juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    // A new panel replaces any earlier one; the folder is remembered only when a file is chosen,
    // not on cancel.
    openPanel = std::make_unique<OpenPanel> (texts::openPanelTitle, texts::openPanelMessage, texts::updateFilePatterns,
                                             startFolder);
    openPanel->launch (*this, [this, chosen = std::move (chosen)] (std::optional<juce::File> file)
                       {
                           if (! file.has_value())
                           {
                               chosen (std::nullopt);
                               return;
                           }

                           lastFolder = file->getParentDirectory();
                           chosen (file->getFullPathName().toStdString());
                       });
}

void UpdaterComponent::showAlert (AlertStyle style, const std::string& title, const std::string& text,
                                  std::function<void()> dismissed)
{
    // Warning style gets the warning icon; any other style gets the information icon.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (style == AlertStyle::warning ? juce::MessageBoxIconType::WarningIcon
                                                                         : juce::MessageBoxIconType::InfoIcon)
                             .withTitle (fromUtf8 (title))
                             .withMessage (fromUtf8 (text))
                             .withButton ("OK")
                             .withAssociatedComponent (this);

    // dismissed runs when the box closes, if one was given.
    juce::AlertWindow::showAsync (options, [dismissed = std::move (dismissed)] (int)
                                  {
                                      if (dismissed)
                                          dismissed();
                                  });
}

void UpdaterComponent::showAbout()
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::InfoIcon)
                             .withTitle ("About Keyflash")
                             .withMessage (juce::String ("Keyflash ") + KEYFLASH_VERSION + "\n\n"
                                           + LegalNotice::lines().joinIntoString ("\n"))
                             .withButton ("OK")
                             .withAssociatedComponent (this);

    // No callback: closing the About box needs nothing further.
    juce::AlertWindow::showAsync (options, nullptr);
}

void UpdaterComponent::postToUi (std::function<void()> work)
{
    // The work runs later on the message thread, not at once.
    juce::MessageManager::callAsync (std::move (work));
}

} // namespace keyflash
