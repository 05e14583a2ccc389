// However the real editor ends after an edit (a signal of a shutdown, a
// logout, a closed terminal or Ctrl+C; the X server's end; a kill), the
// edit is there at the next start and offered for saving. A second editor
// on the same data folder is told so and keeps no working copy; the
// desktop's close asks as the window's own close button does.
#include "ProgramByKeyboard.h"

#include "shell/app/QuitSignals.h"
#include "support/ScopedVariable.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace
{
    const char* const editorName = "Varnholt QZ61 Editor";
}

class EditorEnding : public ProgramByKeyboard
{
protected:
    // One data folder, and the editor started on it as often as the test
    // needs; each run's standard error in a file of its own.
    struct Session
    {
        explicit Session (const char* name) : folder (name), dataHome (folder.folder()) {}

        juce::File errors() const           { return folder.file ("editor-errors-" + juce::String (runs) + ".txt"); }
        juce::String said() const           { return errors().loadFileAsString(); }
        juce::File workingCopy() const      { return folder.file ("qz61/Temp_Config"); }
        juce::File unsavedMarker() const    { return folder.file ("qz61/Temp_Config.unsaved"); }

        ScratchFolder folder;
        DataHome dataHome;
        int runs = 0;
        std::unique_ptr<ChildProgram> editor;
        Window window = 0;
    };

    // Starts the editor and waits for its own window, painted.
    void launch (Session& session)
    {
        ++session.runs;
        session.editor = std::make_unique<ChildProgram> (QZ61_EDITOR_PATH, session.errors().getFullPathName().toStdString());
        ASSERT_TRUE (session.editor->started());

        session.window = X11Windows::waitForViewable (d, editorName, X11Windows::programStartCeiling, session.editor->processId());
        ASSERT_NE (session.window, 0u) << "the editor's window did not appear; exit status (-1: still running) "
                                       << session.editor->waitForExit (0ms) << "; its errors: " << session.said();

        ASSERT_TRUE (pollUntil ([&] { return painted (d, session.window, 640, 340); }, reactionCeiling));
    }

    std::vector<char> transposition (Window window)    { return pixelsOf (d, window, 352, 90, 170, 20); }

    // An edit, and what it looks like.
    std::vector<char> edit (Session& session)
    {
        editTransposition (session.window);
        return transposition (session.window);
    }

    // The next start shows the edit, and the exit asks about it; Escape
    // (Cancel) ends the editor with the edit kept.
    void expectOfferedAtTheNextStart (Session& session, const std::vector<char>& edited)
    {
        EXPECT_TRUE (session.workingCopy().existsAsFile());
        EXPECT_TRUE (session.unsavedMarker().existsAsFile());

        ASSERT_NO_FATAL_FAILURE (launch (session));
        EXPECT_EQ (transposition (session.window), edited) << "the edit is not there";

        ASSERT_NO_FATAL_FAILURE (chooseExit (session.window));
        ASSERT_TRUE (boxTakesTheKeys ("Info")) << "the edit was not offered for saving";
        restThePointer (session.window);
        X11Input::pressKey (d, XK_Escape);
        EXPECT_EQ (session.editor->waitForExit (30s), 0);
        EXPECT_TRUE (session.unsavedMarker().existsAsFile());
    }
};

// What a shutdown and a logout (SIGTERM), a closed terminal (SIGHUP) and
// Ctrl+C (SIGINT) send: the edit is kept at once, without a prompt, and the
// editor ends by the signal.
TEST_F (EditorEnding, EachQuitSignalKeepsTheEditAndEndsInGoodOrder)
{
    for (const int signal : QuitSignals::handled)
    {
        const juce::String name = QuitSignals::nameOf (signal);
        SCOPED_TRACE (name);
        Session session ("qz61-signal");
        ASSERT_NO_FATAL_FAILURE (launch (session));
        const auto edited = edit (session);

        // At once after the edit, sooner than the working copy follows it.
        session.editor->signal (signal);
        EXPECT_EQ (session.editor->waitForExit (30s), 128 + signal) << "-1: still running after " << name;
        EXPECT_TRUE (session.said().contains (editorName + juce::String (": ending on ") + name
                                              + "; the edits are kept for the next start in "))
            << session.said();

        ASSERT_NO_FATAL_FAILURE (expectOfferedAtTheNextStart (session, edited));
    }
}

