// CPU time of the whole process (every thread), for figures that hold on a busy machine better
// than the wall clock does.
#pragma once

#include <ctime>

inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
