// The context menu resources the value instruments share: 8057, and the
// line graph's review menus 8022 and 8033. Items are named from the
// language texts when a menu is built.
#pragma once

// Registers each resource once per process.
void RegisterValueInstrumentMenu();
void RegisterLinegraphReviewMenus();

