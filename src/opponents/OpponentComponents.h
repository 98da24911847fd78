// "KiController" and "KiItemController" for template files.
#pragma once

void registerOpponentComponents();
