// Mouse reports as a failed comparison shows them.
#pragma once

#include <ostream>

#include "console/console.h"

// Lets gtest show a MouseReport in failed comparisons. Each enum's integer value indexes its
// array, so the arrays must list names in the enums' declared order.
inline void PrintTo(const MouseReport& report, std::ostream* out) {
    constexpr const char* BUTTONS[] = {"left",       "middle", "right", "wheel up",
                                       "wheel down", "other",  "none"};
    constexpr const char* ACTIONS[] = {"press", "drag", "release"};
    *out << BUTTONS[static_cast<int>(report.button)] << " "
         << ACTIONS[static_cast<int>(report.action)] << " at " << report.column << "," << report.row
         << " modifiers " << report.modifiers;
}
