/*
 * Drives UpdateController through the calls a window makes: launch, openPath or openDat,
 * refreshDevice, updateDevice and prepareToQuit. A RecordingUpdaterView takes the window's place,
 * a SimulatedUpdateKeyboard sits behind a HidDevice, and a CountingSleeper counts pauses instead
 * of waiting. Update files come from UpdateFileBuilder, and some are then spoiled byte by byte.
 * The tests read back the view's texts, alerts, button states and progress values. updateDevice
 * works on a thread of its own that posts to the view, and runPostedUntil or runPosted run those
 * posts on the test thread. The last two tests check that posts outliving the controller do
 * nothing.
 */
#include "core/UpdateController.h"
#include "support/ScratchFolder.h"
#include "support/updater/RecordingUpdaterView.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"
#include "support/PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace keyflash;
using namespace std::chrono_literals;
using Button = UpdaterButton;

namespace
{
class CountingSleeper final : public Sleeper
{
public:
    // The count is atomic because the update thread calls sleepFor while the test thread reads
    // pauses.
    std::atomic<int> pauses { 0 };
    void sleepFor (std::chrono::milliseconds) override { ++pauses; }
};

UpdatePack a1Pack (std::size_t imageSize, std::uint32_t seed = 1)
{
    // A different seed gives a different image, so the two packs of one file are not identical.
    return { "A1", a1Settings (0x100000, 0, 64), patternImage (imageSize, seed) };
}

struct Updater : testing::Test
{
    ScratchFolder folder;
    SimulatedUpdateKeyboard keyboard;
    HidDevice link { keyboard, 20ms };
    CountingSleeper sleeper;
    RecordingUpdaterView view;
    UpdaterTiming timing { 20ms, 500ms, {} };
    // The controller is declared last because it refers to the view, the link and the sleeper,
    // which must already exist.
    std::unique_ptr<UpdateController> controller = std::make_unique<UpdateController> (view, link, sleeper, timing);

    // An empty IniConfig leaves the default title in place.
    void SetUp() override { controller->launch (IniConfig()); }

    std::string write (const std::vector<std::uint8_t>& bytes, const std::string& name = "update.dat")
    {
        const auto path = folder.file (name).getFullPathName().toStdString();
        writeFileBytes (path, bytes);
        return path;
    }

    void openGood (const std::vector<std::uint8_t>& bytes)
    {
        controller->openPath (write (bytes));
        // Opening a good file must raise no alert. The alert's text is shown only when the
        // assertion fails.
        ASSERT_TRUE (view.alerts.empty()) << view.alerts.front().text;
    }

    bool buttons (bool open, bool refresh, bool update) const
    {
        return view.isEnabled (Button::open) == open && view.isEnabled (Button::refresh) == refresh
            && view.isEnabled (Button::update) == update;
    }

    // Runs the update and waits for its end alert.
    void runUpdate()
    {
        controller->updateDevice();
        // All three buttons are disabled right after updateDevice returns, while the thread is
        // still running.
        EXPECT_TRUE (buttons (false, false, false));
        // Posted work runs until exactly one alert is open, which is the end alert of the update.
        ASSERT_TRUE (view.runPostedUntil ([&] { return view.openAlerts() == 1; }));
    }
};
} // namespace

TEST_F (Updater, LaunchDisablesRefreshAndUpdateAndSetsTheTitle)
{
    EXPECT_TRUE (buttons (true, false, false));
    EXPECT_EQ (view.title, "Varnholt QZ61 Firmware Update V2.0.0");
}

TEST_F (Updater, AGoodFileShowsModelAndVersionAndSearchesForTheKeyboard)
{
    openGood (UpdateFileBuilder().model ("QZ61").version ("V3.0.1").pack (a1Pack (640)).build());

    EXPECT_EQ (view.model, "QZ61");
    EXPECT_EQ (view.version, "V3.0.1");
    EXPECT_EQ (view.status, "The QZ61 is connected. Please press the \"Update\" button now.");
    EXPECT_TRUE (buttons (true, true, true));
    EXPECT_EQ (view.progressMinimum, 0);
    // This 640-byte pack is counted as twelve progress steps.
    EXPECT_EQ (view.progressMaximum, 12);
    EXPECT_EQ (view.progressValue, 0);
}

