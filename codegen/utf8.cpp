#include "utf8.h"

namespace codegen {

std::size_t Utf8SequenceAt(std::string_view code, std::size_t i)
{
    const auto byte = [&](std::size_t k) {
        return i + k < code.size() ? static_cast<unsigned char>(code[i + k]) : 0u;
    };
    const unsigned b = byte(0);
    const auto tail = [&](std::size_t count) {
        for (std::size_t k = 1; k <= count; ++k) {
            if ((byte(k) & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned low = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = b == 0xED ? 0x9F : 0xBF;
        return byte(1) >= low && byte(1) <= high && tail(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned low = b == 0xF0 ? 0x90 : 0x80;
        const unsigned high = b == 0xF4 ? 0x8F : 0xBF;
        return byte(1) >= low && byte(1) <= high && tail(3) ? 4 : 0;
    }
    return 0;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace codegen
