#include "text_encoding.h"

#include "utf8.h"

#include <array>
#include <cstdint>

namespace codegen {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The characters of bytes 0x80 to 0x9F; the others are their own code points.
constexpr std::array<std::uint16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceAt(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The Windows-1252 byte of code point `c`, or -1.
int Windows1252Byte(std::uint32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == c)
            return static_cast<int>(0x80 + k);
    }
    return -1;
}

} // namespace

TextEncoding DetectEncoding(std::string_view bytes)
{
    const bool bom = bytes.starts_with(kBom);
    if (bom)
        return IsUtf8(bytes.substr(kBom.size())) ? TextEncoding::Utf8Bom : TextEncoding::Windows1252;
    return !IsAscii(bytes) && IsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::optional<std::string> DecodeText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        if (!bytes.starts_with(kBom))
            return std::nullopt;
        bytes.remove_prefix(kBom.size());
        [[fallthrough]];
    case TextEncoding::Utf8:
        if (!IsUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(text, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return text;
}

std::optional<std::string> EncodeText(std::string_view text, TextEncoding encoding, std::size_t* unencodable)
{
    if (encoding != TextEncoding::Windows1252)
        return (encoding == TextEncoding::Utf8Bom ? std::string(kBom) : std::string()) + std::string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k])); };
        std::uint32_t c = 0xFFFFFFFF;
        if (length == 1)
            c = byte(0);
        else if (length == 2)
            c = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        else if (length == 3)
            c = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        const int b = Windows1252Byte(c);
        if (b < 0) {
            if (unencodable)
                *unencodable = i;
            return std::nullopt;
        }
        bytes += static_cast<char>(b);
        i += length;
    }
    return bytes;
}

} // namespace codegen
