// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>
#include <string>
#include <vector>

// The model's own view of code page 949, straight from glibc's iconv: it shares no code with the
// program's converter, so that the model and the field can disagree.
namespace model {

// The bytes of one character in code page 949, or nothing when the code page cannot hold it
// (iconv rejects it, or drops it without a trace as it does tag characters).
std::optional<std::string> Cp949Of(char32_t character);

// The characters of a UTF-16 text; a lone surrogate stands for itself.
std::vector<char32_t> CodePoints(QStringView text);

}  // namespace model
