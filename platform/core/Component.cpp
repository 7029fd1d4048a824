// SPDX-License-Identifier: MIT
#include "core/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        // Clearing the child's owner before deleting it stops its destructor from erasing itself
        // from this list, which is popped here instead; the newest child is destroyed first.
        last->m_owner = nullptr;
        m_components.pop_back();
        delete last;
    }
    if (m_owner) {
        auto& siblings = m_owner->m_components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}
