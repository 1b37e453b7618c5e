// libFuzzer target of the code decoder. Any input may fail to decode, but
// none may crash or hang, and every success must survive the round trip: the
// regenerated code decodes to the same inputs and regenerates to the same
// text. The module search runs with the cursor on the input's MsgBox lines,
// and each range it finds must lie within the input and hold the cursor; the
// box there is edited, which must keep every byte outside that range.

#include "codegen.h"
#include "decoder.h"
#include "editor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Broken(const char* what, std::string_view code, std::string_view regenerated)
{
    std::fprintf(stderr, "decoder_fuzz: %s\n--- input ---\n%.*s\n--- regenerated ---\n%.*s\n", what,
                 static_cast<int>(code.size()), code.data(), static_cast<int>(regenerated.size()),
                 regenerated.data());
    std::abort();
}

// The byte offset of a position, or npos when the position is not in `text`.
std::size_t OffsetOf(std::string_view text, codegen::CodePosition where)
{
    std::size_t i = 0;
    int line = 1;
    while (line < where.line) {
        if (i >= text.size())
            return std::string_view::npos;
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
        ++i;
    }
    for (int column = 1; column < where.column; ++column) {
        if (i >= text.size() || text[i] == '\r' || text[i] == '\n')
            return std::string_view::npos;
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

// The edit operation on the box at `line`, whose piece is [begin, end): with
// no change it gives the module back; with one it keeps every byte outside
// the piece.
void EditAt(std::string_view code, int line, std::size_t begin, std::size_t end)
{
    const codegen::DecodeResult decoded = codegen::DecodeMessageBoxAt(code, line);
    const auto* box = std::get_if<codegen::DecodedMessageBox>(&decoded);
    if (!box)
        return;
    const codegen::EditResult same = codegen::EditMessageBox(code, line, box->inputs);
    const auto* kept = std::get_if<codegen::EditedModule>(&same);
    if (kept && kept->module != code)
        Broken("editing without a change changes the module", code, kept->module);
    codegen::GenerationInputs in = box->inputs;
    const int variant = static_cast<int>(code.size() % 5);
    if (variant == 4) {
        // The other form asked for: it counts only where the code names no constant.
        in.dialect = in.dialect == codegen::Dialect::LibreOffice ? codegen::Dialect::VisualBasic : codegen::Dialect::LibreOffice;
        in.icon = in.icon == msgbox::kIconQuestion ? msgbox::kIconNone : msgbox::kIconQuestion;
    } else if (variant == 0)
        in.icon = in.icon == msgbox::kIconCritical ? msgbox::kIconNone : msgbox::kIconCritical;
    else if (variant == 1)
        in.buttonGroup = static_cast<msgbox::Int16>((in.buttonGroup + 1) % 6), in.defaultButton = 0;
    else if (variant == 2)
        in.title = in.title.empty() ? "T \"q\"" : std::string();
    else
        in.prompt += "\r\nmore";
    const codegen::EditResult result = codegen::EditMessageBox(code, line, in);
    if (const auto* edited = std::get_if<codegen::EditedModule>(&result)) {
        const std::string_view out = edited->module;
        if (out.size() < begin + (code.size() - end) || out.substr(0, begin) != code.substr(0, begin)
            || out.substr(out.size() - (code.size() - end)) != code.substr(end))
            Broken("editing changes bytes outside the message box", code, out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view code(reinterpret_cast<const char*>(data), size);

    const codegen::DecodeResult result = codegen::DecodeCodeText(code);
    if (const auto* decoded = std::get_if<codegen::DecodedMessageBox>(&result)) {
        const std::string again = codegen::BuildCodeText(decoded->inputs);
        const codegen::DecodeResult second = codegen::DecodeCodeText(again);
        const auto* reread = std::get_if<codegen::DecodedMessageBox>(&second);
        if (!reread)
            Broken(("regenerated code does not decode: " + std::get<codegen::DecodeError>(second).message).c_str(),
                   code, again);
        if (!(reread->inputs == decoded->inputs))
            Broken("regenerated code decodes to other inputs", code, again);
        if (codegen::BuildCodeText(reread->inputs) != again)
            Broken("regenerating twice gives another text", code, again);
        // The same box written in the other form of Basic reads back the
        // same but for the form, where it has no help file (which
        // LibreOffice's form leaves out).
        const codegen::GenerationInputs& in = decoded->inputs;
        if (in.helpFile.empty() && in.helpFileExpression.empty() && in.contextId.empty() && in.contextExpression.empty()) {
            codegen::GenerationInputs other = in;
            other.dialect = in.dialect == codegen::Dialect::LibreOffice ? codegen::Dialect::VisualBasic
                                                                         : codegen::Dialect::LibreOffice;
            const std::string otherText = codegen::BuildCodeText(other);
            const codegen::DecodeResult third = codegen::DecodeCodeText(otherText);
            const auto* crossed = std::get_if<codegen::DecodedMessageBox>(&third);
            if (!crossed)
                Broken("the other form does not decode", code, otherText);
            codegen::GenerationInputs back = crossed->inputs;
            back.dialect = other.dialect;
            if (!(back == other))
                Broken("the other form decodes to other inputs", code, otherText);
        }
    } else {
        const auto& error = std::get<codegen::DecodeError>(result);
        if (error.where.line < 1 || error.where.column < 1 || error.message.empty()
            || error.message.find_first_of("\r\n") != std::string::npos)
            Broken("an error without a place or on more than one line", code, error.message);
    }

    // The module search, with the cursor on the lines that spell MsgBox in
    // any letter case (at most eight) and on one line more.
    std::vector<int> cursors;
    int lines = 1;
    bool spelled = false;
    for (std::size_t i = 0; i < size; ++i) {
        if (!spelled && i + 6 <= size) {
            static constexpr std::string_view kWord = "msgbox";
            std::size_t k = 0;
            while (k < kWord.size() && (code[i + k] | 0x20) == kWord[k])
                ++k;
            spelled = k == kWord.size();
        }
        if (code[i] == '\n' || (code[i] == '\r' && (i + 1 == size || code[i + 1] != '\n'))) {
            if (spelled && cursors.size() < 8)
                cursors.push_back(lines);
            spelled = false;
            ++lines;
        }
    }
    if (spelled && cursors.size() < 8)
        cursors.push_back(lines);
    cursors.push_back(1 + static_cast<int>(size % static_cast<std::size_t>(lines)));
    for (const int line : cursors) {
        const auto found = codegen::FindMessageBoxAt(code, codegen::CodePosition{line, 1});
        if (const auto* range = std::get_if<codegen::CodeRange>(&found)) {
            const std::size_t begin = OffsetOf(code, range->start);
            const std::size_t end = OffsetOf(code, range->end);
            if (range->start.column != 1 || begin == std::string_view::npos || end == std::string_view::npos
                || begin > end || range->start.line > line || range->end.line < line)
                Broken("a range outside the input or away from the cursor", code, {});
            (void)codegen::DecodeCodeText(code.substr(begin, end - begin));
            (void)codegen::DecodeCodeText(code, *range); // the module's constants read through
            EditAt(code, line, begin, end);
        }
    }
    return 0;
}
