// The route editor that places checkpoints by driving: each release of H inserts a checkpoint
// where `driver` stands, into `insertOption` before `insertBeforeIndex` (0 to the option's size).
// The index does not advance, so several presses line the new checkpoints up before it in order.
#pragma once

#include "engine/core/ObjectRef.h"
#include "prototypes/CheckpointEditor.h"

class CheckpointEditor2 : public CheckpointEditor {
public:
    engine::ObjectRef driver;  // unset: the first human player's car, once it is built

protected:
    void HandleInsertion() override;

private:
    engine::SceneObject* Driver();
};