namespace
{
    // An X server of the test's own, which it can end: Xvfb on a free display.
    class OwnXServer
    {
    public:
        OwnXServer()
        {
            int ends[2];
            if (::pipe (ends) != 0)
                return;

            // The server writes its display number on the pipe's end it inherits.
            server.emplace ("/usr/bin/Xvfb", std::vector<std::string> {
                "-displayfd", std::to_string (ends[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset" },
                ProcessArguments::Changes {});
            ::close (ends[1]);

            std::string number;
            char c = 0;

            while (::read (ends[0], &c, 1) == 1 && c != '\n')
                number += c;

            ::close (ends[0]);

            if (! number.empty())
                name = ":" + number;
        }

        bool started() const noexcept   { return ! name.empty(); }
        void end()                      { server->signal (SIGTERM); server->waitForExit (30s); }

        std::string name;

    private:
        std::optional<ChildProgram> server;
    };
}

// A session's end takes the X server with it: the editor keeps the edit and
// ends in good order, without a window to ask in.
TEST_F (EditorEnding, TheXServersEndKeepsTheEditAndEndsInGoodOrder)
{
    Session session ("qz61-display-end");
    std::vector<char> edited;

    {
        OwnXServer server;
        ASSERT_TRUE (server.started()) << "no X server of the test's own";

        {
            const ScopedVariable onIt ("DISPLAY", server.name.c_str());
            ChildProgram prepare ("/bin/bash", { QZ61_PREPARE_DISPLAY_PATH }, {});
            ASSERT_EQ (prepare.waitForExit (60s), 0) << "the display was not readied";
        }

        // The test's own connection goes before the server, whose end would end the test too.
        {
            const X11Windows::Connection ownDisplay { XOpenDisplay (server.name.c_str()) };
            ASSERT_NE (ownDisplay.get(), nullptr);

            const juce::ScopedValueSetter<Display*> drivenThere (d, ownDisplay.get());
            const ScopedVariable onIt ("DISPLAY", server.name.c_str());
            ASSERT_NO_FATAL_FAILURE (launch (session));
            edited = edit (session);
        }

        server.end();
    }

    EXPECT_EQ (session.editor->waitForExit (30s), 1) << "-1: still running after the X server's end";
    EXPECT_TRUE (session.said().contains (editorName + juce::String (": the connection to the X display was lost; ")
                                          + "the edits are kept for the next start in "))
        << session.said();

    // Back on the test's own display, where it looks the same.
    ASSERT_NO_FATAL_FAILURE (expectOfferedAtTheNextStart (session, edited));
}

// Whatever ends the process without a word (a kill, the out-of-memory
// killer, a fault): the working copy has followed the edit by then.
TEST_F (EditorEnding, AKillSoonAfterAnEditLosesNothing)
{
    Session session ("qz61-killed");
    ASSERT_NO_FATAL_FAILURE (launch (session));
    const auto edited = edit (session);

    ASSERT_TRUE (pollUntil ([&] { return session.unsavedMarker().existsAsFile() && session.workingCopy().existsAsFile(); },
                            reactionCeiling)) << "the working copy did not follow the edit";
    session.editor->signal (SIGKILL);
    EXPECT_EQ (session.editor->waitForExit (30s), 128 + SIGKILL);

    ASSERT_NO_FATAL_FAILURE (expectOfferedAtTheNextStart (session, edited));
}

// Alt+F4 or a taskbar's Close asks as the title strip's close button does.
TEST_F (EditorEnding, TheDesktopsCloseAsksAsTheCloseButtonDoes)
{
    Session session ("qz61-desktop-close");
    ASSERT_NO_FATAL_FAILURE (launch (session));
    const auto edited = edit (session);

    closeFromTheDesktop (d, session.window);
    ASSERT_TRUE (boxTakesTheKeys ("Info")) << "the desktop's close did not ask";
    EXPECT_EQ (session.editor->waitForExit (0ms), -1);

    // Cancel: the edit kept, the editor ends.
    restThePointer (session.window);
    X11Input::pressKey (d, XK_Escape);
    EXPECT_EQ (session.editor->waitForExit (30s), 0);
    ASSERT_NO_FATAL_FAILURE (expectOfferedAtTheNextStart (session, edited));
}

// A second editor on a data folder in use says so at start, and its edits
// never reach the first one's working copy.
TEST_F (EditorEnding, ASecondEditorOnTheSameFolderIsToldAndKeepsNoWorkingCopy)
{
    Session session ("qz61-second-editor");
    ASSERT_NO_FATAL_FAILURE (launch (session));
    auto first = std::move (session.editor);
    const auto firstWindow = session.window;
    const auto withoutBox = messageBoxArea (firstWindow);

    ASSERT_NO_FATAL_FAILURE (launch (session));
    const auto second = session.window;
    ASSERT_TRUE (pollUntil ([&] { return messageBoxArea (second) != withoutBox; }, reactionCeiling))
        << "the second editor said nothing at start";
    restThePointer (second);
    X11Input::pressKey (d, XK_Return);
    ASSERT_TRUE (pollUntil ([&] { return messageBoxArea (second) == withoutBox; }, reactionCeiling)) << "the box did not close";

    // Its edit cannot be kept: Cancel on the exit prompt asks about it.
    edit (session);
    ASSERT_NO_FATAL_FAILURE (chooseExit (second));
    ASSERT_TRUE (boxTakesTheKeys ("Info")) << "no exit prompt";
    restThePointer (second);
    X11Input::pressKey (d, XK_Escape);
    ASSERT_TRUE (boxTakesTheKeys ("Warning")) << "the edit went somewhere: no word that it cannot be kept";
    X11Input::pressKey (d, XK_q);
    EXPECT_EQ (session.editor->waitForExit (30s), 0) << "-1: still running after Quit Anyway";

    // The first one has nothing edited: there is still no working copy.
    EXPECT_FALSE (session.workingCopy().exists());
    EXPECT_EQ (first->waitForExit (0ms), -1) << "the first editor ended";
}
