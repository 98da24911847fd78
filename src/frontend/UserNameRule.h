// The one rule for a player's name, shared by the tutorial's name page and the settings: valid
// UTF-8 (broken bytes become U+FFFD), control characters dropped, white space trimmed at both
// ends, then 1 to 10 code points. A name is stored only in its cleaned form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class UserNameRule {
public:
    static constexpr size_t kMaxCodePoints = 10;

    // The text as it would be stored (may be empty or too long).
    static std::string Clean(std::string_view text);
    // The cleaned name when it is valid, else none.
    static std::optional<std::string> Accept(std::string_view text);
};