TEST_F (Updater, TheDeviceSearchCountsKeyboards)
{
    openGood (UpdateFileBuilder().keys ("Mode", "Shift").pack (a1Pack (64)).build());

    // Two keyboards give the "more than one" text, none gives the "hold down" text with the pack's
    // two keys, and one enables Update again.
    keyboard.setAttachedDevices (2);
    controller->refreshDevice();
    EXPECT_EQ (view.status, "More than one device! Remove some devices");
    EXPECT_FALSE (view.isEnabled (Button::update));

    keyboard.setAttachedDevices (0);
    controller->refreshDevice();
    EXPECT_EQ (view.status, "The QZ61 is not connected. Please hold down the \"Mode\" and \"Shift\" \r\n buttons while powering on the QZ61.");
    EXPECT_FALSE (view.isEnabled (Button::update));

    keyboard.setAttachedDevices (1);
    controller->refreshDevice();
    EXPECT_TRUE (view.isEnabled (Button::update));
}

// The most common failure on Linux: the hidraw node is root's alone. Found
// but not openable is not "not found", and says what to do before Update.
TEST_F (Updater, AKeyboardThisUserMayNotOpenIsNamedWithTheAccessItNeeds)
{
    // The denied node is named in the status. Refresh stays on and Update stays off.
    keyboard.denyAccess ("/dev/hidraw3");
    openGood (UpdateFileBuilder().keys ("Mode", "Shift").pack (a1Pack (64)).build());

    EXPECT_EQ (view.status, "The QZ61 is attached, but this user may not read and write /dev/hidraw3. Grant access with the "
                            "udev rule in the README (70-qz61-update.rules), then unplug the QZ61 and plug it in again.");
    EXPECT_TRUE (buttons (true, true, false));

    // Not attached, or two: the texts as before, whatever the rights.
    keyboard.setAttachedDevices (0);
    controller->refreshDevice();
    EXPECT_EQ (view.status, "The QZ61 is not connected. Please hold down the \"Mode\" and \"Shift\" \r\n buttons while powering on the QZ61.");
    keyboard.setAttachedDevices (2);
    controller->refreshDevice();
    EXPECT_EQ (view.status, "More than one device! Remove some devices");
    EXPECT_FALSE (view.isEnabled (Button::update));

    // Access granted (the rule installed, the keyboard plugged in again): Update is offered.
    keyboard.setAttachedDevices (1);
    // An empty name lifts the denial.
    keyboard.denyAccess ("");
    controller->refreshDevice();
    EXPECT_EQ (view.status, "The QZ61 is connected. Please press the \"Update\" button now.");
    EXPECT_TRUE (buttons (true, true, true));
}

TEST_F (Updater, CancellingTheFileChooserChangesNothing)
{
    // With no next choice the chooser counts as cancelled: the path stays empty, the buttons keep
    // their launch state, and no alert appears.
    view.nextChoice.reset();
    controller->openDat();
    EXPECT_EQ (view.choosersShown, 1);
    EXPECT_EQ (view.path, "");
    EXPECT_TRUE (buttons (true, false, false));
    EXPECT_TRUE (view.alerts.empty());

    view.nextChoice = write (UpdateFileBuilder().pack (a1Pack (64)).build());
    controller->openDat();
    EXPECT_EQ (view.path, *view.nextChoice);
    EXPECT_TRUE (buttons (true, true, true));
}

