/*
 * Holds the single menu record, which takes the saved user name once, when it is made.
 */
#include "core/MenuSettings.h"

#include <memory>

#include "core/User.h"

namespace {

std::unique_ptr<MenuSettings>& instance() {
    static std::unique_ptr<MenuSettings> settings;
    return settings;
}

}  // namespace

MenuSettings& MenuSettings::Instance() {
    if (!instance()) instance() = std::make_unique<MenuSettings>(User::Instance().settings.username);
    return *instance();
}

// References obtained from Instance() dangle after this, so callers must fetch the record again.
void MenuSettings::DiscardInstance() { instance().reset(); }

MenuSettings::MenuSettings(std::string nameOfMainPlayer) : nameOfMainPlayer(std::move(nameOfMainPlayer)) {}
