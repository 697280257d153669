// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/pdf/identical_streams.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Replacements = std::map<QPDFObjGen, QPDFObjectHandle>;

std::string_view Bytes(const Buffer& data) {
    return {reinterpret_cast<const char*>(data.getBuffer()), data.getSize()};
}

// What two streams must share to be the same. The data itself is compared
// only when all of this matches, so large images are not held twice.
struct StreamKey {
    std::string dictionary;
    std::size_t size;
    std::size_t hash;
    bool operator<(const StreamKey& other) const {
        return std::tie(dictionary, size, hash) <
               std::tie(other.dictionary, other.size, other.hash);
    }
};

StreamKey KeyOf(QPDFObjectHandle stream, const Buffer& data) {
    QPDFObjectHandle dictionary = stream.getDict().shallowCopy();
    dictionary.removeKey("/Length");
    return {dictionary.unparse(), data.getSize(), std::hash<std::string_view>{}(Bytes(data))};
}

// Each repeated stream, mapped to the one that stays.
Replacements FindRepeats(QPDF& pdf) {
    std::map<StreamKey, std::vector<QPDFObjectHandle>> seen;
    Replacements repeats;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream()) continue;
        const std::shared_ptr<Buffer> data = object.getRawStreamData();
        std::vector<QPDFObjectHandle>& alike = seen[KeyOf(object, *data)];
        const auto same = std::find_if(alike.begin(), alike.end(), [&](QPDFObjectHandle kept) {
            return Bytes(*kept.getRawStreamData()) == Bytes(*data);
        });
        if (same != alike.end())
            repeats.emplace(object.getObjGen(), *same);
        else
            alike.push_back(object);
    }
    return repeats;
}

QPDFObjectHandle Replaced(QPDFObjectHandle value, const Replacements& repeats) {
    const auto found = repeats.find(value.getObjGen());
    return found == repeats.end() ? value : found->second;
}

// Rewrites the references inside one object's direct parts; indirect
// objects are rewritten on their own turn.
void Redirect(QPDFObjectHandle object, const Replacements& repeats) {
    if (object.isStream()) {
        Redirect(object.getDict(), repeats);
    } else if (object.isDictionary()) {
        for (const std::string& key : object.getKeys()) {
            QPDFObjectHandle value = object.getKey(key);
            if (value.isIndirect())
                object.replaceKey(key, Replaced(value, repeats));
            else
                Redirect(value, repeats);
        }
    } else if (object.isArray()) {
        for (int i = 0; i < object.getArrayNItems(); ++i) {
            QPDFObjectHandle value = object.getArrayItem(i);
            if (value.isIndirect())
                object.setArrayItem(i, Replaced(value, repeats));
            else
                Redirect(value, repeats);
        }
    }
}

}  // namespace

std::size_t MergeIdenticalStreams(QPDF& pdf) {
    std::size_t dropped = 0;
    for (Replacements repeats = FindRepeats(pdf); !repeats.empty(); repeats = FindRepeats(pdf)) {
        Redirect(pdf.getTrailer(), repeats);
        for (QPDFObjectHandle object : pdf.getAllObjects()) Redirect(object, repeats);
        // A dropped stream leaves the file; it must not match again.
        for (const auto& [repeat, kept] : repeats)
            pdf.replaceObject(repeat, QPDFObjectHandle::newNull());
        dropped += repeats.size();
    }
    return dropped;
}
