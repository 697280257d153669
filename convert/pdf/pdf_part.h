// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stdio_file.h"

// One PDF part of a split conversion as Ghostscript wrote it, read for
// copying its objects as they are: where each object lies, what it refers
// to and, for a stream that refers to nothing but its length, a hash of
// what it holds. Nothing of an object is kept but that, so reading a part
// of any size takes a few dozen bytes per object.
struct PdfPartObject {
    enum class Type : std::uint8_t { Other, Pages, Page };
    std::uint64_t offset = 0;  // 0: the part has no such object
    std::uint64_t end = 0;     // where the next object (or the cross-reference table) starts
    std::uint32_t firstReference = 0;
    std::uint32_t references = 0;
    std::uint32_t contentHash = 0;  // alike streams share it; others seldom do
    bool sharable = false;          // a stream referring to nothing but its length
    Type type = Type::Other;
};

class PdfPart {
public:
    // Reads the part at `path` (UTF-8). Throws std::runtime_error saying
    // why when it is not a file of the plain shape Ghostscript writes (one
    // cross-reference table, no encryption, every page a direct child of
    // one page tree root that hands nothing down to them).
    explicit PdfPart(const std::string& path);

    const std::string& Version() const { return m_version; }
    int Root() const { return m_root; }
    std::optional<int> Info() const { return m_info; }
    // The text of the trailer's /ID value; empty when it has none.
    const std::string& IdText() const { return m_idText; }
    int PagesRoot() const { return m_pagesRoot; }
    const std::vector<int>& Pages() const { return m_pages; }
    int ObjectCount() const { return static_cast<int>(m_objects.size()); }
    const PdfPartObject& Object(int number) const;
    // The objects `number` refers to.
    std::vector<int> References(int number) const;

    // The bytes of one object, from its "n g obj" to where the next begins.
    std::string Region(int number);

private:
    std::string ReadAt(std::uint64_t offset, std::size_t length);
    void ReadCrossReferences();
    void ReadTrailer(std::string_view trailer);
    void ScanObjects();
    void Scan(int number, const std::string& region);
    void FindPages();

    UniqueStdioFile m_file;
    std::string m_version;
    std::uint64_t m_crossReferenceOffset = 0;
    int m_root = 0;
    std::optional<int> m_info;
    std::string m_idText;
    int m_pagesRoot = 0;
    std::vector<int> m_pages;
    std::vector<PdfPartObject> m_objects;
    std::vector<int> m_references;
    std::optional<int> m_catalogPages;
    std::map<int, std::vector<int>> m_kids;  // of every page tree node
    std::set<int> m_handsDown;               // nodes with entries their pages would inherit
};

// What an object of a part holds, split for copying: the object's value
// (a stream's dictionary) as text, and a stream's bytes from "stream"
// through "endstream", copied untouched.
struct PdfObjectText {
    std::string_view value;
    std::string_view stream;  // empty for an object that is no stream
};
// Throws std::runtime_error when `region` is not one object numbered `number`.
PdfObjectText SplitObject(const std::string& region, int number);

// Two sharable streams are one when their dictionaries agree but for the
// length, and their bytes agree.
bool SameStream(PdfPart& first, int firstNumber, PdfPart& second, int secondNumber);
