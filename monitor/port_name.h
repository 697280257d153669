// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The monitor's one port, and the name the monitor is registered under:
// the setup names both so, and the monitor finds its port's settings by it.
inline constexpr char kPortName[] = "ScrivantoPort";
