/*
 * Draws a developer window over the scene's CheckpointEditor and lets its markers be picked and
 * moved with the mouse. Each frame draw looks the editor up afresh, handles clicks and drags in
 * the view, then shows the editor's fields, the markers and the picked marker's values, writing
 * changes straight back. The view and the list share one pick, kept as a reference and resolved
 * again before use, so a marker that has gone is treated as no pick. Text being typed survives
 * between frames in edits_.
 */
#include "RouteEditorPanel.h"

#include <imgui.h>

#include <cstdio>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EditorFields.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "prototypes/CheckpointEditor.h"
#include "prototypes/CheckpointMarker.h"
#include "prototypes/MarkerPicking.h"

void RouteEditorPanel::pickAndDragInView() {
    CheckpointEditor* editor = engine_.findComponent<CheckpointEditor>();
    engine::Camera* camera = engine::Camera::main(engine_);
    const ImGuiIO& io = ImGui::GetIO();
    // Stands before the early return, so letting go of the button over a panel still ends the
    // drag.
    if (!ImGui::IsMouseDown(0)) dragging_ = false;
    // While ImGui wants the mouse, a click belongs to a panel and must not pick a marker behind
    // it.
    if (editor == nullptr || camera == nullptr || io.WantCaptureMouse) return;
    // In a view 720 high, a pointer 100 below the top becomes y 620 for the camera.
    const glm::ivec2 screen(static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
    // The camera counts screen pixels from the bottom, the panels from the top.
    const glm::vec2 mouse(io.MousePos.x, io.DisplaySize.y - io.MousePos.y);
    if (ImGui::IsMouseClicked(0)) {
        // The two lists run in parallel: the index Pick returns for a point also names its
        // reference, so a marker that is gone or inactive is left out of both.
        std::vector<engine::ObjectRef> refs;
        std::vector<glm::vec3> points;
        for (const auto& option : editor->_checkpointMarkers)
            for (const engine::ObjectRef& ref : option)
                if (engine::SceneObject* marker = engine_.resolve(ref); marker && marker->activeInHierarchy()) {
                    refs.push_back(ref);
                    points.push_back(marker->transform().position());
                }
        const std::optional<size_t> hit = MarkerPicking::Pick(*camera, screen, mouse, points);
        // A click that hits no marker clears the pick.
        picked_ = hit ? refs[*hit] : engine::ObjectRef();
        dragging_ = hit.has_value();
    }
    engine::SceneObject* marker = engine_.resolve(picked_);
    if (!dragging_ || marker == nullptr) return;
    // Only the place on the plane changes: a marker at height 2.5 stays at 2.5. It goes to the
    // pointer's point itself, with no grab offset kept, and stays put when there is no such point.
    if (const auto onPlane = MarkerPicking::OnHeightPlane(*camera, screen, mouse, marker->transform().position().y))
        marker->transform().setPosition(*onPlane);
}

void RouteEditorPanel::draw() {
    CheckpointEditor* editor = engine_.findComponent<CheckpointEditor>();
    if (editor == nullptr) return;
    pickAndDragInView();
    // Resolved after the mouse handling, so the sphere sits on this frame's pick and position.
    engine::SceneObject* picked = engine_.resolve(picked_);
    if (picked) engine::DebugDraw::wireSphere(picked->transform().position(), 1.6f, glm::vec4(1.0f, 0.9f, 0.1f, 1.0f));

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 560), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Route editor")) {
        // ImGui wants End after every Begin, even when the window is collapsed and Begin returns
        // false.
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Editor", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const engine::EditorField* field : engine::EditorFields::fieldsOf("CheckpointEditor")) {
            const std::string key = "editor/" + field->name;
            // Adds the editor's value only the first time; afterwards the stored text stays, which
            // may be a half-typed edit.
            auto [it, added] = edits_.try_emplace(key, field->get(*editor));
            (void)added;
            // A checkbox has no half-typed state, so it reads the editor directly and applies at
            // once.
            if (field->kind == engine::EditorField::Kind::Bool) {
                bool on = field->get(*editor) == "true";
                if (ImGui::Checkbox(field->name.c_str(), &on))
                    lastError_ = engine::EditorFields::setNow(*editor, "CheckpointEditor", field->name, on ? "true" : "false");
                continue;
            }
            // Holds 127 characters and the end mark; longer text is cut.
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "%s", it->second.c_str());
            if (ImGui::InputText(field->name.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue)) {
                lastError_ = engine::EditorFields::setNow(*editor, "CheckpointEditor", field->name, buffer);
                // Read back after Enter, so the box shows what the editor holds now, whether or
                // not it took the text.
                it->second = field->get(*editor);
            } else if (!ImGui::IsItemActive()) {
                // A box not being edited follows the editor. Typing 12 over 10 and clicking away
                // without Enter therefore shows 10 again.
                it->second = field->get(*editor);
            } else {
                // Still typing: the buffer is rebuilt each frame, so the text is kept here until
                // Enter.
                it->second = buffer;
            }
        }
        if (ImGui::Button("Save now")) editor->SaveAll();
    }
    if (ImGui::CollapsingHeader("Markers", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (size_t o = 0; o < editor->_checkpointMarkers.size(); ++o) {
            // An option with no file number is shown as file -1.
            const int file = o < editor->FileNumbers().size() ? editor->FileNumbers()[o] : -1;
            char label[160];
            std::snprintf(label, sizeof label, "Option %zu (file %d), %zu checkpoints", o, file,
                          editor->_checkpointMarkers[o].size());
            if (!ImGui::TreeNode(label)) continue;
            for (size_t i = 0; i < editor->_checkpointMarkers[o].size(); ++i) {
                CheckpointMarker* marker = editor->Marker(o, i);
                if (marker == nullptr) continue;
                // Marker 3 of option 1 with the recover and start flags reads "3 R--S"; the part
                // after ## is not shown and only goes into ImGui's identity for the row.
                std::snprintf(label, sizeof label, "%zu %s%s%s%s##%zu_%zu", i, marker->possibleRecoverCheckpoint ? "R" : "-",
                              marker->decisionCheckpoint ? "D" : "-", marker->conditionalCheckpoint ? "C" : "-",
                              marker->startAndTargetCheckpoint ? "S" : "-", o, i);
                if (ImGui::Selectable(label, picked == &marker->object())) picked_ = marker->object().ref();
            }
            ImGui::TreePop();
        }
    }
    // Resolved again because a click in the list may have changed the pick since the top of this
    // call.
    picked = engine_.resolve(picked_);
    if (auto* marker = picked ? picked->getComponent<CheckpointMarker>() : nullptr) {
        if (ImGui::CollapsingHeader("Picked marker", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::Text("%s (index %d)", picked->name().c_str(), marker->index);
            glm::vec3 position = picked->transform().position();
            // InputFloat3 writes y and z through the pointer to x. The position is set only on an
            // edit, so a drag in the view is left alone.
            if (ImGui::InputFloat3("position (m)", &position.x, "%.2f")) picked->transform().setPosition(position);
            ImGui::Checkbox("possibleRecoverCheckpoint", &marker->possibleRecoverCheckpoint);
            ImGui::Checkbox("decisionCheckpoint", &marker->decisionCheckpoint);
            ImGui::Checkbox("conditionalCheckpoint", &marker->conditionalCheckpoint);
            ImGui::Checkbox("startAndTargetCheckpoint", &marker->startAndTargetCheckpoint);
            // The two numbers are separate members, so they are edited as a copy; a negative entry
            // such as -1 is stored as 0.
            int alternative[2] = {marker->optionOfConditionAlternative, marker->cpOfConditionAlternative};
            if (ImGui::InputInt2("alternative (option, checkpoint)", alternative)) {
                marker->optionOfConditionAlternative = std::max(alternative[0], 0);
                marker->cpOfConditionAlternative = std::max(alternative[1], 0);
            }
            // Only raises the marker's flag; the move does not happen in this call.
            if (ImGui::Button("Drop to floor")) marker->setToFloor = true;
        }
    }
    // Each field change overwrites the message, so an error stays visible until a later change
    // succeeds.
    if (!lastError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", lastError_.c_str());
    ImGui::TextDisabled("Click a marker in the view to pick it; drag to move it at its height.");
    ImGui::End();
}
