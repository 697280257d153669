// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// A rectangle in dialog units (x, y, width, height), as the templates give it.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A rectangle in pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The dialog font's base units, worked out as the Windows dialog manager
// does: the average width of the 52 letters rounded to the nearest pixel,
// and the font's full height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

DialogBaseUnits BaseUnitsFromFont(int widthOfFiftyTwoLetters, int fontHeight);

// A horizontal unit is a quarter of the base width, a vertical one an eighth
// of the base height; position and size are each rounded to the nearest
// pixel on their own, as the dialog manager places template controls.
PixelRect DialogToPixels(const DialogRect& rect, const DialogBaseUnits& units);

// The 52 letters whose width gives the horizontal base unit.
inline constexpr const char* kBaseUnitLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
