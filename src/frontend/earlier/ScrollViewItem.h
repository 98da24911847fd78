// A row of the earlier menu's lists: what it shows and the identifier rows are matched by.
#pragma once

#include <string>

class ScrollViewItem {
public:
    virtual ~ScrollViewItem() = default;
    virtual std::string Identifier() const = 0;
    virtual std::string DisplayName() const = 0;
};
