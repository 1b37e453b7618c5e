#include "analysis.h"

#include "msgbox_model.h"
#include "style_extras.h"

#include <algorithm>

namespace lsp {

using codegen::DecodedMessageBox;
using codegen::DecodeError;
using codegen::ModuleMessageBox;
using msgbox::Int16;

namespace {

std::string_view ButtonCaption(Int16 reply)
{
    switch (reply) {
    case 1: return "OK";
    case 2: return "Cancel";
    case 3: return "Abort";
    case 4: return "Retry";
    case 5: return "Ignore";
    case 6: return "Yes";
    case 7: return "No";
    default: return "";
    }
}

std::string_view IconCaption(Int16 icon)
{
    switch (icon) {
    case msgbox::kIconCritical: return "Critical (a red cross)";
    case msgbox::kIconQuestion: return "Question (a question mark)";
    case msgbox::kIconExclamation: return "Exclamation (a warning sign)";
    case msgbox::kIconInformation: return "Information (an i)";
    default: return "none";
    }
}

bool Contains(const std::vector<Int16>& values, Int16 value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string ButtonList(const std::vector<Int16>& replies)
{
    std::string out;
    for (const Int16 reply : replies) {
        if (!out.empty())
            out += ", ";
        out += ButtonCaption(reply);
    }
    return out;
}

// The constants of a style number, joined by " + "; empty where a bit
// belongs to no constant or a part's value is none of the tables'.
std::string NamedConstants(long long value, msgbox::Dialect dialect)
{
    if (value < 0)
        return {};
    const msgbox::StyleSplit split = msgbox::SplitStyle(value);
    if (split.rest != 0 || !msgbox::IsTableValue(msgbox::StylePart::Icon, static_cast<Int16>(split.icon))
        || !msgbox::IsButtonGroup(static_cast<Int16>(split.buttonGroup))
        || !msgbox::IsDefaultButton(static_cast<Int16>(split.defaultButton))
        || !msgbox::IsTableValue(msgbox::StylePart::Modality, static_cast<Int16>(split.modality)))
        return {};
    std::string out;
    const auto add = [&](std::string_view name) { codegen::AddStyleTerm(out, name); };
    add(msgbox::IconConstantName(static_cast<Int16>(split.icon), dialect));
    if (split.buttonGroup != 0 || split.icon == 0)
        add(msgbox::ButtonGroupConstantName(static_cast<Int16>(split.buttonGroup), dialect));
    if (split.defaultButton != msgbox::kDefaultButton1)
        add(msgbox::DefaultButtonConstantName(static_cast<Int16>(split.defaultButton), dialect));
    add(msgbox::ModalityConstantName(static_cast<Int16>(split.modality), dialect));
    return out;
}

// The style term that names the default button: its constant, or a number
// that holds its bits.
const ModuleMessageBox::StyleTerm* DefaultButtonTerm(const ModuleMessageBox& box)
{
    for (const auto& term : box.styleTerms) {
        const msgbox::StyleSplit split = msgbox::SplitStyle(term.value);
        if (split.defaultButton != 0 && split.rest == 0)
            return &term;
    }
    return nullptr;
}

void FindReplyFaults(const ModuleMessageBox& box, const DecodedMessageBox& decoded, msgbox::Dialect dialect,
                     std::vector<Finding>& out)
{
    const std::vector<Int16> replies = codegen::RepliesOf(decoded.inputs.buttonGroup);
    // The one reply of the buttons that the code tests nowhere is the one
    // a wrong test surely meant.
    std::vector<Int16> untested;
    for (const Int16 reply : replies) {
        if (!Contains(decoded.testedReplies, reply))
            untested.push_back(reply);
    }
    for (const auto& test : box.replyTests) {
        if (Contains(replies, test.reply))
            continue;
        Finding f;
        f.begin = test.span.begin;
        f.end = test.span.end;
        f.severity = Severity::Warning;
        f.code = "unreachable-reply";
        f.message = std::string(codegen::ReplyConstantName(test.reply, dialect)) + " never comes back: the box's buttons ("
                    + ButtonList(replies) + ") cannot return it";
        if (untested.size() == 1) {
            const std::string name(codegen::ReplyConstantName(untested.front(), dialect));
            f.fix = Finding::Fix{"Test " + name + " instead", TextEdit{f.begin, f.end, name}};
        }
        out.push_back(std::move(f));
    }
}

void FindStyleFaults(const ModuleMessageBox& box, const DecodedMessageBox& decoded, msgbox::Dialect dialect,
                     std::vector<Finding>& out)
{
    const codegen::GenerationInputs& in = decoded.inputs;
    const int place = msgbox::DefaultButtonPlace(in.defaultButton);
    const int buttons = msgbox::ButtonCount(in.buttonGroup);
    if (place > buttons) {
        Finding f;
        const auto* term = DefaultButtonTerm(box);
        f.begin = term ? term->span.begin : box.call.begin;
        f.end = term ? term->span.end : box.call.end;
        f.severity = Severity::Warning;
        f.code = "default-button";
        f.message = "the default button " + std::to_string(place) + " is past the last button: the box has "
                    + std::to_string(buttons) + " (" + ButtonList(codegen::RepliesOf(in.buttonGroup)) + ")";
        out.push_back(std::move(f));
    }
    for (const auto& term : box.styleTerms) {
        if (!term.constant.empty())
            continue;
        Finding f;
        f.begin = term.span.begin;
        f.end = term.span.end;
        f.severity = Severity::Hint;
        f.code = "numeric-style";
        const std::string names = NamedConstants(term.value, dialect);
        f.message = "the style is written as a number";
        if (!names.empty()) {
            f.message += ": " + names + " says what it means";
            f.fix = Finding::Fix{"Write the style as " + names, TextEdit{f.begin, f.end, names}};
        }
        out.push_back(std::move(f));
    }
}

} // namespace

Analysis Analyze(std::string_view module)
{
    Analysis analysis;
    analysis.boxes = codegen::FindMessageBoxes(module);
    // What a fix writes names the constants of the module's form of Basic:
    // LibreOffice Basic's where a box of the module is written in it (a
    // box that shows no form, such as one with a style number, takes it).
    const bool libreOfficeModule = std::any_of(analysis.boxes.begin(), analysis.boxes.end(), [](const auto& box) {
        const auto* decoded = std::get_if<DecodedMessageBox>(&box.box);
        return decoded && decoded->inputs.dialect == msgbox::Dialect::LibreOffice;
    });
    const msgbox::Dialect dialect = libreOfficeModule ? msgbox::Dialect::LibreOffice : msgbox::Dialect::VisualBasic;
    for (const ModuleMessageBox& box : analysis.boxes) {
        if (const auto* decoded = std::get_if<DecodedMessageBox>(&box.box)) {
            FindReplyFaults(box, *decoded, dialect, analysis.findings);
            FindStyleFaults(box, *decoded, dialect, analysis.findings);
        } else if (box.styleFault) {
            const auto& error = std::get<DecodeError>(box.box);
            Finding f;
            f.begin = box.error.begin;
            f.end = box.error.end;
            f.severity = Severity::Warning;
            f.code = "style";
            f.message = error.message;
            if (error.message.starts_with("the style names a second"))
                f.message += ": the values add up to another style";
            analysis.findings.push_back(std::move(f));
        }
    }
    std::stable_sort(analysis.findings.begin(), analysis.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.begin < b.begin; });
    return analysis;
}

const ModuleMessageBox* BoxOnLine(const Analysis& analysis, std::size_t offset)
{
    for (const auto& box : analysis.boxes) {
        if (offset >= box.callLine.begin && offset <= box.callLine.end)
            return &box;
    }
    return nullptr;
}

const ModuleMessageBox* BoxAround(const Analysis& analysis, std::size_t offset)
{
    // The innermost: a box in another's reply block starts later.
    const ModuleMessageBox* found = nullptr;
    for (const auto& box : analysis.boxes) {
        if (offset >= box.piece.begin && (offset < box.piece.end || offset == box.callLine.end))
            found = &box;
    }
    return found;
}

std::string StyleSpelledOut(const codegen::GenerationInputs& in)
{
    std::string out;
    const auto add = [&](std::string_view name) { codegen::AddStyleTerm(out, name); };
    add(msgbox::IconConstantName(in.icon, in.dialect));
    add(msgbox::ButtonGroupConstantName(in.buttonGroup, in.dialect));
    if (in.defaultButton != msgbox::kDefaultButton1)
        add(msgbox::DefaultButtonConstantName(in.defaultButton, in.dialect));
    add(in.systemModal == 1 ? msgbox::ModalityConstantName(msgbox::kSystemModal, in.dialect) : std::string_view{});
    long long value = msgbox::StyleNumber(in.icon, in.buttonGroup, in.defaultButton,
                                          in.systemModal == 1 ? msgbox::kSystemModal : msgbox::kApplicationModal);
    if (!in.extraStyle.empty()) {
        add(in.extraStyle);
        // The extra terms as the code joins them, "+" or "Or": their bits.
        std::string_view rest = in.extraStyle;
        while (!rest.empty()) {
            std::size_t n = 0;
            while (n < rest.size() && rest[n] != ' ' && rest[n] != '+')
                ++n;
            if (const auto* c = msgbox::FindExtraStyleConstant(rest.substr(0, n)))
                value |= c->value;
            rest.remove_prefix(std::min(rest.size(), n + 1));
        }
    }
    return out + " = " + std::to_string(value);
}

namespace {

// Text shown in Markdown as it stands.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\`*_{}[]<>()#+-.!|").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

std::string Code(std::string_view expression)
{
    std::size_t ticks = 1;
    for (std::size_t run = 0, i = 0; i < expression.size(); ++i) {
        run = expression[i] == '`' ? run + 1 : 0;
        ticks = std::max(ticks, run + 1);
    }
    const std::string fence(ticks, '`');
    // A space keeps a backtick at an end apart from the fence.
    const bool padded = !expression.empty() && (expression.front() == '`' || expression.back() == '`');
    const std::string pad = padded ? " " : "";
    return fence + pad + std::string(expression) + pad + fence;
}

} // namespace

std::string HoverText(const ModuleMessageBox& box)
{
    if (const auto* error = std::get_if<DecodeError>(&box.box))
        return "**Message box** \xE2\x80\x94 it cannot be read: " + Escaped(error->message);
    const DecodedMessageBox& decoded = std::get<DecodedMessageBox>(box.box);
    const codegen::GenerationInputs& in = decoded.inputs;
    std::string out = "**Message box**\n\n";
    out += "Title: ";
    if (!in.titleExpression.empty())
        out += Code(in.titleExpression);
    else if (in.title.empty())
        out += "the program's name";
    else
        out += "**" + Escaped(in.title) + "**";
    out += "\n\nIcon: " + std::string(IconCaption(in.icon)) + "\n\nPrompt:\n\n";
    if (!in.promptExpression.empty()) {
        out += "> " + Code(in.promptExpression) + "\n";
    } else {
        std::string_view prompt = in.prompt;
        for (;;) {
            const std::size_t end = prompt.find("\r\n");
            const std::string_view line = prompt.substr(0, end);
            out += line.empty() ? std::string(">") : "> " + Escaped(line);
            out += "\n";
            if (end == std::string_view::npos)
                break;
            out += ">\n";
            prompt.remove_prefix(end + 2);
        }
    }
    out += "\nButtons: ";
    std::vector<Int16> replies = codegen::RepliesOf(in.buttonGroup);
    const int place = msgbox::DefaultButtonPlace(in.defaultButton);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (i > 0)
            out += " ";
        const std::string caption(ButtonCaption(replies[i]));
        out += static_cast<int>(i) + 1 == place ? "[**" + caption + "**] (default)" : "[" + caption + "]";
    }
    if (in.extraStyle.find("vbMsgBoxHelpButton") != std::string::npos)
        out += " [Help]";
    if (place > static_cast<int>(replies.size()))
        out += " (the default button " + std::to_string(place) + " is past the last)";
    out += "\n\nModality: ";
    out += in.systemModal == 1 ? "system modal: it stays above every window" : "application modal";
    if (!in.helpFile.empty() || !in.helpFileExpression.empty()) {
        out += "\n\nHelp file: ";
        out += in.helpFileExpression.empty() ? Escaped(in.helpFile) : Code(in.helpFileExpression);
        if (!in.contextId.empty() || !in.contextExpression.empty())
            out += ", context " + (in.contextExpression.empty() ? Escaped(in.contextId) : Code(in.contextExpression));
    }
    out += "\n\nStyle: " + Code(StyleSpelledOut(in));
    if (!decoded.testedReplies.empty()) {
        out += "\n\nThe code tests: ";
        for (std::size_t i = 0; i < decoded.testedReplies.size(); ++i)
            out += (i ? ", " : "") + std::string(codegen::ReplyConstantName(decoded.testedReplies[i], in.dialect));
    }
    return out;
}

} // namespace lsp
