// Rewriting a message box in its module: the piece is read with the places
// of what it owns, and only those places change.
#include "editor.h"

#include "decoder_internal.h"

#include <algorithm>
#include <array>

namespace codegen {

using namespace decoding;

namespace {

enum Slot : std::size_t { kPrompt, kStyle, kTitle, kHelpFile, kContext, kSlots };

constexpr std::array<std::string_view, kSlots> kArgumentNames = {"Prompt", "Buttons", "Title", "HelpFile", "Context"};

// The piece of `module` around line `line`, its place, and the box in it.
struct FoundBox {
    std::size_t begin = 0;
    std::size_t end = 0;
    DecodedMessageBox box;
    PieceLayout layout;
};

std::variant<FoundBox, DecodeError> FindBox(std::string_view module, int line)
{
    const auto found = FindMessageBoxAt(module, CodePosition{line, 1});
    if (const auto* error = std::get_if<DecodeError>(&found))
        return *error;
    const CodeRange range = std::get<CodeRange>(found);
    FoundBox out;
    out.begin = OffsetAt(module, range.start);
    out.end = std::max(out.begin, OffsetAt(module, range.end));
    try {
        // A name the piece does not assign may be a constant of the module,
        // read through as the wizard reads it.
        OuterConstants outer;
        {
            const Lexed lexed(module);
            ReadModuleConstants(lexed, out.begin, out.end, outer);
        }
        out.box = ReadPiece(module.substr(out.begin, out.end - out.begin), &out.layout, &outer);
    } catch (const Failure& failure) {
        return DecodeError{PositionOf(module, out.begin + failure.offset), failure.message, failure.noMsgBox};
    }
    return out;
}

// The style as the generator names its parts; the first button as the
// default goes without a name, as it does in most code.
std::string StyleExpression(const GenerationInputs& in, Dialect dialect)
{
    std::string style;
    AddStyleTerm(style, msgbox::IconConstantName(in.icon, dialect));
    if (in.buttonGroup != msgbox::kOKOnly) {
        AddStyleTerm(style, msgbox::ButtonGroupConstantName(in.buttonGroup, dialect));
        if (in.defaultButton != msgbox::kDefaultButton1)
            AddStyleTerm(style, msgbox::DefaultButtonConstantName(in.defaultButton, dialect));
    }
    if (in.systemModal == 1)
        AddStyleTerm(style, msgbox::ModalityConstantName(msgbox::kSystemModal, dialect));
    AddStyleTerm(style, in.extraStyle);
    return style;
}

bool Contains(const std::vector<Int16>& values, Int16 value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

struct Replacement {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

} // namespace

DecodeResult DecodeMessageBoxAt(std::string_view module, int line)
{
    auto found = FindBox(module, line);
    if (auto* error = std::get_if<DecodeError>(&found))
        return std::move(*error);
    return std::move(std::get<FoundBox>(found).box);
}

EditResult EditMessageBox(std::string_view module, int line, const GenerationInputs& inputs)
{
    auto found = FindBox(module, line);
    if (auto* error = std::get_if<DecodeError>(&found))
        return std::move(*error);
    const FoundBox& box = std::get<FoundBox>(found);
    const PieceLayout& layout = box.layout;
    const GenerationInputs& old = box.box.inputs;
    const std::string_view piece = module.substr(box.begin, box.end - box.begin);
    // The code's own form of Basic wins: what is written into it names the
    // constants it already names. Code that names none takes the form asked for.
    const Dialect dialect = layout.dialectShown ? old.dialect : inputs.dialect;

    // What the new box needs in each argument: its expression, or nothing.
    const std::string context = std::string(TrimSpaces(inputs.contextId));
    // A value kept as written (App.Title) stands in place of its text.
    const bool hasHelpFile = !TrimSpaces(inputs.helpFile).empty() || !inputs.helpFileExpression.empty();
    std::array<bool, kSlots> changed = {
        inputs.prompt != old.prompt || inputs.promptExpression != old.promptExpression,
        inputs.icon != old.icon || inputs.buttonGroup != old.buttonGroup || inputs.defaultButton != old.defaultButton
            || inputs.systemModal != old.systemModal || inputs.extraStyle != old.extraStyle,
        TrimSpaces(inputs.title) != old.title || inputs.titleExpression != old.titleExpression,
        TrimSpaces(inputs.helpFile) != old.helpFile || inputs.helpFileExpression != old.helpFileExpression,
        (hasHelpFile ? std::string_view(context) : std::string_view{}) != old.contextId
            || (hasHelpFile ? std::string_view(inputs.contextExpression) : std::string_view{}) != old.contextExpression,
    };
    std::array<std::string, kSlots> expressions = {
        !inputs.promptExpression.empty() ? inputs.promptExpression
        : inputs.prompt.empty()          ? std::string("\"\"")
                                         : BuildPromptExpression(inputs.prompt, dialect),
        StyleExpression(inputs, dialect),
        !inputs.titleExpression.empty() ? inputs.titleExpression : QuoteText(inputs.title, dialect),
        !inputs.helpFileExpression.empty() ? inputs.helpFileExpression : QuoteText(inputs.helpFile, dialect),
        !hasHelpFile                         ? std::string()
        : !inputs.contextExpression.empty() ? inputs.contextExpression
                                            : context,
    };
    // An expression is written into the code as it stands: never a statement.
    for (const std::string* expression :
         {&inputs.promptExpression, &inputs.titleExpression, &inputs.helpFileExpression, &inputs.contextExpression}) {
        if (!expression->empty() && !ExpressionProblem(*expression).empty())
            return DecodeError{PositionOf(module, box.begin), std::string(ExpressionProblem(*expression))};
    }
    // A style with nothing to name stays as vbOKOnly (MB_OK) where an argument
    // follows it or it was there before.
    if (changed[kStyle] && expressions[kStyle].empty()
        && (layout.arguments[kStyle].present() || !expressions[kTitle].empty() || !expressions[kHelpFile].empty()))
        expressions[kStyle] = msgbox::ButtonGroupConstantName(msgbox::kOKOnly, dialect);

    std::vector<Replacement> replacements;
    std::vector<std::string_view> reassigned;
    std::array<std::string, kSlots> arguments; // the new argument texts
    bool presenceChanged = false;
    for (std::size_t n = 0; n < kSlots; ++n) {
        const PieceLayout::Span& span = layout.arguments[n];
        const std::string_view original =
            span.present() ? piece.substr(span.begin, span.end - span.begin) : std::string_view{};
        if (!changed[n]) {
            arguments[n] = original;
            continue;
        }
        const bool present = !expressions[n].empty();
        if (present && span.present() && layout.assignedValues[n].present()) {
            // The call reads a variable alone: its value changes, the call not.
            replacements.push_back({layout.assignedValues[n].begin, layout.assignedValues[n].end, expressions[n]});
            reassigned.push_back(layout.assignedNames[n]);
            arguments[n] = original;
            continue;
        }
        presenceChanged = presenceChanged || present != span.present();
        arguments[n] = expressions[n];
        if (present && span.present())
            replacements.push_back({span.begin, span.end, expressions[n]});
    }
    if (presenceChanged) {
        // The argument list written again: the kept arguments as written,
        // empty places where one is left out before a later one.
        std::size_t last = 0;
        for (std::size_t n = 0; n < kSlots; ++n) {
            if (!arguments[n].empty())
                last = n;
        }
        std::string list;
        bool first = true;
        for (std::size_t n = 0; n <= last; ++n) {
            if (layout.namedArguments && arguments[n].empty())
                continue;
            if (!first)
                list += ", ";
            first = false;
            if (layout.namedArguments)
                list.append(kArgumentNames[n]).append(":=");
            list += arguments[n];
        }
        // The replacements inside the list are in the list now.
        std::erase_if(replacements, [&](const Replacement& r) { return r.begin >= layout.listBegin && r.end <= layout.listEnd; });
        replacements.push_back({layout.listBegin, layout.listEnd, std::move(list)});
    }

    // A Select Case gains the replies that the new buttons add.
    EditedModule out;
    const std::vector<Int16> oldReplies = RepliesOf(old.buttonGroup);
    const std::vector<Int16> newReplies = RepliesOf(inputs.buttonGroup);
    const std::vector<Int16>& tested = box.box.testedReplies;
    if (box.box.replyForm == ReplyForm::SelectCase && inputs.buttonGroup != old.buttonGroup
        && layout.caseInsert != PieceLayout::kNone) {
        std::string lines;
        const auto caseLines = msgbox::ReplyCases(inputs.buttonGroup, dialect);
        for (std::size_t k = 0; k < caseLines.size() && k < newReplies.size(); ++k) {
            const Int16 reply = newReplies[k]; // the Case lines go in button order
            if (!Contains(oldReplies, reply) && !Contains(tested, reply))
                lines.append(layout.caseIndent).append(caseLines[k]).append(layout.caseBreak);
        }
        if (!lines.empty())
            replacements.push_back({layout.caseInsert, layout.caseInsert, std::move(lines)});
    }
    for (const Int16 reply : tested) {
        if (!Contains(newReplies, reply))
            out.unreachableReplies.emplace_back(ReplyConstantName(reply, dialect));
    }

    // A variable whose value changes must be the box's own.
    if (!reassigned.empty()) {
        if (const auto shared = FindSharedNameOf(module, box.begin, box.end, reassigned)) {
            if (shared->elsewhere)
                return DecodeError{shared->where, shared->name + " is not declared in this module, so other code may "
                                                                 "read it; its value is left as it is"};
            return DecodeError{shared->where, shared->name + " is used here too, outside the message box; its value "
                                                             "is left as it is"};
        }
    }

    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    out.module.reserve(module.size() + 256);
    out.module.append(module.substr(0, box.begin));
    std::size_t at = 0;
    for (const Replacement& r : replacements) {
        out.module.append(piece.substr(at, r.begin - at));
        out.module += r.text;
        at = r.end;
    }
    out.module.append(piece.substr(at));
    out.module.append(module.substr(box.end));
    return out;
}

} // namespace codegen
