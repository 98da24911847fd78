/*
 * Keeps one program-wide pointer, null at first, that Install overwrites and Installed hands back.
 */
#include "core/RaceTimeSubmitter.h"

namespace {
RaceTimeSubmitter* g_submitter = nullptr;
}

void RaceTimeSubmitter::Install(RaceTimeSubmitter* submitter) { g_submitter = submitter; }

RaceTimeSubmitter* RaceTimeSubmitter::Installed() { return g_submitter; }
