/*
 * Implements the helpers the zone page tests share. These install the embedded typeface, drain the
 * message queue up to a marker and check a state light's art. They also read the text shown at a
 * point, choose a combo box item or finish typing into a field the way a user's action ends, and
 * list the bytes that differ between two buffers.
 */
#include "ZonePageTesting.h"

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"


namespace ZonePageTesting
{
    void useEmbeddedTypeface()
    {
        // Replaces the default sans-serif typeface with the embedded font, so drawn text does not
        // depend on the fonts installed.
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
            juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                     (size_t) BinaryData::CantarellRegular_otfSize));
    }

    bool settle (int timeoutMs)
    {
        // Shared with the posted lambda, so after a time-out the flag is still alive when the
        // marker is delivered later.
        auto delivered = std::make_shared<bool> (false);
        // Messages are delivered in the order posted, so once this marker runs, everything posted
        // before the call has run too.
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! *delivered)
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;

            // A zero time-out handles what is pending and returns, so the deadline is checked
            // between rounds.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }

        return true;
    }

    bool isLitArt (juce::DrawableButton& light)
    {
        auto* shown = dynamic_cast<juce::DrawableImage*> (light.getNormalImage());
        const auto lit = juce::ImageCache::getFromMemory (BinaryData::lighton_png, BinaryData::lighton_pngSize);
        // juce::Image equality compares the shared pixel data, so this holds only when the button
        // shows the very image the cache hands out for that art.
        return shown != nullptr && shown->getImage() == lit;
    }

    juce::String shownAt (juce::Component& page, juce::Point<int> point)
    {
        // Walks up from the deepest component under the point, stopping at the page, and takes the
        // first combo box or text editor met.
        for (auto* c = page.getComponentAt (point); c != nullptr && c != &page; c = c->getParentComponent())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (c))
                return box->getText();

            if (auto* field = dynamic_cast<juce::TextEditor*> (c))
                return field->getText();
        }

        ADD_FAILURE() << "no box or field at " << point.toString();
        return {};
    }

    void choose (CustomComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            if (box.getItemText (i) == text)
            {
                // Calls the row handler the open list would call, then settles twice so a
                // follow-up change posted by the first handler is delivered as well.
                box.rowChosen (i);
                ASSERT_TRUE (settle());
                ASSERT_TRUE (settle());
                return;
            }
        }

        FAIL() << "no item " << text;
    }

    void type (NumTextEditor& field, const juce::String& text)
    {
        // Sets the text with a change notification.
        field.setText (text, true);

        // Calls the focus-lost handler directly, in place of the focus moving away, when one is
        // set.
        if (field.onFocusLost != nullptr)
            field.onFocusLost();
    }

    std::vector<Difference> differences (const uint8_t* before, const uint8_t* after, size_t size)
    {
        std::vector<Difference> found;

        // Compares byte by byte, so offsets come out in increasing order; equal buffers give an
        // empty vector.
        for (size_t i = 0; i < size; ++i)
            if (before[i] != after[i])
                found.push_back ({ i, before[i], after[i] });

        return found;
    }

    // Used by gtest to print a Difference in failure messages.
    void PrintTo (const Difference& d, std::ostream* os)
    {
        *os << "byte " << d.offset << ": " << d.before << " -> " << d.after;
    }
}
