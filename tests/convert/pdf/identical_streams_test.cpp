// SPDX-License-Identifier: AGPL-3.0-or-later
// Which streams count as repeats, and that every reference ends up on the
// one kept, built directly with libqpdf so each case shows one rule.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>

#include "convert/pdf/identical_streams.h"

namespace {

QPDFObjectHandle Stream(QPDF& pdf, const std::string& data, const std::string& dictionary) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
    QPDFObjectHandle entries = QPDFObjectHandle::parse(dictionary);
    for (const std::string& key : entries.getKeys())
        stream.getDict().replaceKey(key, entries.getKey(key));
    return stream;
}

// A resource dictionary in the catalog that refers to `first` and `second`,
// as two pages' resources would.
QPDFObjectHandle Holder(QPDF& pdf, QPDFObjectHandle first, QPDFObjectHandle second) {
    QPDFObjectHandle holder = QPDFObjectHandle::newDictionary();
    holder.replaceKey("/A", first);
    holder.replaceKey("/B", QPDFObjectHandle::newArray({second}));
    pdf.getRoot().replaceKey("/Held", holder);
    return holder;
}

bool SameObject(QPDFObjectHandle holder) {
    return holder.getKey("/A").getObjGen() == holder.getKey("/B").getArrayItem(0).getObjGen();
}

TEST(IdenticalStreamsTest, OnlyTheSameDictionaryAndDataMakeARepeat) {
    struct Case {
        const char* name;
        const char* firstData;
        const char* firstDictionary;
        const char* secondData;
        const char* secondDictionary;
        bool repeat;
    };
    const Case cases[] = {
        {"same", "glyphs", "<< /Subtype /Type1C >>", "glyphs", "<< /Subtype /Type1C >>", true},
        {"length apart", "glyphs", "<< /Length 99 >>", "glyphs", "<< /Length 6 >>", true},
        {"other data", "glyphs", "<< /Subtype /Type1C >>", "glyphz", "<< /Subtype /Type1C >>",
         false},
        {"other dictionary", "glyphs", "<< /Subtype /Type1C >>", "glyphs",
         "<< /Subtype /CIDFontType0C >>", false},
        {"one entry more", "glyphs", "<< /N 1 >>", "glyphs", "<< /N 1 /Alternate /DeviceRGB >>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle holder = Holder(pdf, Stream(pdf, c.firstData, c.firstDictionary),
                                         Stream(pdf, c.secondData, c.secondDictionary));

        EXPECT_EQ(MergeIdenticalStreams(pdf), c.repeat ? 1u : 0u);

        EXPECT_EQ(SameObject(holder), c.repeat);
    }
}

// Two parts each embed a font program and a stream that refers to it; the
// second pair matches only once the font programs are one.
TEST(IdenticalStreamsTest, StreamsThatReferToRepeatsBecomeRepeats) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle firstFont = Stream(pdf, "glyphs", "<< >>");
    QPDFObjectHandle secondFont = Stream(pdf, "glyphs", "<< >>");
    QPDFObjectHandle first = Stream(pdf, "map", "<< >>");
    first.getDict().replaceKey("/Font", firstFont);
    QPDFObjectHandle second = Stream(pdf, "map", "<< >>");
    second.getDict().replaceKey("/Font", secondFont);
    QPDFObjectHandle holder = Holder(pdf, first, second);

    EXPECT_EQ(MergeIdenticalStreams(pdf), 2u);

    ASSERT_TRUE(SameObject(holder));
    EXPECT_EQ(holder.getKey("/A").getDict().getKey("/Font").getObjGen(), firstFont.getObjGen());
}

}  // namespace
