// Telling valid UTF-8 from other bytes, one sequence at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace codegen {

// The length of the UTF-8 sequence at byte `i` of `code` (1 to 4), or 0
// where the bytes are not valid UTF-8: a stray continuation byte, a sequence
// cut short, an overlong form, an encoded surrogate or a value beyond U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view code, std::size_t i);

} // namespace codegen
