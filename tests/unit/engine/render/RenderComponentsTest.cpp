// Render components made from template files, and their property errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateFile.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderComponents.h"
#include "support/EngineFixture.h"

namespace {

// Each test hands a JSON template to TemplateFile::build and looks either at the components on the
// resulting object or at the ResourceError it throws. The constructor registers the render
// components first, so that the type names in the templates can be resolved. It runs again for
// every test, so registration has to tolerate being repeated within one process.
class RenderComponentsTest : public testsupport::EngineFixture {
protected:
    RenderComponentsTest() { engine::registerRenderComponents(); }
    // Malformed JSON would throw the JSON library's own exception before the template code runs,
    // so the texts must be well formed even when their properties are wrong.
    engine::SceneObject& build(const char* json) {
        return engine::TemplateFile::build(nlohmann::ordered_json::parse(json), "test.template.json", nullptr);
    }
};

TEST_F(RenderComponentsTest, BuildsEveryTypeWithItsProperties) {
    // One object receives all four components, and each is then fetched by its type.
    auto& o = build(R"({"name": "Thing", "components": [
        {"type": "MeshRenderer", "primitive": "Box", "size": [2, 1, 4], "colour": [1, 0, 0],
         "textureOffset": [0.5, 0], "textureScale": [2, 2], "lit": false},
        {"type": "Camera", "fieldOfView": 70, "farClip": 800, "background": [0, 0, 0, 1], "depth": 3, "cullingMask": 7},
        {"type": "ParticleEmitter", "ratePerSecond": 5, "ratePerMetre": 2, "lifetime": 0.5,
         "startColour": [1, 1, 1, 0.5], "gravity": [0, -1, 0], "maxParticles": 20, "playOnStart": false},
        {"type": "PostProcessVolume", "contrast": 20, "saturation": -10, "colourAdjustments": false}
    ]})");
    auto* r = o.getComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->mesh(), nullptr);
    // The box is centred on its origin, so its upper corner is half the size: [2, 1, 4] gives (1,
    // 0.5, 2).
    EXPECT_EQ(r->mesh()->boundsMax(), glm::vec3(1, 0.5f, 2));
    // The template gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(r->sharedMaterial()->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r->sharedMaterial()->mainTextureOffset, glm::vec2(0.5f, 0));
    EXPECT_EQ(r->sharedMaterial()->mainTextureScale, glm::vec2(2, 2));
    EXPECT_FALSE(r->sharedMaterial()->lit);
    auto* c = o.getComponent<engine::Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fieldOfView, 70.0f);
    EXPECT_EQ(c->depth, 3);
    // Binary 111, so layers 0, 1 and 2 are drawn.
    EXPECT_EQ(c->cullingMask, 7u);
    auto* e = o.getComponent<engine::ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ratePerMetre, 2.0f);
    EXPECT_EQ(e->maxParticles, 20);
    EXPECT_EQ(e->gravity, glm::vec3(0, -1, 0));
    auto* v = o.getComponent<engine::PostProcessVolume>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->saturation, -10.0f);
    // Switching the adjustments off does not discard the numbers beside it: the saturation was
    // still read.
    EXPECT_FALSE(v->colourAdjustments);
}

TEST_F(RenderComponentsTest, BadPropertiesAreClearErrors) {
    // Each component is wrong in one way, and the message must contain the given fragment. Unknown
    // property names such as fov and rate are errors rather than being ignored, so a typing
    // mistake in a template cannot pass unnoticed. The colour case has two numbers, and the offset
    // case a single number instead of a list.
    const struct {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "primitive": "Sphere"})", "unknown primitive"},
        {R"({"type": "MeshRenderer", "primitive": "Box", "mesh": "Cars/Body"})", "not both"},
        {R"({"type": "MeshRenderer", "colour": [1, 0]})", "colour"},
        {R"({"type": "MeshRenderer", "textureOffset": 3})", "textureOffset"},
        {R"({"type": "MeshRenderer", "mesh": "No/Such/Mesh"})", "No/Such/Mesh"},
        {R"({"type": "Camera", "fov": 60})", "fov"},
        {R"({"type": "ParticleEmitter", "rate": 3})", "rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            // The joined string is a temporary that lives until the end of this full expression,
            // so the pointer from c_str() stays valid for the whole call to build.
            build((std::string(R"({"name": "Bad", "components": [)") + c.component + "]}").c_str());
            ADD_FAILURE() << "no error";
        } catch (const engine::ResourceError& e) {
            // Compares a fragment only, so the rest of the wording may change; the full message is
            // printed when the fragment is absent.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
