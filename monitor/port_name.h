// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The monitor's one port, and the name the monitor is registered under:
// the setup names both so, and the monitor finds its port's settings by it.
#define SCRIVANTO_PORT_NAME "ScrivantoPort"
inline constexpr char kPortName[] = SCRIVANTO_PORT_NAME;
// The same name for the monitor's wide calls.
inline constexpr wchar_t kPortNameWide[] = L"" SCRIVANTO_PORT_NAME;
