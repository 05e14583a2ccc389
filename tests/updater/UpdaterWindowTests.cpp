#include "app/MainWindow.h"
#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
class NoSleeper final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

template <typename Type>
Type& child (juce::Component& parent, const juce::String& id)
{
    auto* found = dynamic_cast<Type*> (parent.findChildWithID (id));
    EXPECT_NE (found, nullptr) << id;
    return *found;
}
} // namespace

// Opens the real window on the display and runs an update through its buttons.
TEST (UpdaterWindow, ShowsTheFileAndRunsAnUpdateFromItsButtons)
{
    ScratchFolder folder;
    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, 20ms);
    NoSleeper sleeper;
    MainWindow window (link, sleeper, UpdaterTiming { 20ms, 0ms, {} });
    window.setVisible (true);

    auto& updater = window.getUpdater();
    updater.getController().launch (IniConfig::fromText ("IDS_STRING_CAPTION = Keyflash under test\n"));
    EXPECT_EQ (window.getName(), "Keyflash under test");
    EXPECT_TRUE (window.isOnDesktop());

    auto& update = child<juce::Button> (updater, "update");
    auto& refresh = child<juce::Button> (updater, "refresh");
    EXPECT_FALSE (update.isEnabled());
    EXPECT_FALSE (refresh.isEnabled());

    const auto image = patternImage (256);
    const auto path = folder.file ("firmware.dat").getFullPathName();
    writeFileBytes (path.toStdString(), UpdateFileBuilder().model ("QZ61").version ("V2.0.4")
                                            .pack ({ "A1", a1Settings (0x10000, 0, 64), image }).build());
    updater.getController().openPath (path.toStdString());

    EXPECT_EQ (child<juce::Label> (updater, "path").getText(), path);
    EXPECT_EQ (child<juce::Label> (updater, "model").getText(), "QZ61");
    EXPECT_EQ (child<juce::Label> (updater, "version").getText(), "V2.0.4");
    EXPECT_EQ (child<juce::Label> (updater, "status").getText(), "The QZ61 is connected. Please press the \"Update\" button now.");
    ASSERT_TRUE (update.isEnabled());

    update.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return keyboard.finishStatuses().size() == 1 && ! updater.getController().isUpdating(); }));
    ASSERT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));

    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });
    const auto memory = keyboard.memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));

    // The end alert is up; the buttons come back when it is closed.
    EXPECT_FALSE (update.isEnabled());
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return update.isEnabled() && refresh.isEnabled(); }));
}
