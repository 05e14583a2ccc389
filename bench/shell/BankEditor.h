#pragma once

// The editor's main component connected to a keyboard's port and brought
// into Edit Mode, for the benchmarks that run whole banks through it as the
// Device menu starts them; in the main window when there is a display.
#include "resources/EmbeddedResources.h"
#include "support/ClosingWatch.h"
#include "QuietPlatform.h"
#include "shell/MainComponent.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"
#include "shell/app/QZ61AApplication.h"
#include "store/SettingsFiles.h"
#include "support/device/SimulatedKeyboard.h"

#include <chrono>
#include <memory>

namespace BankBenchmark
{
    using Clock = std::chrono::steady_clock;

    // The longest time between two callbacks of a 1 ms timer on the message thread.
    class GapWatch final : private juce::Timer
    {
    public:
        GapWatch()              { startTimer (1); }
        ~GapWatch() override    { stopTimer(); }

        void restart()          { last = Clock::now(); longest = {}; }
        double longestMs() const { return std::chrono::duration<double, std::milli> (longest).count(); }

    private:
        void timerCallback() override
        {
            const auto now = Clock::now();
            longest = std::max (longest, now - last);
            last = now;
        }

        Clock::time_point last = Clock::now();
        Clock::duration longest {};
    };

    // The keyboard holds whole multis, so that every received one is stored.
    inline void holdBuiltInMultis (SimulatedKeyboard& keyboard)
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));

        for (int i = 0; i < MultiBank::capacity; ++i)
        {
            const auto* bytes = multiBytes (&image->bank.multis[i]);
            keyboard.setMulti (i, MidiBytes (bytes, bytes + MultiBlock::size));
        }
    }

    struct Editor
    {
        Editor (std::shared_ptr<MidiPortLayer> ports, const juce::String& outputName)
        {
            ShellPlatform platform;
            auto quietDialogs = std::make_unique<QuietPlatform::Dialogs> (false);
            dialogs = quietDialogs.get();
            platform.dialogs = std::move (quietDialogs);
            platform.timings.menuOpenDelayMs = 1;
            platform.opener = std::make_unique<QuietPlatform::Opener>();
            platform.ports = ports;
            platform.linkTimings.connectSettle = std::chrono::milliseconds (0);

            if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            {
                window = std::make_unique<QZ61AApplication::MainWindow> ("QZ61 transfer benchmark", std::move (platform));
                main = &window->getMainComponent();
            }
            else
            {
                ownMain = std::make_unique<MainComponent> (std::move (platform));
                main = ownMain.get();
            }

            closing = std::make_unique<ClosingWatch>();
            closing->watch (main->setCloseAllowed);

            // The link lists the outputs in the ports' order.
            const auto outputs = ports->availableOutputs();

            for (int i = 0; i < outputs.size(); ++i)
                if (outputs.getReference (i).name == outputName)
                    connected = main->connectDevice (i);

            // The connection first brings the keyboard into Edit Mode; the
            // transfers are measured after that.
            const auto end = Clock::now() + std::chrono::seconds (20);

            while (connected && closing->endsSeen() < 1 && Clock::now() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        ~Editor()
        {
            window.reset();
            ownMain.reset();
        }

        struct Bank
        {
            double seconds = 0, longestGapMs = 0, startMs = 0;
            bool completed = false;
        };

        // "Send All Multis" or "Receive All Multis" from the Device menu, to its end message.
        Bank runBank (bool sending)
        {
            GapWatch gaps;
            Bank bank;
            const auto start = Clock::now();

            dialogs->nextMenuItem = sending ? sendAllMultis : receiveAllMultis;

            if (auto* button = deviceButton(); button != nullptr && button->onDown != nullptr)
                button->onDown();

            const auto menuEnd = Clock::now() + std::chrono::seconds (20);

            while (! transferShown() && Clock::now() < menuEnd)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            // The start itself writes the working copy; the transfer runs from here.
            bank.startMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
            gaps.restart();

            while (transferShown())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            bank.seconds = std::chrono::duration<double> (Clock::now() - start).count();
            bank.longestGapMs = gaps.longestMs();

            const auto* box = shownMessageBox();
            bank.completed = box != nullptr && box->getMessage().contains ("completed");
            return bank;
        }

        // A transfer's progress box shows on the editor.
        bool transferShown() const
        {
            for (int i = main->getNumChildComponents(); --i >= 0;)
                if (auto* overlay = dynamic_cast<MyWindow*> (main->getChildComponent (i)))
                    for (auto* child : overlay->getChildren())
                        if (dynamic_cast<ProcessComponent*> (child) != nullptr)
                            return true;

            return false;
        }

        // The newest overlay's message box on the editor, if any.
        const ContentWindow* shownMessageBox() const
        {
            for (int i = main->getNumChildComponents(); --i >= 0;)
                if (auto* overlay = dynamic_cast<MyWindow*> (main->getChildComponent (i)))
                    return overlay->getContent();

            return nullptr;
        }

        static constexpr int receiveAllMultis = 5, sendAllMultis = 6;

        CustomImageButton* deviceButton() const
        {
            for (auto* child : main->getChildren())
                if (auto* button = dynamic_cast<CustomImageButton*> (child); button != nullptr && button->getText() == "Device")
                    return button;

            return nullptr;
        }

        QuietPlatform::Dialogs* dialogs = nullptr;
        // Made before the window and the component, which go first.
        std::unique_ptr<ClosingWatch> closing;
        std::unique_ptr<QZ61AApplication::MainWindow> window;
        std::unique_ptr<MainComponent> ownMain;
        MainComponent* main = nullptr;
        bool connected = false;
    };

    // Each multi draws 100 answers: request, header and 98 packages sent, or request and 99 acknowledgements.
    inline double answersPerBank()    { return MultiBank::capacity * 100.0; }
}
