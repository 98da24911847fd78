// Implemented by a car control or a test component that adds its own "key=value" pairs to the
// dev report line of its object.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DevReportExtras {
public:
    virtual ~DevReportExtras() = default;
    virtual void AppendDevReport(std::vector<std::pair<std::string, std::string>>& pairs) const = 0;
};
