// Telling valid UTF-8 from other bytes, one sequence at a time, and
// writing a code point as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codegen {

// The length of the UTF-8 sequence at byte `i` of `code` (1 to 4), or 0
// where the bytes are not valid UTF-8: a stray continuation byte, a sequence
// cut short, an overlong form, an encoded surrogate or a value beyond U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view code, std::size_t i);

// Appends code point `c` (below U+10000) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t c);

} // namespace codegen
