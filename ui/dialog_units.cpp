// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/dialog_units.h"

namespace {

// value * numerator / denominator rounded half away from zero, as MulDiv.
int MulDiv(int value, int numerator, int denominator) {
    // The product is formed in 64 bits, so it cannot overflow int before the division.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Division truncates toward zero, so half is added with the product's sign: 3 * 6 / 4 gives
    // (18 + 2) / 4 = 5, and -3 gives -5.
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace

DialogBaseUnits BaseUnitsFromFont(int widthOfFiftyTwoLetters, int fontHeight) {
    // Dividing by 26 gives twice the average width, so adding 1 and halving rounds it: 338 gives
    // 13, then 7.
    return {(widthOfFiftyTwoLetters / 26 + 1) / 2, fontHeight};
}

PixelRect DialogToPixels(const DialogRect& rect, const DialogBaseUnits& units) {
    return {MulDiv(rect.x, units.x, 4), MulDiv(rect.y, units.y, 8), MulDiv(rect.width, units.x, 4),
            MulDiv(rect.height, units.y, 8)};
}
