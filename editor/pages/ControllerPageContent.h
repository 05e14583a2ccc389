#pragma once

#include "pages/ControllerGroupControls.h"
#include "pages/ControllerGroups.h"
#include "pages/MyComponent.h"
#include "pages/PageContent.h"

#include <cstddef>
#include <memory>
#include <vector>

// What zone pages 2 and 3 share: their controller groups, built from a
// table, and the entry panel that holds every control that writes. While the
// page is read-only the panel is disabled; the selectors and labels stay
// usable, so entries can still be browsed.
class ControllerPageContent : public PageContent
{
public:
    // The group selectors, on the page.
    void addComboBoxs() override;

    // The row controls of every group, on the entry panel.
    void addcontrolList() override;

    void setImageWriter (ImageWriter* writer) override;

    void setEditable (bool shouldBeEditable);
    bool isEditable() const noexcept                { return entryPanel.isEnabled(); }

    int groupCount() const noexcept                 { return (int) groups.size(); }
    ControllerGroupControls& group (int index)      { return *groups[(size_t) index]; }

    void resized() override;

protected:
    ControllerPageContent (const ControllerGroups::Group* table, size_t count);

    // Binds entry n (-1: the one its selector shows) of group g to the zone
    // shown; nothing while the page is unbound.
    void bindGroup (int g, int entry);

    // Lets go of the zone: no control keeps a pointer into it.
    void unbindGroups();

    MyComponent entryPanel;

private:
    std::vector<std::unique_ptr<ControllerGroupControls>> groups;
};
