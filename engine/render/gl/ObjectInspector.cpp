/*
 * Draws two ImGui windows each frame: a tree of the loaded scenes' objects, and a panel that shows
 * and edits the picked one. draw() first makes sure the selection still resolves, then lets
 * drawTree() recurse through the open nodes, where a click stores a new reference in selected_.
 * The reference is resolved again before drawSelected() runs, so the panel follows a click in the
 * same frame. Text being typed lives in edits_ between frames and reaches a component through
 * EditorFields::setNow when Enter is pressed.
 */
#include "engine/render/gl/ObjectInspector.h"

#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/EditorFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

std::string typeName(const Component& component) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer releases it with std::free. On
    // failure the mangled name is shown instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(component).name());
}

}  // namespace

namespace {
bool hasEditorFields(const SceneObject& object) {
    for (const auto& component : object.components())
        for (const std::string& type : EditorFields::typeNames())
            for (const EditorField* field : EditorFields::fieldsOf(type))
                if (field->accepts(*component)) return true;
    return false;
}

// Depth first, the first object with editable fields.
SceneObject* firstEditable(const std::vector<std::unique_ptr<SceneObject>>& objects) {
    for (const auto& o : objects) {
        // The object is tested before its children, so a parent with fields wins over anything
        // below it.
        if (hasEditorFields(*o)) return o.get();
        if (SceneObject* below = firstEditable(o->children())) return below;
    }
    return nullptr;
}
}  // namespace

void ObjectInspector::draw() {
    // Until something is picked, the first object with editable fields is shown.
    if (engine_.resolve(selected_) == nullptr) {
        SceneObject* editable = nullptr;
        for (Scene* scene : engine_.scenes().loadedScenes())
            if (!editable) editable = firstEditable(scene->roots());
        if (editable) selected_ = editable->ref();
    }
    ImGui::SetNextWindowPos(ImVec2(860, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(410, 330), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        for (Scene* scene : engine_.scenes().loadedScenes()) {
            // A closed node pushes nothing on ImGui's stack, so skipping past TreePop() here keeps
            // the stack balanced.
            if (!ImGui::TreeNodeEx(scene->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const auto& root : scene->roots()) drawTree(*root);
            ImGui::TreePop();
        }

    }
    ImGui::End();
    SceneObject* picked = engine_.resolve(selected_);
    if (picked == nullptr) return;
    ImGui::SetNextWindowPos(ImVec2(860, 350), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(410, 360), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) drawSelected(*picked);
    ImGui::End();
}

void ObjectInspector::drawTree(SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (engine_.resolve(selected_) == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The address serves as ID because siblings may share a name, and equal labels would give
    // ImGui equal IDs.
    ImGui::PushID(&object);
    const bool open = ImGui::TreeNodeEx(object.name().c_str(), flags);
    // IsItemClicked() refers to the last item drawn, so it must be asked before the children add
    // theirs.
    if (ImGui::IsItemClicked()) selected_ = object.ref();
    if (open) {
        for (const auto& child : object.children()) drawTree(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ObjectInspector::drawSelected(SceneObject& object) {
    ImGui::Text("%s", object.name().c_str());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.setActive(active);
    glm::vec3 position = object.transform().position();
    if (ImGui::DragFloat3("position (m)", &position.x, 0.1f)) object.transform().setPosition(position);
    for (const auto& component : object.components()) {
        const std::string type = typeName(*component);
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const std::string& registered : EditorFields::typeNames())
                for (const EditorField* field : EditorFields::fieldsOf(registered)) {
                    if (!field->accepts(*component)) continue;
                    const std::string key = std::to_string(reinterpret_cast<uintptr_t>(component.get())) + "/" + field->name;
                    // try_emplace leaves an existing entry alone, so text typed in earlier frames
                    // survives.
                    auto [it, added] = edits_.try_emplace(key, field->get(*component));
                    char buffer[256];
                    std::snprintf(buffer, sizeof buffer, "%s", it->second.c_str());
                    if (ImGui::InputText(field->name.c_str(), buffer, sizeof buffer,
                                         ImGuiInputTextFlags_EnterReturnsTrue)) {
                        lastError_ = EditorFields::setNow(*component, registered, field->name, buffer);
                        // Reads the value back, so the box shows what the component now holds
                        // whether or not the text was accepted.
                        it->second = field->get(*component);
                    } else if (!ImGui::IsItemActive()) {
                        // The box is not being edited, so it follows the live value; text left
                        // without Enter is dropped here.
                        it->second = field->get(*component);
                    } else {
                        it->second = buffer;
                    }
                    (void)added;
                }
        }
        ImGui::PopID();
    }
    if (!lastError_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "%s", lastError_.c_str());
}

}  // namespace engine
