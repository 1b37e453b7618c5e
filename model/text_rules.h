// The small text rules that the model, the generator, the decoder and the
// programs share: which characters are trimmed as spaces and how names are
// compared without regard to letter case. Plain C++, no toolkit.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace msgbox {

// Letters A to Z in lower case; every other byte (UTF-8 bytes beyond ASCII
// included) as it is.
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal but for the case of the ASCII letters.
constexpr bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// The text without the plain spaces (U+0020) at its ends: tabs, line breaks
// and other blanks stay. `View` is any view of characters that is made from
// a pointer and a length (std::string_view, QStringView); name it when
// calling, as in TrimSpaces<QStringView>(text).
template <typename View>
constexpr View TrimSpaces(std::type_identity_t<View> text)
{
    using Char = std::remove_cvref_t<decltype(text[0])>;
    decltype(text.size()) begin = 0;
    auto end = text.size();
    while (begin < end && text[begin] == Char(u' '))
        ++begin;
    while (end > begin && text[end - 1] == Char(u' '))
        --end;
    return View(text.data() + begin, end - begin);
}

constexpr std::string_view TrimSpaces(std::string_view text)
{
    return TrimSpaces<std::string_view>(text);
}

// The text without the plain spaces at its end.
constexpr std::string_view TrimTrailingSpaces(std::string_view text)
{
    auto end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.substr(0, end);
}

} // namespace msgbox