TEST_F (Updater, EveryBadFileGetsItsMessageAndDisablesTheSearch)
{
    const auto good = UpdateFileBuilder().pack (a1Pack (100)).build();
    const auto twoPacks = UpdateFileBuilder().pack (a1Pack (100)).pack (a1Pack (100, 2)).build();
    using Bytes = std::vector<std::uint8_t>;
    using Spoil = std::function<void (Bytes&)>;
    // changeByte flips the lowest bit of one byte. setWord writes a 32-bit word and, if asked,
    // calls resealUpdateFile afterwards.
    const auto changeByte = [] (std::size_t at) { return Spoil ([at] (Bytes& b) { b.at (at) ^= 0x01; }); };
    const auto setWord = [] (std::size_t at, std::uint32_t value, bool reseal)
    {
        return Spoil ([=] (Bytes& b) { putU32 (b, at, value); if (reseal) resealUpdateFile (b); });
    };
    const auto d1 = UpdateFileBuilder::descriptor (1), d2 = UpdateFileBuilder::descriptor (2);
    // These offsets are read from the good file's first descriptor, so the spoiled bytes fall
    // inside its image and inside its settings text.
    const auto image1 = getU32 (good, d1 + UpdateFileBuilder::imageOffset);
    const auto settings1 = getU32 (good, d1 + UpdateFileBuilder::settingsOffset);

    struct Case { const char* what; Bytes base; Spoil spoil; bool unopenable; };
    // The sizes 127, 255 and 383 are each one byte short of where the header, the first descriptor
    // and the second descriptor end. Only the empty file gets "Unable to open dat file"; every
    // other case gets the checksum or format message.
    const Case cases[] = {
        { "empty", {}, [] (Bytes& b) { b.clear(); }, true },
        { "shorter than the header", good, [] (Bytes& b) { b.resize (127); }, false },
        { "shorter than its descriptor", good, [] (Bytes& b) { b.resize (255); }, false },
        { "shorter than its second descriptor", twoPacks, [] (Bytes& b) { b.resize (383); }, false },
        { "pack count 0", good, [] (Bytes& b) { b[123] = 0; resealUpdateFile (b); }, false },
        { "pack count 3", good, [] (Bytes& b) { b[123] = 3; resealUpdateFile (b); }, false },
        { "header: unread byte changed", good, changeByte (5), false },
        { "header: model changed", good, changeByte (33), false },
        { "header: unread byte 110 changed", good, changeByte (110), false },
        { "header: pack count changed to 2", good, [] (Bytes& b) { b[123] = 2; }, false },
        { "header sum changed", good, changeByte (124), false },
        { "descriptor 1: unread byte changed", good, changeByte (d1 + 3), false },
        { "descriptor 1: unread byte 100 changed", good, changeByte (d1 + 100), false },
        { "descriptor 1: type changed", good, changeByte (d1 + 44), false },
        { "descriptor 1: sum changed", good, changeByte (d1 + 124), false },
        { "descriptor 2: unread byte changed", twoPacks, changeByte (d2 + 20), false },
        { "descriptor 2: image length changed", twoPacks, changeByte (d2 + 116), false },
        { "settings text: byte changed", good, changeByte (settings1 + 3), false },
        { "image: byte changed", good, changeByte (image1 + 50), false },
        { "image 2: byte changed", twoPacks, changeByte (twoPacks.size() - 1), false },
        { "type code lower case", good, [=] (Bytes& b) { b[d1 + 44] = 'a'; resealUpdateFile (b); }, false },
        { "type code unknown", good, [=] (Bytes& b) { b[d1 + 44] = 'B'; resealUpdateFile (b); }, false },
        { "type code A2 with block writer settings", good, [=] (Bytes& b) { b[d1 + 45] = '2'; resealUpdateFile (b); }, false },
        { "type code C1 with block writer settings", good, [=] (Bytes& b) { b[d1 + 44] = 'C'; resealUpdateFile (b); }, false },
        { "image past the end", good, setWord (d1 + UpdateFileBuilder::imageLengthOffset, 101 + 1, true), false },
        { "image offset + length wraps", good, setWord (d1 + UpdateFileBuilder::imageOffset, 0xFFFFFFF0u, true), false },
        { "settings offset + length wraps", good, setWord (d1 + UpdateFileBuilder::settingsLengthOffset, 0xFFFFFFFFu, true), false },
        { "image sum wrong", good, setWord (d1 + UpdateFileBuilder::imageSumOffset, 12345, true), false },
        { "settings sum wrong", good, setWord (d1 + UpdateFileBuilder::settingsSumOffset, 12345, true), false },
        { "image empty", good, [=] (Bytes& b) { putU32 (b, d1 + UpdateFileBuilder::imageLengthOffset, 0);
                                                putU32 (b, d1 + UpdateFileBuilder::imageSumOffset, 0);
                                                resealUpdateFile (b); }, false },
    };

    for (const auto& c : cases)
    {
        // Each case opens the good file first, so all three buttons are on before the bad file is
        // opened, and the test can see it switch Refresh and Update off.
        openGood (good);
        ASSERT_TRUE (buttons (true, true, true));

        auto bytes = c.base;
        c.spoil (bytes);

        const auto path = write (bytes, "bad.dat");
        controller->openPath (path);

        ASSERT_EQ (view.alerts.size(), 1u) << c.what;
        EXPECT_EQ (view.alerts[0].title, "Error");
        EXPECT_EQ (view.alerts[0].style, AlertStyle::warning);
        EXPECT_EQ (view.alerts[0].text, (c.unopenable ? "Unable to open dat file: " : "Checksum or file format error: ") + path) << c.what;
        EXPECT_TRUE (buttons (true, false, false)) << c.what;
        view.alerts.clear();
    }
}

