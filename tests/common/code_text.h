// Code texts as the tests write them: line by line, CR LF after every line,
// and the prompt as the generator trims it. Shared by the generator's, the
// command-line program's and the decoder's tests.
#pragma once

#include "codegen.h"

#include <QByteArray>

#include <initializer_list>
#include <string>
#include <string_view>

namespace code_text {

inline QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A code text from its lines, each ended by CR LF.
inline std::string LinesText(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text.append(line).append("\r\n");
    return text;
}

inline QByteArray Lines(std::initializer_list<const char*> lines)
{
    return Bytes(LinesText(lines));
}

// The prompt as the generator writes it: each CR LF line without the spaces
// at its ends.
inline std::string TrimmedLines(std::string_view prompt)
{
    std::string out;
    for (;;) {
        const auto pos = prompt.find("\r\n");
        out += codegen::TrimSpaces(prompt.substr(0, pos));
        if (pos == std::string_view::npos)
            return out;
        out += "\r\n";
        prompt.remove_prefix(pos + 2);
    }
}

} // namespace code_text
