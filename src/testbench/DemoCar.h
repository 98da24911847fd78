// The resource "DemoCar": the red rally car driven by the local player, for test scenes.
#pragma once

void registerDemoCarTemplate();
