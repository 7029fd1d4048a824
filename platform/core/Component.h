// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A named object that may own others: an owner destroys, in reverse order of creation, every
// component it still owns. A component destroyed earlier leaves its owner's list by itself.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Component(int index) const { return m_components.at(static_cast<std::size_t>(index)); }

private:
    TComponent* m_owner;
    std::string m_name;
    std::vector<TComponent*> m_components;
};
