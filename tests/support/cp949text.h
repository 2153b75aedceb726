// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts in code page 949 for tests, built without Qt, so that the tests of the pure layers can
// use them too.

#include <string>

// 가, one Hangul syllable of code page 949.
inline const std::string kHangul = "\xB0\xA1";

// `piece` written `times` times.
inline std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}
