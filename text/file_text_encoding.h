// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// How a text file people edit by hand is stored. Notepad saves "Unicode" as
// UTF-16 little-endian with a byte order mark (and "Unicode big endian"
// with its own mark), "UTF-8 with BOM" with the UTF-8 mark; everything else
// is read as it stands.
enum class FileTextEncoding { Plain, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

struct DecodedFileText {
    std::string utf8;  // without the byte order mark
    FileTextEncoding encoding = FileTextEncoding::Plain;
};

// The file's text as UTF-8, by its byte order mark. A broken UTF-16
// sequence (a lone surrogate, an odd last byte) reads as U+FFFD.
DecodedFileText DecodeFileText(std::string_view bytes);

// `utf8` stored as `encoding`, mark included, so a file keeps the form its
// editor gave it.
std::string EncodeFileText(std::string_view utf8, FileTextEncoding encoding);
