#include "codegen.h"

namespace codegen {

namespace {

using msgbox::TrimTrailingSpaces;

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kJoin = " & ";

// A string expression written at the end of a buffer, its terms joined by
// " & ".
class Expression {
public:
    explicit Expression(std::string& out) : mOut(out) {}

    // The buffer, ready for the next term: a join is written first unless
    // this is the expression's first term.
    std::string& NextTerm()
    {
        if (!mFirst)
            mOut += kJoin;
        mFirst = false;
        return mOut;
    }
    std::string& Out() { return mOut; }

private:
    std::string& mOut;
    bool mFirst = true;
};

// The terms of QuoteText(text), added to `expression`. A double quote is
// doubled inside the literal. A CR or LF cannot stand inside a literal at
// all, so line-break characters become the terms `breaks` names (vbCrLf,
// vbCr and vbLf), terms of their own between the quoted runs around them
// (empty runs are left out); the value of the terms together is the trimmed
// text itself.
void AddQuotedTerms(Expression& expression, std::string_view text, const msgbox::LineBreakTerms& breaks)
{
    if (text.empty())
        return;
    const std::string_view trimmed = TrimSpaces(text);
    if (trimmed.empty()) {
        expression.NextTerm() += "\"\""; // a text of spaces alone
        return;
    }
    std::string& out = expression.Out();
    const char* pending = trimmed.data(); // start of the characters not yet written
    const char* const end = pending + trimmed.size();
    bool open = false; // a literal is open in `out`

    auto flush = [&](const char* upTo) {
        if (upTo == pending)
            return;
        if (!open) {
            expression.NextTerm() += '"';
            open = true;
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
        if (c == '\n') {
            expression.NextTerm() += breaks.lf;
        } else if (p + 1 != end && p[1] == '\n') {
            expression.NextTerm() += breaks.crLf;
            ++p;
        } else {
            expression.NextTerm() += breaks.cr;
        }
        pending = p + 1;
    }
    flush(end);
    if (open)
        out += '"';
}

void AppendQuoted(std::string& out, std::string_view text, const msgbox::LineBreakTerms& breaks)
{
    Expression expression(out);
    AddQuotedTerms(expression, text, breaks);
}

// BuildPromptExpression, appended to `out`: each CR LF line quoted on its
// own, the line breaks between them the CR LF term. An empty line adds no
// term of its own, so an empty first line leaves its line break first.
void AppendPromptExpression(std::string& out, std::string_view prompt, const msgbox::LineBreakTerms& breaks)
{
    Expression expression(out);
    for (;;) {
        const auto pos = prompt.find(kCrLf);
        AddQuotedTerms(expression, prompt.substr(0, pos), breaks);
        if (pos == std::string_view::npos)
            return;
        expression.NextTerm() += breaks.crLf;
        prompt.remove_prefix(pos + kCrLf.size());
    }
}

// The prompt as the first argument or the value of sPrompt. An empty prompt
// has an empty expression, which would leave the statement without its
// required argument; it is written as the empty literal instead.
void AppendPromptValue(std::string& out, std::string_view prompt, const msgbox::LineBreakTerms& breaks)
{
    if (prompt.empty())
        out += "\"\"";
    else
        AppendPromptExpression(out, prompt, breaks);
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

// "Dim <name> As <type>" and CR LF, the name padded so that "As" begins at
// the 17th character (one space at least after a longer name).
void AppendDeclaration(std::string& out, std::string_view name, std::string_view type)
{
    constexpr std::size_t kNameWidth = 12;
    out += "Dim ";
    out += name;
    out.append(name.size() < kNameWidth ? kNameWidth - name.size() : 1, ' ');
    out += "As ";
    out += type;
    out += kCrLf;
}

// One tab, "<name> = ".
void AppendAssignmentStart(std::string& out, std::string_view name)
{
    out += '\t';
    out += name;
    out += " = ";
}

} // namespace

std::string_view ExpressionProblem(std::string_view expression)
{
    if (expression.empty())
        return {};
    if (expression.front() == ' ' || expression.front() == '\t' || expression.back() == ' ' || expression.back() == '\t')
        return "the expression has blanks at its ends";
    bool inText = false;
    int depth = 0;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '\r' || c == '\n')
            return "the expression holds a line break";
        if (c == '\0')
            return "the expression holds a NUL character";
        if (c == '"') {
            inText = !inText; // a doubled quote closes and opens again
            continue;
        }
        if (inText)
            continue;
        if (c == '\'')
            return "the expression holds a ' comment";
        if (c == ':' && !(i + 1 < expression.size() && expression[i + 1] == '='))
            return "the expression holds a ':' that would end the statement";
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return "the expression closes a parenthesis it did not open";
    }
    if (inText)
        return "the expression has a text without its closing quote";
    if (depth != 0)
        return "the expression leaves a parenthesis open";
    if (expression.size() >= 2 && expression.back() == '_' && (expression[expression.size() - 2] == ' ' || expression[expression.size() - 2] == '&'))
        return "the expression ends in a line continuation";
    return {};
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

std::string QuoteText(std::string_view text, Dialect dialect)
{
    std::string quoted;
    AppendQuoted(quoted, text, msgbox::LineBreakTermsOf(dialect));
    return quoted;
}

std::string BuildPromptExpression(std::string_view prompt, Dialect dialect)
{
    std::string expression;
    AppendPromptExpression(expression, prompt, msgbox::LineBreakTermsOf(dialect));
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
    const Dialect dialect = in.dialect;
    const msgbox::LineBreakTerms& breaks = msgbox::LineBreakTermsOf(dialect);
    // LibreOffice's MsgBox takes a help file and context number and does
    // nothing with them: they are left out rather than written to no effect.
    const bool helpArguments = dialect != Dialect::LibreOffice;

    std::string_view buttonName;
    std::string_view defaultName;
    if (buttonSection) {
        buttonName = msgbox::ButtonGroupConstantName(in.buttonGroup, dialect);
        if (in.buttonGroup != msgbox::kOKOnly)
            defaultName = msgbox::DefaultButtonConstantName(in.defaultButton, dialect);
    }

    // The fields of the last step count only when its section applies; the
    // context number only with a help file.
    std::string_view modalName;
    std::string_view title;
    std::string_view helpFile;
    std::string_view context;
    // Kept expressions, which stand in place of their texts.
    std::string_view titleExpression;
    std::string_view helpFileExpression;
    std::string_view contextExpression;
    if (lastStepSection) {
        if (in.systemModal == 1)
            modalName = msgbox::ModalityConstantName(msgbox::kSystemModal, dialect);
        title = in.title;
        titleExpression = in.titleExpression;
        if (helpArguments) {
            helpFile = in.helpFile;
            helpFileExpression = in.helpFileExpression;
        }
        if (!helpFile.empty() || !helpFileExpression.empty()) {
            context = TrimSpaces(in.contextId);
            contextExpression = in.contextExpression;
        }
    }
    const bool hasTitle = !title.empty() || !titleExpression.empty();
    const bool hasHelpFile = !helpFile.empty() || !helpFileExpression.empty();
    const bool hasContext = !context.empty() || !contextExpression.empty();

    // Room for the longest fixed lines plus the texts, most of which appear
    // once, so that one allocation is enough for an ordinary message box.
    // Each variable name stands in up to three places.
    const std::size_t names = in.promptVariable.size() + in.titleVariable.size() + in.helpFileVariable.size()
                              + in.contextVariable.size() + in.replyVariable.size();
    out.reserve(out.size() + 448 + 3 * names + in.prompt.size() + in.prompt.size() / 2 + title.size()
                + helpFile.size() + context.size() + in.promptExpression.size() + titleExpression.size()
                + helpFileExpression.size() + contextExpression.size() + in.extraStyle.size());

    // A text's value: its kept expression, or the text quoted.
    auto appendValue = [&](std::string_view expression, std::string_view text) {
        if (!expression.empty())
            out += expression;
        else
            AppendQuoted(out, text, breaks);
    };
    auto appendPrompt = [&] {
        if (!in.promptExpression.empty())
            out += in.promptExpression;
        else
            AppendPromptValue(out, in.prompt, breaks);
    };

    // Declarations.
    if (useVariables && declare) {
        AppendDeclaration(out, in.promptVariable, "String");
        if (hasTitle)
            AppendDeclaration(out, in.titleVariable, "String");
        if (hasHelpFile)
            AppendDeclaration(out, in.helpFileVariable, "String");
        if (hasContext)
            AppendDeclaration(out, in.contextVariable, "String");
    }
    if (replyForm && declare)
        AppendDeclaration(out, in.replyVariable, "Integer");
    out += kCrLf;

    // Assignments.
    if (useVariables) {
        AppendAssignmentStart(out, in.promptVariable);
        appendPrompt();
        out += kCrLf;
        if (hasTitle) {
            AppendAssignmentStart(out, in.titleVariable);
            appendValue(titleExpression, title);
            out += kCrLf;
        }
        if (hasHelpFile) {
            AppendAssignmentStart(out, in.helpFileVariable);
            appendValue(helpFileExpression, helpFile);
            out += kCrLf;
        }
        if (hasContext) {
            AppendAssignmentStart(out, in.contextVariable);
            out += contextExpression.empty() ? context : contextExpression;
            out += kCrLf;
        }
    }
    out += kCrLf;

    // The call line: the prompt, then the style, title, help file and context
    // number as arguments, built in place at the end of `out`; the empty
    // arguments at the end are left out.
    if (replyForm) {
        AppendAssignmentStart(out, in.replyVariable);
        out += "MsgBox (";
    } else {
        out += "\tMsgBox ";
    }
    const std::size_t listStart = out.size();
    if (useVariables)
        out += in.promptVariable;
    else
        appendPrompt();

    const std::size_t style = BeginArgument(out);
    AddStyleTerm(out, style, msgbox::IconConstantName(in.icon, dialect));
    AddStyleTerm(out, style, buttonName);
    AddStyleTerm(out, style, defaultName);
    AddStyleTerm(out, style, modalName);
    AddStyleTerm(out, style, in.extraStyle);
    EndArgument(out, style);

    // A text as its variable, its kept expression or a literal; an empty
    // text is an empty argument either way.
    auto appendText = [&](std::string_view variable, std::string_view text, std::string_view expression) {
        if (useVariables && (!text.empty() || !expression.empty())) {
            AppendArgument(out, variable);
            return;
        }
        const std::size_t start = BeginArgument(out);
        appendValue(expression, text);
        EndArgument(out, start);
    };
    appendText(in.titleVariable, title, titleExpression);
    appendText(in.helpFileVariable, helpFile, helpFileExpression);
    AppendArgument(out, useVariables && hasContext ? std::string_view(in.contextVariable)
                        : contextExpression.empty() ? context : contextExpression);

    TrimTrailingCommas(out, listStart);
    if (replyForm)
        out += ')';
    out += kCrLf;
    out += kCrLf;

    // The reply block.
    if (replyForm) {
        out += "\tSelect Case ";
        out += in.replyVariable;
        out += kCrLf;
        for (const std::string_view caseLine : msgbox::ReplyCases(in.buttonGroup, dialect)) {
            out += "\t\t";
            out += caseLine;
            out += kCrLf;
        }
        out += "\tEnd Select\r\n";
    }
    out += kCrLf;
}

} // namespace codegen
