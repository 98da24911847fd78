// A vertical list on a scroll view whose entries are evenly spread over the scroll range
// (entry i centred at normalized position 1 - i / (count - 1)): the current entry is the one
// nearest the middle, and once the finger has let go and the list has slowed below
// `stopSpeed` it stops and eases onto that entry. Entry changes are reported once each.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollView;

class SnapScrollList : public Component {
public:
    int entryCount = 2;         // positions of the scroll range (at least 2)
    float stopSpeed = 80.0f;    // units per second at or below which a released list stops
    float restSpeed = 20.0f;    // below this a released list counts as resting and snaps
    float snapRate = 12.0f;     // fraction of the way per second (clamped to 1 per frame)
    UiEvent<int> onEntryChanged;

    void setScrollView(ScrollView* view);
    ScrollView* scrollView() const;

    float share() const { return 1.0f / static_cast<float>(entryCount > 1 ? entryCount - 1 : 1); }
    // The entry nearest the position (halves to the even neighbour), within the entries.
    int entryAt(float normalizedY) const;
    int currentEntry() const { return current_; }
    // Eases onto this entry from the next frame.
    void scrollTo(int entry);
    void jumpTo(int entry);

    void onFrame() override;
    void step(float dt);

private:
    ComponentRef<ScrollView> view_;
    int current_ = 0;
    int target_ = -1;
};

}  // namespace engine
