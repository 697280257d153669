// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include "platform/unique_handle.h"

// The window system's objects the views make: their calls return zero on
// failure and their releases nonzero on success.
using UniqueWindow = UniqueHandle<NullHandleKind<HWND, &DestroyWindow>>;
using UniqueMenu = UniqueHandle<NullHandleKind<HMENU, &DestroyMenu>>;
using UniqueFont = UniqueHandle<NullHandleKind<HFONT, &DeleteObject>>;
using UniqueBrush = UniqueHandle<NullHandleKind<HBRUSH, &DeleteObject>>;
using UniquePen = UniqueHandle<NullHandleKind<HPEN, &DeleteObject>>;
