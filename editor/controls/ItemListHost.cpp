/*
 * Walks every ancestor up to the top and keeps the last host it finds, which is the outermost one.
 */
#include "controls/ItemListHost.h"

juce::Component* ItemListHost::findFor (const juce::Component& component)
{
    juce::Component* host = nullptr;

    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<ItemListHost*> (c) != nullptr)
            host = c;

    return host;
}
