// A list view of the earlier menu that mirrors a list of items as rows: Refresh() keeps the row
// of every item still wanted, removes the rows of items gone and adds a row at the end for each
// new one. Items are matched by Identifier(); wanted items of one Identifier count once (the
// first), so a repeated item never gets a second row that no refresh could remove.
// The row template is a template resource (`sampleElement`), made under `contentPanel`.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

template <class T>
class ScrollViewAdapter : public engine::Component {
public:
    std::string sampleElement;  // template path of one row
    engine::ObjectRef contentPanel;
    std::vector<T> ToBeDisplayed;
    std::vector<std::pair<T, engine::ObjectRef>> CurrentlyDisplayed;  // in row order

    void Refresh() {
        std::unordered_set<std::string> wanted;
        std::vector<const T*> fresh;
        for (const T& item : ToBeDisplayed) {
            if (!wanted.insert(item.Identifier()).second) continue;  // the first of an Identifier wins
            bool shown = false;
            for (const auto& [displayed, row] : CurrentlyDisplayed) shown = shown || displayed.Identifier() == item.Identifier();
            if (!shown) fresh.push_back(&item);
        }
        for (auto it = CurrentlyDisplayed.begin(); it != CurrentlyDisplayed.end();) {
            if (wanted.count(it->first.Identifier()) != 0) {
                ++it;
                continue;
            }
            if (engine::SceneObject* row = it->second.get()) row->destroy();
            it = CurrentlyDisplayed.erase(it);
        }
        engine::SceneObject* panel = contentPanel.get();
        for (const T* item : fresh) {
            if (panel == nullptr || sampleElement.empty()) break;
            engine::SceneObject& row = engine::Resources::instantiate(sampleElement, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), panel);
            row.setSiblingIndex(panel->childCount());
            FillItem(row, *item);
            CurrentlyDisplayed.emplace_back(*item, row.ref());
        }
    }

    // The row of the item with this Identifier, or null.
    engine::SceneObject* RowOf(const std::string& identifier) const {
        for (const auto& [item, row] : CurrentlyDisplayed)
            if (item.Identifier() == identifier) return row.get();
        return nullptr;
    }

protected:
    virtual void StartUp() {}
    virtual void FillItem(engine::SceneObject& row, const T& item) = 0;
};
