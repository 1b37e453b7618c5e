// An open document as the client keeps it: its UTF-8 text, its version, and
// the protocol's positions (line and character) over it. A line ends at
// CR LF, CR or LF; a character counts UTF-16 code units, or bytes where the
// client and the server agreed on UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

enum class PositionEncoding { Utf16, Utf8 };

struct Position {
    long long line = 0;
    long long character = 0;
    bool operator==(const Position&) const = default;
};

class TextDocument {
public:
    TextDocument(std::string text, long long version);

    const std::string& Text() const { return mText; }
    long long Version() const { return mVersion; }
    void SetVersion(long long version) { mVersion = version; }

    // The byte offset of a position. A line past the last gives the end of
    // the text; a character past its line's end, the end of the line; one
    // inside a character, the start of that character.
    std::size_t OffsetOf(Position position, PositionEncoding encoding) const;
    // The position of a byte offset (inside a character: of that character).
    Position PositionOf(std::size_t offset, PositionEncoding encoding) const;

    // Replaces bytes [begin, end) with `text`.
    void Replace(std::size_t begin, std::size_t end, std::string_view text);
    void SetText(std::string text);

    std::size_t LineCount() const { return mLineStarts.size(); }

private:
    void IndexLines();
    // The end of line `line`, before its line break.
    std::size_t LineEnd(std::size_t line) const;

    std::string mText;
    long long mVersion = 0;
    std::vector<std::size_t> mLineStarts;
};

} // namespace lsp
