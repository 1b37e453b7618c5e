#include "codegen.h"

namespace codegen {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kJoin = " & ";

std::string_view TrimTrailingSpaces(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// QuoteText, appended to `out`. A double quote is doubled inside the
// literal. A CR or LF cannot stand inside a literal at all, so line-break
// characters become the constants vbCrLf, vbCr and vbLf, joined by " & " to
// the quoted runs around them (empty runs are left out); the value of the
// expression is the trimmed text itself.
void AppendQuoted(std::string& out, std::string_view text)
{
    if (text.empty())
        return;
    const std::string_view trimmed = TrimSpaces(text);
    const char* pending = trimmed.data(); // start of the characters not yet written
    const char* const end = pending + trimmed.size();
    bool first = true; // no term written yet
    bool open = false; // a literal is open in `out`

    auto flush = [&](const char* upTo) {
        if (upTo == pending)
            return;
        if (!open) {
            if (!first)
                out += kJoin;
            out += '"';
            open = true;
            first = false;
        }
        out.append(pending, static_cast<std::size_t>(upTo - pending));
        pending = upTo;
    };

    for (const char* p = pending; p != end; ++p) {
        const char c = *p;
        if (c == '"') {
            flush(p + 1);
            out += '"';
            continue;
        }
        if (c != '\r' && c != '\n')
            continue;
        flush(p);
        if (open) {
            out += '"';
            open = false;
        }
        if (!first)
            out += kJoin;
        first = false;
        if (c == '\n') {
            out += "vbLf";
        } else if (p + 1 != end && p[1] == '\n') {
            out += "vbCrLf";
            ++p;
        } else {
            out += "vbCr";
        }
        pending = p + 1;
    }
    flush(end);
    if (open)
        out += '"';
    else if (first)
        out += "\"\""; // a text of spaces alone
}

// BuildPromptExpression, appended to `out`: every CR LF becomes the term
// vbCrLf, every line its trimmed text in quotes, an empty line its line
// break alone.
void AppendPromptExpression(std::string& out, std::string_view prompt)
{
    auto pos = prompt.find(kCrLf);
    if (pos == std::string_view::npos) {
        AppendQuoted(out, prompt);
        return;
    }
    bool empty = true;
    std::string_view rest = prompt;
    do {
        const std::string_view line = rest.substr(0, pos);
        rest.remove_prefix(pos + kCrLf.size());
        // QuoteText of a line is empty exactly when the line is empty.
        if (empty) {
            // An empty first line starts the expression with its line
            // break alone, so that no join dangles in front of it.
            if (!line.empty()) {
                AppendQuoted(out, line);
                out += kJoin;
            }
            out += "vbCrLf";
            empty = false;
        } else {
            if (!line.empty()) {
                out += kJoin;
                AppendQuoted(out, line);
            }
            out += " & vbCrLf";
        }
        pos = rest.find(kCrLf);
    } while (pos != std::string_view::npos);
    if (!rest.empty()) {
        out += kJoin;
        AppendQuoted(out, rest);
    }
}

// The prompt as the first argument or the value of sPrompt. An empty prompt
// has an empty expression, which would leave the statement without its
// required argument; it is written as the empty literal instead.
void AppendPromptValue(std::string& out, std::string_view prompt)
{
    if (prompt.empty())
        out += "\"\"";
    else
        AppendPromptExpression(out, prompt);
}

// AppendArgument in two halves, for an argument written straight into the
// list: BeginArgument returns where the argument's text starts, and once it
// has been appended EndArgument trims it as AppendArgument would. Since the
// piece begins with a comma only the spaces at its end can go; an argument
// with nothing left is a bare comma.
std::size_t BeginArgument(std::string& list)
{
    list += ", ";
    return list.size();
}

void EndArgument(std::string& list, std::size_t argumentStart)
{
    const std::string_view argument(list.data() + argumentStart, list.size() - argumentStart);
    const std::size_t kept = TrimTrailingSpaces(argument).size();
    list.resize(kept == 0 ? argumentStart - 1 : argumentStart + kept);
}

struct Declared {
    std::string_view name;
    std::string_view declaration;
    std::string_view assignment;
};

constexpr Declared kPromptVar{"sPrompt", "Dim sPrompt     As String\r\n", "\tsPrompt = "};
constexpr Declared kTitleVar{"sTitle", "Dim sTitle      As String\r\n", "\tsTitle = "};
constexpr Declared kHelpFileVar{"sHelpFile", "Dim sHelpFile   As String\r\n", "\tsHelpFile = "};
constexpr Declared kContextVar{"sContextID", "Dim sContextID  As String\r\n", "\tsContextID = "};

} // namespace

std::string_view TrimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void AppendArgument(std::string& list, std::string_view argument)
{
    const std::size_t start = BeginArgument(list);
    list += argument;
    EndArgument(list, start);
}

void AddStyleTerm(std::string& style, std::string_view term)
{
    AddStyleTerm(style, 0, term);
}

void AddStyleTerm(std::string& buffer, std::size_t styleStart, std::string_view term)
{
    if (term.empty())
        return;
    if (buffer.size() > styleStart)
        buffer += " + ";
    buffer += term;
}

void TrimTrailingCommas(std::string& text)
{
    TrimTrailingCommas(text, 0);
}

void TrimTrailingCommas(std::string& buffer, std::size_t listStart)
{
    while (buffer.size() > listStart && buffer.back() == ',')
        buffer.pop_back();
}

std::string QuoteText(std::string_view text)
{
    std::string quoted;
    AppendQuoted(quoted, text);
    return quoted;
}

std::string BuildPromptExpression(std::string_view prompt)
{
    std::string expression;
    AppendPromptExpression(expression, prompt);
    return expression;
}

std::string BuildCodeText(const GenerationInputs& in)
{
    std::string code;
    AppendCodeText(in, code);
    return code;
}

void AppendCodeText(const GenerationInputs& in, std::string& out)
{
    const bool buttonSection = in.useSettings == 1 || in.step > 1;
    const bool lastStepSection = in.useSettings == 1 || in.step > 2;
    const bool replyForm = buttonSection && in.buttonGroup != msgbox::kOKOnly;
    const bool useVariables = in.useVariables == 1;
    const bool declare = in.declareVariables == 1;

    std::string_view buttonName;
    std::string_view defaultName;
    if (buttonSection) {
        buttonName = msgbox::ButtonGroupConstantName(in.buttonGroup);
        if (in.buttonGroup != msgbox::kOKOnly)
            defaultName = msgbox::DefaultButtonConstantName(in.defaultButton);
    }

    // The fields of the last step count only when its section applies; the
    // context number only with a help file.
    std::string_view modalName;
    std::string_view title;
    std::string_view helpFile;
    std::string_view context;
    if (lastStepSection) {
        if (in.systemModal == 1)
            modalName = msgbox::ModalityConstantName(msgbox::kSystemModal);
        title = in.title;
        helpFile = in.helpFile;
        if (!helpFile.empty())
            context = TrimSpaces(in.contextId);
    }
    const bool hasTitle = !title.empty();
    const bool hasHelpFile = !helpFile.empty();
    const bool hasContext = !context.empty();

    // Room for the longest fixed lines plus the texts, most of which appear
    // once, so that one allocation is enough for an ordinary message box.
    out.reserve(out.size() + 448 + in.prompt.size() + in.prompt.size() / 2 + title.size()
                + helpFile.size() + context.size());

    // Declarations.
    if (useVariables && declare) {
        out += kPromptVar.declaration;
        if (hasTitle)
            out += kTitleVar.declaration;
        if (hasHelpFile)
            out += kHelpFileVar.declaration;
        if (hasContext)
            out += kContextVar.declaration;
    }
    if (replyForm && declare)
        out += "Dim nReply      As Integer\r\n";
    out += kCrLf;

    // Assignments.
    if (useVariables) {
        out += kPromptVar.assignment;
        AppendPromptValue(out, in.prompt);
        out += kCrLf;
        if (hasTitle) {
            out += kTitleVar.assignment;
            AppendQuoted(out, title);
            out += kCrLf;
        }
        if (hasHelpFile) {
            out += kHelpFileVar.assignment;
            AppendQuoted(out, helpFile);
            out += kCrLf;
        }
        if (hasContext) {
            out += kContextVar.assignment;
            out += context;
            out += kCrLf;
        }
    }
    out += kCrLf;

    // The call line: the prompt, then the style, title, help file and context
    // number as arguments, built in place at the end of `out`; the empty
    // arguments at the end are left out.
    out += replyForm ? std::string_view{"\tnReply = MsgBox ("} : std::string_view{"\tMsgBox "};
    const std::size_t listStart = out.size();
    if (useVariables)
        out += kPromptVar.name;
    else
        AppendPromptValue(out, in.prompt);

    const std::size_t style = BeginArgument(out);
    AddStyleTerm(out, style, msgbox::IconConstantName(in.icon));
    AddStyleTerm(out, style, buttonName);
    AddStyleTerm(out, style, defaultName);
    AddStyleTerm(out, style, modalName);
    EndArgument(out, style);

    // A text as its variable or as a literal; an empty text is an empty
    // argument either way.
    auto appendText = [&](const Declared& var, std::string_view text) {
        if (useVariables && !text.empty()) {
            AppendArgument(out, var.name);
            return;
        }
        const std::size_t start = BeginArgument(out);
        AppendQuoted(out, text);
        EndArgument(out, start);
    };
    appendText(kTitleVar, title);
    appendText(kHelpFileVar, helpFile);
    AppendArgument(out, useVariables && hasContext ? kContextVar.name : context);

    TrimTrailingCommas(out, listStart);
    if (replyForm)
        out += ')';
    out += kCrLf;
    out += kCrLf;

    // The reply block.
    if (replyForm) {
        out += "\tSelect Case nReply\r\n";
        for (const std::string_view caseLine : msgbox::ReplyCases(in.buttonGroup)) {
            out += "\t\t";
            out += caseLine;
            out += kCrLf;
        }
        out += "\tEnd Select\r\n";
    }
    out += kCrLf;
}

} // namespace codegen
