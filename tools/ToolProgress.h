// What a generator or the fuzz runner says while a person waits: one line per item as it is done,
// "<tool>: [i/N] <item> <detail>", and a closing summary, "<tool>: N <items>, <detail> in T s".
// Lines are flushed at once so a pipe or a log shows them as they come.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace tools {

class ToolProgress {
public:
    ToolProgress(std::string tool, std::size_t total) : tool_(std::move(tool)), total_(total) {}

    void item(const std::string& name, const std::string& detail = "") {
        ++done_;
        if (total_ > 0)
            std::printf("%s: [%zu/%zu] %s%s%s\n", tool_.c_str(), done_, total_, name.c_str(), detail.empty() ? "" : " ",
                        detail.c_str());
        else
            std::printf("%s: %s%s%s\n", tool_.c_str(), name.c_str(), detail.empty() ? "" : " ", detail.c_str());
        std::fflush(stdout);
    }

    void summary(const std::string& items, const std::string& detail = "") const {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf("%s: %zu %s%s%s in %.1f s\n", tool_.c_str(), done_, items.c_str(), detail.empty() ? "" : ", ",
                    detail.c_str(), seconds);
        std::fflush(stdout);
    }

    std::size_t done() const { return done_; }

private:
    std::string tool_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tools
