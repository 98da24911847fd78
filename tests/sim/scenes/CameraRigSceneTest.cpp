// Every track scene carries the race camera's rig on "MainCamera", which the scene builder finds
// as its race camera.
#include <gtest/gtest.h>

#include "core/IRaceCamera.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "sim/scenes/TrackSceneSupport.h"
#include "vehicles/CameraShaker.h"
#include "vehicles/CameraTilter.h"
#include "vehicles/MainCameraControl.h"

using tracktest::TrackSceneFixture;

TEST_F(TrackSceneFixture, EveryTrackSceneHasTheCameraRig) {
    for (const auto& info : trackScenes()) {
        SCOPED_TRACE(info.sceneName);
        engine().scenes().load(info.sceneName);
        engine::SceneObject* rig = engine().find(IRaceCamera::kObjectName);
        ASSERT_NE(rig, nullptr);
        // The rig is looked up by the interface, then cast to the concrete class. A cast of null
        // stays null, so the assertion below catches both a missing camera component and one of
        // another class.
        auto* control = dynamic_cast<MainCameraControl*>(rig->getComponent<IRaceCamera>());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetCameraMode(), RaceCameraMode::ORBIT_TARGET) << "until the scene builder chooses";
        // Both pointers are asserted first because the checks below dereference them.
        ASSERT_NE(control->tilter.get(), nullptr);
        ASSERT_NE(control->shaker.get(), nullptr);
        // Addresses are compared, so each part must sit on exactly this child, with the shaker's
        // object nested inside the tilter's.
        EXPECT_EQ(&control->tilter->object(), rig->findChild("Tilting"));
        EXPECT_EQ(&control->shaker->object(), rig->findChild("Tilting/ActualCamera"));
        EXPECT_NE(control->shaker->object().getComponent<engine::Camera>(), nullptr);
    }
}
