// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(LeadByte, HoldsForExactlyTheBytes81ToFE) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(codepage::IsDBCSLeadByte(static_cast<unsigned char>(byte)),
                  byte >= 0x81 && byte <= 0xFE)
            << byte;
    }
    // C9 and FE lead in the code page's layout even where the decoder maps nothing to them.
    EXPECT_TRUE(codepage::IsDBCSLeadByte('\xC9'));
    EXPECT_TRUE(codepage::IsDBCSLeadByte('\xFE'));
}

TEST(Encode, GivesTheCodePageBytes) {
    EXPECT_EQ(codepage::Encode(u"안녕 abc"), "\xBE\xC8\xB3\xE7 abc"s);
    EXPECT_EQ(codepage::EncodeUtf8("한;]"), "\xC7\xD1;]"s);
    EXPECT_EQ(codepage::Encode(u"\r\n"), "\r\n"s);
    EXPECT_EQ(codepage::Encode(u""), ""s);
}

TEST(Encode, ReportsEveryCharacterTheCodePageCannotHold) {
    const std::u16string unrepresentable[] = {
        u"\U0001F600",  // emoji
        u"\u1100",      // conjoining jamo
        u"\u00A0",      // no-break space
        u"\u2028",      // line separator
        u"\u00E9",      // e with acute
        u"\u20A9",      // won sign
        u"\u327E",
        u"\U000E0041",  // tag character, which glibc drops without an error
        u"\U000E007F", std::u16string(1, u'\xD800'),  // lone surrogate
    };
    for (const std::u16string& bad : unrepresentable) {
        const std::u16string text = u"가a" + bad + u"b";
        EXPECT_EQ(codepage::Encode(text), std::nullopt) << static_cast<int>(bad[0]);
        const codepage::Encoded prefix = codepage::EncodePrefix(text);
        EXPECT_EQ(prefix.converted, 2u) << static_cast<int>(bad[0]);
        EXPECT_EQ(prefix.bytes,
                  "\xB0\xA1"
                  "a"s);
    }
    EXPECT_EQ(codepage::EncodeUtf8("a\U000E0041"), std::nullopt);
    EXPECT_EQ(codepage::EncodeUtf8("a\xFF"), std::nullopt);
}

TEST(Encode, EveryHangulSyllableTakesTwoBytesAndComesBack) {
    for (char16_t syllable = u'\uAC00'; syllable <= u'\uD7A3'; ++syllable) {
        const std::u16string text(1, syllable);
        const auto bytes = codepage::Encode(text);
        ASSERT_TRUE(bytes) << static_cast<int>(syllable);
        ASSERT_EQ(bytes->size(), 2u);
        ASSERT_TRUE(codepage::IsDBCSLeadByte((*bytes)[0]));
        ASSERT_EQ(codepage::Decode(*bytes), text);
    }
}

// Text of single bytes alone reads as the converter reads them beside a two-byte character.
TEST(Decode, EverySingleByteIsTheAsciiCharacterAloneAsBesideHangul) {
    for (int byte = 0; byte < 0x80; ++byte) {
        const std::string alone(1, static_cast<char>(byte));
        const std::u16string character(1, static_cast<char16_t>(byte));
        ASSERT_EQ(codepage::Decode(alone), character) << byte;
        ASSERT_EQ(codepage::Decode(alone + "\xB0\xA1"), character + u"가") << byte;
    }
    EXPECT_EQ(codepage::Decode(""), std::u16string());
    EXPECT_EQ(codepage::Decode("Black"), u"Black");
}

TEST(Decode, RefusesBytesThatAreNotCodePage949) {
    EXPECT_EQ(codepage::DecodeToUtf8("\xBE\xC8\xB3\xE7 abc"), "안녕 abc");
    EXPECT_EQ(codepage::Decode("\xB0"), std::nullopt);       // lead byte without its trail
    EXPECT_EQ(codepage::Decode("a\xC9\xA1"), std::nullopt);  // a lead byte that maps nothing
    EXPECT_EQ(codepage::DecodeToUtf8("\xFF"), std::nullopt);
}

}  // namespace
