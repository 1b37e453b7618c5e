#include "text_document.h"

#include <algorithm>

namespace lsp {

namespace {

// The length of the UTF-8 sequence at `i` and its UTF-16 length; a byte that
// starts no valid sequence counts as one byte and one unit.
struct Sequence {
    std::size_t bytes;
    std::size_t units;
};

Sequence SequenceAt(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    else if (c >= 0xE0)
        length = c <= 0xEF ? 3 : 1;
    else if (c >= 0xC2)
        length = 2;
    if (length == 1 || i + length > text.size())
        return {1, 1};
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return {1, 1};
    }
    return {length, length == 4 ? std::size_t{2} : std::size_t{1}};
}

} // namespace

TextDocument::TextDocument(std::string text, long long version) : mText(std::move(text)), mVersion(version)
{
    IndexLines();
}

void TextDocument::IndexLines()
{
    mLineStarts.clear();
    mLineStarts.push_back(0);
    for (std::size_t i = 0; i < mText.size(); ++i) {
        if (mText[i] == '\r') {
            if (i + 1 < mText.size() && mText[i + 1] == '\n')
                ++i;
            mLineStarts.push_back(i + 1);
        } else if (mText[i] == '\n') {
            mLineStarts.push_back(i + 1);
        }
    }
}

std::size_t TextDocument::LineEnd(std::size_t line) const
{
    std::size_t end = line + 1 < mLineStarts.size() ? mLineStarts[line + 1] : mText.size();
    if (end > mLineStarts[line] && mText[end - 1] == '\n')
        --end;
    if (end > mLineStarts[line] && mText[end - 1] == '\r')
        --end;
    return end;
}

std::size_t TextDocument::OffsetOf(Position position, PositionEncoding encoding) const
{
    if (position.line < 0)
        return 0;
    if (static_cast<unsigned long long>(position.line) >= mLineStarts.size())
        return mText.size();
    const auto line = static_cast<std::size_t>(position.line);
    const std::size_t begin = mLineStarts[line];
    const std::size_t end = LineEnd(line);
    const std::string_view text(mText);
    std::size_t i = begin;
    long long counted = 0;
    while (i < end) {
        const Sequence s = SequenceAt(text, i);
        const long long units = encoding == PositionEncoding::Utf8 ? static_cast<long long>(s.bytes)
                                                                   : static_cast<long long>(s.units);
        if (counted + units > position.character)
            break;
        counted += units;
        i += s.bytes;
    }
    return i;
}

Position TextDocument::PositionOf(std::size_t offset, PositionEncoding encoding) const
{
    offset = std::min(offset, mText.size());
    const auto next = std::upper_bound(mLineStarts.begin(), mLineStarts.end(), offset);
    const auto line = static_cast<std::size_t>(next - mLineStarts.begin()) - 1;
    const std::size_t begin = mLineStarts[line];
    // An offset inside a line break is the end of its line.
    offset = std::min(offset, LineEnd(line));
    const std::string_view text(mText);
    long long character = 0;
    for (std::size_t i = begin; i < offset;) {
        const Sequence s = SequenceAt(text, i);
        if (i + s.bytes > offset)
            break;
        character += encoding == PositionEncoding::Utf8 ? static_cast<long long>(s.bytes)
                                                        : static_cast<long long>(s.units);
        i += s.bytes;
    }
    return {static_cast<long long>(line), character};
}

void TextDocument::Replace(std::size_t begin, std::size_t end, std::string_view text)
{
    begin = std::min(begin, mText.size());
    end = std::clamp(end, begin, mText.size());
    mText.replace(begin, end - begin, text);
    IndexLines();
}

void TextDocument::SetText(std::string text)
{
    mText = std::move(text);
    IndexLines();
}

} // namespace lsp
