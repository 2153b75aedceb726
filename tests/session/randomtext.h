// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <random>

// The text that the session pastes: every kind of character that can reach the field, and HTML
// with colours, images, tables and links.
namespace session {

// Characters of every kind: ASCII, Hangul, line breaks of every kind, tabs, no-break spaces,
// characters code page 949 lacks (é, emoji, control and tag characters, conjoining jamo).
QString RandomCharacters(std::mt19937_64& random, int length);
// Mostly short, sometimes longer than the field's limit.
int RandomLength(std::mt19937_64& random);
QString RandomHtml(std::mt19937_64& random);

}  // namespace session
