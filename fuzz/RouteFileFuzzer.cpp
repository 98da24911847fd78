// A route file of the opponents: a JSON array of checkpoints. Anything else is refused with
// RouteFileError; what is read writes back to a text that reads again to the same route.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "opponents/CheckpointWriterReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const RouteOption route = CheckpointWriterReader::ParseCheckpoints(text, "fuzz input");
        const std::string written = CheckpointWriterReader::ToText(route);
        const RouteOption again = CheckpointWriterReader::ParseCheckpoints(written, "written route");
        if (CheckpointWriterReader::ToText(again) != written) std::abort();
    } catch (const RouteFileError&) {
    }
    return 0;
}