TEST_F (Updater, SettingsThatTheDriverRefusesFailTheChecks)
{
    // The three settings texts are a chip name alone, a1Settings with 100 where the good files use
    // 64, and a chip size alone. Each is built into an otherwise ordinary pack, and each must
    // raise the checksum or format alert.
    for (const auto& settings : { std::string ("[Chip Info]\nChip Name = x\n"), a1Settings (0x100000, 0, 100), std::string ("Chip Size = 1\n") })
    {
        const auto path = write (UpdateFileBuilder().pack ({ "A1", settings, patternImage (100) }).build());
        controller->openPath (path);
        ASSERT_EQ (view.alerts.size(), 1u) << settings;
        EXPECT_EQ (view.alerts[0].text, "Checksum or file format error: " + path);
        view.alerts.clear();
    }
}

// A file that fails after a good one: the path shows the failed file, and
// nothing of the good one (its model, its version, its "hold down" line)
// stays beside it.
TEST_F (Updater, AFailedFileClearsWhatTheFileBeforeShowed)
{
    using Bytes = std::vector<std::uint8_t>;
    // badSum flips header byte 40, and the empty vector cannot be opened at all. With no keyboard
    // attached, the good file's status contains the "hold down" line.
    const auto good = UpdateFileBuilder().model ("QZ61").version ("V3.0.1").keys ("PLAY", "REC").pack (a1Pack (640)).build();
    auto badSum = good;
    badSum[40] ^= 1;
    keyboard.setAttachedDevices (0);

    for (const auto& bad : { badSum, Bytes() })
    {
        openGood (good);
        ASSERT_EQ (view.model, "QZ61");
        ASSERT_EQ (view.version, "V3.0.1");
        ASSERT_NE (view.status.find ("hold down"), std::string::npos) << view.status;

        const auto path = write (bad, "bad.dat");
        controller->openPath (path);

        ASSERT_EQ (view.alerts.size(), 1u);
        EXPECT_EQ (view.path, path);
        // After the failure the view shows only the bad file's path, and the model, version and
        // status are all empty.
        EXPECT_EQ (view.model, "");
        EXPECT_EQ (view.version, "");
        EXPECT_EQ (view.status, "");
        EXPECT_TRUE (buttons (true, false, false));
        view.alerts.clear();
    }
}

