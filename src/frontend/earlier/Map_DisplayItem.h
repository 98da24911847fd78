// A track as a row of the earlier menu's lists, made from its Specification asset; rows are
// matched by the track's scene name.
#pragma once

#include <string>

#include "core/MapSpecification.h"
#include "frontend/earlier/ScrollViewItem.h"

class Map_DisplayItem : public ScrollViewItem {
public:
    explicit Map_DisplayItem(Map::Specification specification) : specification_(std::move(specification)) {}
    std::string Identifier() const override { return specification_.sceneName; }
    std::string DisplayName() const override { return specification_.displayName; }
    const Map::Specification& specification() const { return specification_; }

private:
    Map::Specification specification_;
};
