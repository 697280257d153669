// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

#include <cstddef>

// Makes every reference to a stream that repeats another one (the same
// dictionary apart from its /Length, the same encoded data) point at the
// first of them, so the file keeps one copy. Parts converted apart each
// embed the same fonts, images and colour profiles; streams that refer to
// such repeats match once the repeats are gone, so this goes on until no
// repeat is left. Returns how many streams were dropped.
std::size_t MergeIdenticalStreams(QPDF& pdf);
