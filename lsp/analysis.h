// What the server tells about the message boxes of a module: the faults of
// their styles and reply tests with the fixes that are sure, and the box as
// the user will see it. Byte offsets into the module's UTF-8 text.
#pragma once

#include "decoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

struct TextEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
    bool operator==(const TextEdit&) const = default;
};

// The protocol's severities.
enum class Severity { Error = 1, Warning = 2, Information = 3, Hint = 4 };

struct Finding {
    std::size_t begin = 0;
    std::size_t end = 0;
    Severity severity = Severity::Warning;
    std::string code; // what kind of finding, for the client's filters
    std::string message;
    struct Fix {
        std::string title;
        TextEdit edit;
    };
    std::optional<Fix> fix;
};

struct Analysis {
    std::vector<codegen::ModuleMessageBox> boxes;
    std::vector<Finding> findings;
};

Analysis Analyze(std::string_view module);

// The box whose MsgBox line holds `offset`, or nullptr.
const codegen::ModuleMessageBox* BoxOnLine(const Analysis& analysis, std::size_t offset);
// The box whose piece holds `offset`, or nullptr.
const codegen::ModuleMessageBox* BoxAround(const Analysis& analysis, std::size_t offset);

// The style as constants and its value: "vbQuestion + vbYesNoCancel +
// vbDefaultButton2 = 291".
std::string StyleSpelledOut(const codegen::GenerationInputs& inputs);

// The box as the user will see it, in Markdown; for a box that cannot be
// read, why.
std::string HoverText(const codegen::ModuleMessageBox& box);

} // namespace lsp
