// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <Qt>

// A modal frame with caption, system menu and close box.
inline constexpr Qt::WindowFlags kSubDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowCloseButtonHint;
