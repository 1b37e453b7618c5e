// The encodings of module files: UTF-8 with or without a byte order mark,
// else Windows-1252, told apart as the host IDE tells them apart when it
// opens a module. Plain C++, no toolkit; the texts inside are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace codegen {

enum class TextEncoding { Utf8, Utf8Bom, Windows1252 };

// The encoding of a file's bytes: UTF-8 with a byte order mark where they
// start with one and the rest is valid UTF-8; UTF-8 where they are valid
// UTF-8 with a byte beyond ASCII; else (ASCII alone, or bytes that are not
// UTF-8, a mark or not) Windows-1252.
TextEncoding DetectEncoding(std::string_view bytes);

// The bytes as UTF-8 text: for Utf8Bom without the mark, for Windows-1252
// each byte as its character. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on, so that
// they are kept. Nothing for Utf8 or Utf8Bom where the bytes are not valid
// UTF-8 (or lack the mark).
std::optional<std::string> DecodeText(std::string_view bytes, TextEncoding encoding);

// UTF-8 text in `encoding` (Utf8Bom: the mark first). For Windows-1252, the
// byte offset in `text` of the first character it cannot hold, if any, in
// `unencodable`, and nothing is returned.
std::optional<std::string> EncodeText(std::string_view text, TextEncoding encoding,
                                      std::size_t* unencodable = nullptr);

} // namespace codegen
