// Registers the track's trigger elements as component types that template files may name.
#pragma once

void registerTrackElementComponents();
