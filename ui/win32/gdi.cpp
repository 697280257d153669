// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/gdi.h"

#include "platform/wide_text.h"

// Measures and draws UTF-8 text through the wide-character GDI calls. The returned function keeps
// only the context handle, so the context must live, with the wanted font selected, whenever it is
// called.
TextMeasure GdiMeasure(HDC dc) {
    return [dc](const std::string& text) {
        const std::wstring wide = WideFromUtf8(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
}

void DrawUtf8Text(HDC dc, const std::string& text, RECT place, UINT format) {
    std::wstring wide = WideFromUtf8(text);
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &place, format);
}
