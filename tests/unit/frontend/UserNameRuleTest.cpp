// The one rule for player names: cleaned (control characters out, white space trimmed, broken
// bytes replaced), then 1 to 10 code points.
#include <gtest/gtest.h>

#include "frontend/UserNameRule.h"

namespace {

TEST(UserNameRule, CleansThenCountsCodePoints) {
    const struct {
        const char* typed;
        const char* stored;  // null: refused
    } cases[] = {
        {"\xC3\x89lodie", "\xC3\x89lodie"},                  // Élodie: six code points, seven bytes
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},                          // exactly ten
        {"ABCDEFGHIJK", nullptr},                              // eleven
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"},  // ten ä, twenty bytes
        {"", nullptr},
        {"   ", nullptr},
        {"\t\n", nullptr},
        {"  Kim  ", "Kim"},
        {"Bo\x01" "b" "\x7F", "Bob"},                            // control characters dropped
        {"\xC2\xA0" "Ann\xE3\x80\x80", "Ann"},                   // no-break and ideographic spaces trimmed
        {"Jo Ann", "Jo Ann"},                                  // inner space kept
        {"a\xFF", "a\xEF\xBF\xBD"},                            // a broken byte becomes U+FFFD
        {" ABCDEFGHIJ ", "ABCDEFGHIJ"},                        // counted after trimming
    };
    for (const auto& c : cases) {
        const auto name = UserNameRule::Accept(c.typed);
        if (c.stored) {
            ASSERT_TRUE(name.has_value()) << c.typed;
            EXPECT_EQ(*name, c.stored) << c.typed;
        } else {
            EXPECT_FALSE(name.has_value()) << c.typed;
        }
    }
}

}  // namespace