// Only a regular file is opened: a named pipe (with no writer, whose open
// would wait for one), a folder or a device is refused at once, and the
// message says what the path is.
TEST_F (Updater, OnlyARegularFileIsOpened)
{
    // Opening a named pipe that has no writer would block, so openPath runs on a thread of its own
    // and the test can notice a wait.
    const auto pipe = folder.file ("pipe.dat").getFullPathName().toStdString();
    ASSERT_EQ (::mkfifo (pipe.c_str(), 0600), 0);
    ASSERT_TRUE (folder.file ("folder.dat").createDirectory());

    struct Case { std::string path; const char* why; };
    const Case cases[] = {
        { pipe, "It is a named pipe, not a file." },
        { folder.file ("folder.dat").getFullPathName().toStdString(), "It is a folder, not a file." },
        { "/dev/null", "It is a device, not a file." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        std::atomic<bool> done { false };
        std::thread open ([&] { controller->openPath (c.path); done = true; });

        // A generous ceiling; past it the pipe gets a writer, so that a
        // waiting open comes back and the test can end.
        const bool atOnce = pollUntil ([&] { return done.load(); }, 30s);

        if (! atOnce)
            if (const int writer = ::open (pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close (writer);

        open.join();
        EXPECT_TRUE (atOnce) << "the open waited";
        ASSERT_EQ (view.alerts.size(), 1u);
        // The alert puts the path and the reason on separate lines.
        EXPECT_EQ (view.alerts[0].text, "Unable to open dat file: " + c.path + "\n" + c.why);
        EXPECT_TRUE (buttons (true, false, false));
        view.alerts.clear();
    }
}

TEST_F (Updater, AMissingFileCannotBeOpened)
{
    // The percent signs and the @ must appear unchanged in the alert's text.
    const auto path = folder.file ("gone %@ %d.dat").getFullPathName().toStdString();
    controller->openPath (path);
    ASSERT_EQ (view.alerts.size(), 1u);
    EXPECT_EQ (view.alerts[0].text, "Unable to open dat file: " + path);
}

//==============================================================================
TEST_F (Updater, AnUpdateWritesTheImageWithProgressAndEndsWithTheCompletedAlert)
{
    const auto image = patternImage (640);
    openGood (UpdateFileBuilder().pack ({ "A1", a1Settings (0x100000, 0, 64), image }).build());
    runUpdate();

    EXPECT_EQ (view.alerts[0].title, "Information");
    EXPECT_EQ (view.alerts[0].text, "Update completed, please use the QZ61 power switch to restart the keyboard.");
    EXPECT_EQ (view.alerts[0].style, AlertStyle::informational);

    // Progress is 0 when the file is opened, then one value per step from 0 to 11, then 12 at the
    // end: 14 values for 12 steps, each step followed by one pause.
    std::vector<double> expected { 0 };
    for (int step = 0; step < 12; ++step)
        expected.push_back (step);
    expected.push_back (12);
    EXPECT_EQ (view.progressValues, expected);
    EXPECT_EQ (sleeper.pauses, 12);

    const auto memory = keyboard.memory();
    // The keyboard's memory starts with the image, one finish status of 0 was sent, and the link
    // is closed.
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });
    EXPECT_FALSE (keyboard.isOpen());

    // The buttons stay off while the completion alert is open. Dismissing it turns all three on
    // again, because the file stays loaded.
    EXPECT_TRUE (buttons (false, false, false));
    view.dismissAlert();
    EXPECT_TRUE (buttons (true, true, true));
}

TEST_F (Updater, AParallelAndASerialFlashPackAreWrittenInOneUpdate)
{
    keyboard.attachNorFlash (NorFlashLayout());
    keyboard.attachSerialFlash (SerialFlashLayout());
    const auto norImage = patternImage (0x8000 + 0x40, 3);
    const auto serialImage = patternImage (0x10000 + 5, 4);
    openGood (UpdateFileBuilder().pack ({ "A2", a2Settings (NorFlashLayout()), norImage })
                                 .pack ({ "C1", c1Settings (SerialFlashLayout()), serialImage }).build());
    // The two packs together make 8 progress steps.
    EXPECT_EQ (view.progressMaximum, 8);
    runUpdate();

    EXPECT_EQ (view.alerts[0].title, "Information");
    EXPECT_EQ (view.progressValues, (std::vector<double> { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });

    // A pause after each step, and the status polls: two reads for each
    // parallel sector, one for each serial block.
    EXPECT_EQ (sleeper.pauses, 8 + 2 * 2 + 2);

    const auto memory = keyboard.serialMemory();
    EXPECT_TRUE (std::equal (serialImage.begin(), serialImage.end(), memory.begin() + 0x10000));
    // The serial image lands at 0x10000 in serial memory. NOR memory is read in 16-bit words, so
    // word 0x4001 holds image bytes 0x8002 and 0x8003, low byte first.
    EXPECT_EQ (keyboard.norMemory()[0x4001], norImage[0x8002] | norImage[0x8003] << 8);
}

TEST_F (Updater, AFailedStepEndsTheUpdateWithTheErrorAlertAndTheFileStaysLoaded)
{
    openGood (UpdateFileBuilder().pack (a1Pack (640)).build());
    // The keyboard is unplugged after the first packet, so there is no progress past the initial 0
    // and no pause. Dismissing the error alert still re-enables all the buttons.
    keyboard.unplugAfterPacket (1);
    runUpdate();

    EXPECT_EQ (view.alerts[0].title, "Error");
    EXPECT_EQ (view.alerts[0].text, "Update Error!");
    EXPECT_EQ (view.progressValues, std::vector<double> { 0 });
    EXPECT_EQ (sleeper.pauses, 0);

    view.dismissAlert();
    EXPECT_TRUE (buttons (true, true, true));
}

TEST_F (Updater, AFailureInTheMiddleTellsTheKeyboardAndTheSameFileRunsAgain)
{
    openGood (UpdateFileBuilder().pack (a1Pack (640)).build());
    keyboard.changeReplyByte (4, 0, 0x00);   // the first block's second acknowledgement
    runUpdate();

    EXPECT_EQ (view.alerts[0].text, "Update Error!");
    EXPECT_EQ (view.progressValues, (std::vector<double> { 0, 0 }));
    // One step was reported before the refusal, and the keyboard was told of the failure with
    // status 1.
    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 1 });
    view.dismissAlert();

    // After a refresh the same loaded file updates successfully. The dismissed first alert stays
    // in the list, so the new alert is the second one.
    controller->refreshDevice();
    runUpdate();
    EXPECT_EQ (view.alerts[1].title, "Information");
    EXPECT_EQ (keyboard.finishStatuses(), (std::vector<int> { 1, 0 }));
}

