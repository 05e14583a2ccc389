#pragma once

#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "store/EditHistory.h"
#include "store/MultiName.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <memory>
#include <vector>

namespace ModePanelTesting
{
    // Both panels as the main component holds them, writing through one edit
    // history of the image, with its answers to their reports: a chosen
    // multi becomes current on both, a view change is mirrored on the hidden
    // panel, a new name is stored.
    struct Panels
    {
        // pagesFirst makes the Buttons and Zones pages before any binding, so they can be compared
        // with pages made on demand; developMode sets allowFactoryEdit on the Edit panel.
        explicit Panels (bool developMode = false, bool pagesFirst = false)
        {
            if (pagesFirst)
            {
                edit.makeHiddenPages();
                play.makeHiddenPages();
            }

            edit.allowFactoryEdit = developMode;
            // Notices are kept as "title / message", the form the tests compare against.
            edit.showNotice = [this] (const juce::String& title, const juce::String& message)
            {
                notices.push_back (title + " / " + message);
            };

            // Both panels share the host and the same 1280 by 370 area, so only visibility decides
            // which one a test sees.
            for (ModePanel* panel : { (ModePanel*) &edit, (ModePanel*) &play })
            {
                host.addChildComponent (panel);
                panel->setBounds (0, 0, 1280, 370);
            }

            edit.setImageWriter (&edits);
            play.setImageWriter (&edits);
            // Only edit is made visible; play stays hidden until a test swaps them, and
            // playShown() reads exactly that.
            edit.setVisible (true);
            // Outlets are connected only after each panel's first binding; the first test then
            // expects no selection to have been reported.
            edit.setData (image.get(), 0);
            listenTo (edit);
            play.setData (image.get(), 0);
            listenTo (play);
            deliver();
        }

        // Static because it only drains the shared message queue.
        static void deliver()
        {
            // A selection may post a second one from its handler.
            EXPECT_TRUE (deliverPostedMessages());
            EXPECT_TRUE (deliverPostedMessages());
        }

        // Each lambda captures this, so a Panels must not be copied or moved once it listens.
        void listenTo (ModePanel& panel)
        {
            panel.outlets.multiSelected = [this] (int index) { multiSelected (index); };
            panel.outlets.setMultiName = [this] (juce::String name) { setMultiName (std::move (name)); };
            panel.outlets.getMultiName = [this] { return getMultiName(); };
            panel.outlets.viewChanged = [this] (bool global, bool buttons, int zone, int page) { viewChanged (global, buttons, zone, page); };
        }

        bool playShown() const    { return play.isVisible(); }
        // visible() and hidden() decide only by play's visibility, so with both or neither shown
        // each still returns one panel.
        ModePanel& visible()      { return playShown() ? (ModePanel&) play : (ModePanel&) edit; }
        ModePanel& hidden()       { return playShown() ? (ModePanel&) edit : (ModePanel&) play; }

        // Both panels are rebound to the chosen index so they stay on the same multi; only the
        // visible one is asked to show its content.
        void multiSelected (int index)
        {
            selections.push_back (index);
            current = index;
            edit.setData (image.get(), index);
            play.setData (image.get(), index);

            if (playShown())
                play.showContent();
            else
                edit.showContent (true);
        }

        void setMultiName (juce::String name)
        {
            // The name goes to the multi last reported as selected, not to either panel's own
            // notion of its current multi.
            auto& multi = *multiAt (image->bank, current);

            // An empty name or one equal to the stored name writes nothing, so committing an
            // unchanged field adds no edit.
            if (name.isNotEmpty() && name != multiNameOf (multi))
                storeMultiName (multi, name);
        }

        uint8_t* getMultiName()
        {
            // Returns a pointer into the image itself at the multi's name offset, so the panel
            // reads the stored bytes directly.
            return multiBytes (multiAt (image->bank, current)) + MultiBlock::name;
        }

        // Only the hidden panel mirrors the change, so the panel that made it is not told of it
        // again.
        void viewChanged (bool global, bool buttons, int zone, int page)
        {
            if (playShown())
                edit.mirrorView (global, buttons, zone, page);
            else
                play.mirrorView (global, buttons, zone, page);
        }

        void chooseMulti (ModePanel& panel, int index)
        {
            // rowChosen acts as a pick in the selector, so the panel reports it through
            // multiSelected.
            panel.getMultiSelector().rowChosen (index);
            deliver();
        }

        void press (CustomImageButton& button)
        {
            // Press and release at 5,5 inside the button make a full click; deliver then runs
            // whatever it posted.
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            deliver();
        }

        // Members are built image, history, host, panels, so the panels are destroyed before the
        // history and image they write to.
        std::unique_ptr<SettingsImage> image = TestImages::builtInImage();
        EditHistory edits { *image };
        TestHost host { 1280, 680 };
        EditComponent edit;
        PlayComponent play;
        int current = 0;
        std::vector<int> selections;
        std::vector<juce::String> notices;
    };
}
