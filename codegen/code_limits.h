// Limits on the code that the programs read: a module file opened in the host
// IDE and the code that msgbox-codegen --decode reads take at most this many
// bytes, so that a huge file or an endless device is refused with a message
// before memory runs out.
#pragma once

#include <cstddef>

namespace codegen {

inline constexpr std::size_t kMaxModuleBytes = std::size_t{64} << 20; // 64 MiB

} // namespace codegen