TEST_F (Updater, QuittingDuringAnUpdateSaysTheThreadRuns)
{
    openGood (UpdateFileBuilder().pack (a1Pack (640)).build());

    // Replies go missing, so the update thread waits in the link meanwhile.
    for (int reply = 1; reply <= 5; ++reply)
        keyboard.dropReply (reply);

    controller->updateDevice();
    // prepareToQuit returns true while the update thread is still running.
    EXPECT_TRUE (controller->prepareToQuit());

    // The window goes: what the thread still posts does nothing.
    ASSERT_TRUE (pollUntil ([&] { return ! controller->isUpdating(); }));
    // The controller is destroyed only after the thread has ended, so the posts run afterwards
    // find no controller and show no alert.
    controller.reset();
    view.runPosted();
    EXPECT_TRUE (view.alerts.empty());
}

TEST_F (Updater, PostsThatArriveAfterTheControllerIsGoneDoNothing)
{
    openGood (UpdateFileBuilder().pack (a1Pack (64)).build());
    controller->updateDevice();
    // Waiting for the thread to end makes sure its posts are already queued before the controller
    // goes.
    ASSERT_TRUE (pollUntil ([&] { return ! controller->isUpdating(); }));
    ASSERT_GT (view.pendingPosts(), 0u);

    // Leave what was posted in the queue and destroy the controller first.
    controller.reset();
    view.runPosted();
    EXPECT_TRUE (view.alerts.empty());
}
