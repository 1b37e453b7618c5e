// The piece reader: the one message box of a piece of code, read from its
// declarations, assignments, MsgBox call and reply block.
#include "decoder_internal.h"

#include <algorithm>

namespace codegen::decoding {

namespace {

using msgbox::StylePart;

// The prompt with CR LF line breaks: a lone CR or LF, which the message box
// shows as a line break too, becomes CR LF; each line loses the spaces at its
// ends, as the generator drops them.
std::string PromptText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t begin = 0;;) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        out += TrimSpaces(text.substr(begin, end - begin));
        if (end == text.size())
            return out;
        out += "\r\n";
        begin = end + LineBreakAt(text, end);
    }
}

struct Argument {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool present = false;
};

enum ArgumentIndex : std::size_t { kPrompt, kButtons, kTitle, kHelpFile, kContext, kArgumentCount };

constexpr std::array<std::string_view, kArgumentCount> kArgumentNames = {
    "Prompt", "Buttons", "Title", "HelpFile", "Context"};

class PieceReader {
public:
    explicit PieceReader(std::string_view code, PieceLayout* layout = nullptr,
                         const OuterConstants* outer = nullptr)
        : mLayout(layout), mLexed(code), mCopyBudget(kMinCopyBudget + 8 * code.size()), mWork(std::move(sSpare)),
          mOuter(outer)
    {
        // The thread's last piece left its storage behind, as the lexer's.
        sSpare = {};
        mWork.assignments.clear();
        mWork.reads.clear();
        mWork.readers.clear();
        mWork.pending.clear();
    }
    ~PieceReader()
    {
        if (mWork.assignments.capacity() <= 64 && mWork.reads.capacity() <= 256)
            sSpare = std::move(mWork);
    }
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    // The message box, or a Failure.
    DecodedMessageBox Read();

private:
    static constexpr std::size_t kMinCopyBudget = std::size_t{16} << 20;

    // An assignment before the call (or a Const's value): its target, its
    // value's tokens and the assignments that the names in them read.
    struct Assignment {
        std::uint32_t target;
        std::uint32_t valueBegin;
        std::uint32_t valueEnd;
        std::uint32_t readsBegin; // in mReads
        std::uint32_t readsEnd;
        bool needed = false;
    };

    // The steps of Read, in order.
    std::size_t FindCall() const;
    void ReadStatementsBefore(std::size_t call);
    // The index of the statement after the call's reply block or If body.
    std::size_t SkipWhatFollowsCall(std::size_t call);
    void RefuseCodeAfter(std::size_t from) const;
    // Whether a text argument was read through a variable.
    bool ReadArgumentValues();
    bool ReadContext();
    void ChooseOptions(bool fromVariable);

    // The first statement from `from` that is not empty.
    std::size_t NextStatement(std::size_t from) const;
    void ReadDeclaration(const Statement& s);
    void AddAssignment(std::uint32_t name, std::uint32_t valueBegin, std::uint32_t valueEnd);
    void ReadNeededAssignments();
    void ReadAssignment(const Assignment& a);
    void NameVariables();
    void ReadCallStatement(std::size_t index);
    void ReadArguments(std::uint32_t begin, std::uint32_t end);
    std::size_t SkipBlock(std::size_t open, bool select, bool reply);
    Value Evaluate(const Argument& a);
    void ReadStyle(const Value& style, std::size_t offset);
    // The replies that the Case lines of the Select Case at `open` test,
    // and where new Case lines go.
    void ReadCaseLines(std::size_t open, std::size_t end);
    // The replies that an If testing the reply variable and its ElseIf
    // lines test.
    void ReadIfChain(std::size_t open, std::size_t end);
    // Whether statement `s` is an If whose condition compares the reply's
    // variable with a reply value (noted).
    bool TestsReplyVariable(const Statement& s);
    void FillLayout();
    void RefuseBadTokens(const Statement& s) const;
    [[noreturn]] void NotPartOfMessageBox(const Statement& s) const;

    PieceLayout* mLayout;
    Lexed mLexed;
    Scope mScope;
    std::size_t mCopyBudget;
    DecodedMessageBox mOut;
    std::array<Argument, kArgumentCount> mArguments{};
    std::size_t mCallOffset = 0;
    std::uint32_t mCallToken = 0;
    std::size_t mCallStatement = 0;
    bool mNamedArguments = false;
    std::string_view mReplyVariable;
    // The tokens of the reply values tested, kept only where the layout is
    // asked for (a plain decode allocates nothing for them), and the style's
    // terms.
    std::vector<std::uint32_t> mReplyTokens;
    std::vector<std::uint32_t>* ReplyTokens() { return mLayout ? &mReplyTokens : nullptr; }
    std::array<Term, Value::kTerms> mStyleTerms{};
    std::size_t mStyleTermCount = 0;
    struct Work {
        std::vector<Assignment> assignments;
        std::vector<std::uint32_t> reads;   // what the names of the assignments read
        std::vector<std::uint32_t> readers; // per assignment: how many needed ones read it
        std::vector<std::uint32_t> pending;
    };
    Work mWork;
    std::vector<Assignment>& mAssignments = mWork.assignments;
    std::vector<std::uint32_t>& mReads = mWork.reads;
    static thread_local Work sSpare;
    const OuterConstants* mOuter = nullptr;
    ConstantsSeen mSeen;

    // A text argument that cannot be read as a text, kept as written: its
    // expression (or the value of the variable it is alone), and whether it
    // was read through a variable. Nothing where `failure` is none that an
    // expression answers, or where keeping it would drop code the piece needs
    // (the expression reads a variable the piece declares or assigns).
    std::optional<std::pair<std::string, bool>> Kept(const Argument& a, const Failure& failure);
    // The value of text argument `index` into `field`, or its kept expression
    // into `expression`; whether it was read through a variable.
    bool ReadText(ArgumentIndex index, std::string& field, std::string& expression, bool prompt);
};

thread_local PieceReader::Work PieceReader::sSpare;

void PieceReader::RefuseBadTokens(const Statement& s) const
{
    for (std::uint32_t i = s.begin; i < s.end; ++i)
        RefuseBadToken(mLexed, i);
}

// A statement before the call that is neither a declaration nor an assignment.
void PieceReader::NotPartOfMessageBox(const Statement& s) const
{
    Fail(mLexed.OffsetOf(s.begin), "'" + Shown(mLexed.Spelling(s.begin))
                                       + "' is not part of a message box: only declarations and "
                                         "assignments may stand before the MsgBox");
}

DecodedMessageBox PieceReader::Read()
{
    if (mLexed.FirstInvalidByte() != std::string_view::npos)
        Fail(mLexed.FirstInvalidByte(), "the code is not valid UTF-8");
    mOut.inputs.icon = msgbox::kIconNone; // a MsgBox without a style has none
    const std::size_t call = FindCall();
    ReadStatementsBefore(call);
    RefuseBadTokens(mLexed.Statements()[call]);
    ReadCallStatement(call);
    RefuseCodeAfter(SkipWhatFollowsCall(call));
    const bool fromVariable = ReadArgumentValues();
    ChooseOptions(fromVariable);
    NameVariables();
    std::vector<msgbox::Int16>& tested = mOut.testedReplies;
    std::sort(tested.begin(), tested.end());
    tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
    mOut.inputs.dialect = mSeen.Dialect();
    if (mLayout)
        FillLayout();
    return std::move(mOut);
}

std::size_t PieceReader::FindCall() const
{
    // Code without a MsgBox call is no message box at all, whatever it holds.
    const auto& statements = mLexed.Statements();
    for (std::size_t k = 0; k < statements.size(); ++k) {
        if (FindMsgBox(mLexed, statements[k], statements[k].begin))
            return k;
    }
    Failure none{mLexed.Code().size(), "there is no MsgBox in the piece"};
    none.noMsgBox = true;
    throw none;
}

void PieceReader::ReadStatementsBefore(std::size_t call)
{
    // Declarations and assignments, noted here and read once the call shows
    // which of them it needs.
    for (std::size_t k = 0; k < call; ++k) {
        const Statement& s = mLexed.Statements()[k];
        if (s.begin == s.end)
            continue;
        RefuseBadTokens(s);
        if (IsDeclarationWord(mLexed, s.begin)) {
            ReadDeclaration(s);
        } else if (const auto assignment = AssignmentOf(mLexed, s)) {
            AddAssignment(assignment->first, assignment->second, s.end);
        } else {
            NotPartOfMessageBox(s);
        }
    }
}

std::size_t PieceReader::NextStatement(std::size_t from) const
{
    const auto& statements = mLexed.Statements();
    while (from < statements.size() && statements[from].begin == statements[from].end)
        ++from;
    return from;
}

std::size_t PieceReader::SkipWhatFollowsCall(std::size_t call)
{
    // What follows the call and belongs to it: the Select Case or If chain
    // over its reply, or the body of the If that holds it. The statements in
    // their branches are the code's own and are not read.
    const auto& statements = mLexed.Statements();
    const Statement& callStatement = statements[call];
    if (IsSelectCase(mLexed, callStatement)) {
        mOut.hasReply = true;
        mOut.replyForm = ReplyForm::SelectCase;
        return SkipBlock(call, true, true);
    }
    if (mLexed.IsWord(callStatement.begin, Word::If) && mCallToken < ThenOf(mLexed, callStatement)) {
        mOut.replyForm = ReplyForm::InCondition;
        FindComparedReplies(
            mLexed, callStatement.begin + 1, ThenOf(mLexed, callStatement),
            [&](std::uint32_t first, std::uint32_t) { return first == mCallToken; }, mOut.testedReplies,
            ReplyTokens(), &mSeen);
        return IsBlockIf(mLexed, callStatement) ? SkipBlock(call, false, false) : call + 1;
    }
    if (!mReplyVariable.empty()) {
        const std::size_t next = NextStatement(call + 1);
        if (next < statements.size()) {
            const Statement& s = statements[next];
            if (IsSelectCase(mLexed, s) && s.end == s.begin + 3
                && EqualNoCase(BaseName(mLexed.Spelling(s.begin + 2)), BaseName(mReplyVariable))) {
                mOut.hasReply = true;
                mOut.replyForm = ReplyForm::SelectCase;
                return SkipBlock(next, true, true);
            }
            if (TestsReplyVariable(s)) {
                // Regenerating writes a Select Case: the If is code of its own.
                mOut.replyForm = ReplyForm::IfChain;
                mOut.replyBlockHasCode = true;
                return IsBlockIf(mLexed, s) ? SkipBlock(next, false, true) : next + 1;
            }
        }
    }
    return call + 1;
}

bool PieceReader::TestsReplyVariable(const Statement& s)
{
    if (!mLexed.IsWord(s.begin, Word::If) && !mLexed.IsWord(s.begin, Word::ElseIf))
        return false;
    const std::string_view reply = BaseName(mReplyVariable);
    return FindComparedReplies(
        mLexed, s.begin + 1, ThenOf(mLexed, s),
        [&](std::uint32_t first, std::uint32_t last) {
            return first == last && mLexed.Tokens()[first].kind == Kind::Name
                   && EqualNoCase(BaseName(mLexed.Spelling(first)), reply);
        },
        mOut.testedReplies, ReplyTokens(), &mSeen);
}

void PieceReader::RefuseCodeAfter(std::size_t from) const
{
    const std::size_t k = NextStatement(from);
    if (k < mLexed.Statements().size()) {
        const Statement& s = mLexed.Statements()[k];
        if (const auto msgBox = FindMsgBox(mLexed, s, s.begin))
            Fail(mLexed.OffsetOf(*msgBox), kSecondMsgBox);
        Fail(mLexed.OffsetOf(s.begin), "the piece goes on after the message box");
    }
}

bool PieceReader::ReadArgumentValues()
{
    // The arguments, read with the variables as the call sees them.
    const Argument& prompt = mArguments[kPrompt];
    if (!prompt.present)
        Fail(mCallOffset, "the MsgBox has no prompt");
    ReadNeededAssignments();
    GenerationInputs& in = mOut.inputs;
    bool fromVariable = ReadText(kPrompt, in.prompt, in.promptExpression, true);
    if (mArguments[kButtons].present) {
        const Value v = Evaluate(mArguments[kButtons]);
        if (v.isText)
            Fail(mLexed.OffsetOf(mArguments[kButtons].begin), "the style is a text, not a number");
        mStyleTerms = v.terms;
        mStyleTermCount = v.termCount;
        ReadStyle(v, mLexed.OffsetOf(mArguments[kButtons].begin));
    }
    if (mArguments[kTitle].present)
        fromVariable = ReadText(kTitle, in.title, in.titleExpression, false) || fromVariable;
    if (mArguments[kHelpFile].present)
        fromVariable = ReadText(kHelpFile, in.helpFile, in.helpFileExpression, false) || fromVariable;
    if (mArguments[kContext].present)
        fromVariable = ReadContext() || fromVariable;
    return fromVariable;
}

bool PieceReader::ReadText(ArgumentIndex index, std::string& field, std::string& expression, bool prompt)
{
    const Argument& a = mArguments[index];
    try {
        const Value v = Evaluate(a);
        if (prompt)
            field = v.isText ? PromptText(v.text) : PromptText(AsText(v));
        else
            field = TrimSpaces(AsText(v));
        return v.fromVariable;
    } catch (const Failure& failure) {
        auto kept = Kept(a, failure);
        if (!kept)
            throw;
        expression = std::move(kept->first);
        return kept->second;
    }
}

std::optional<std::pair<std::string, bool>> PieceReader::Kept(const Argument& a, const Failure& failure)
{
    if (!failure.keepable)
        return std::nullopt;
    std::uint32_t begin = a.begin;
    std::uint32_t end = a.end;
    while (end - begin > 2 && mLexed.IsSymbol(begin, "(") && mLexed.MatchingParenthesis(begin, end) == end - 1) {
        ++begin;
        --end;
    }
    std::pair<std::string, bool> kept;
    const Binding* b = end == begin + 1 && mLexed.Tokens()[begin].kind == Kind::Name ? mScope.Find(mLexed.Spelling(begin))
                                                                                      : nullptr;
    if (b && b->heldFrom >= 0) {
        // A variable alone: the value of its assignment is kept.
        const Assignment& assignment = mAssignments[static_cast<std::size_t>(b->heldFrom)];
        if (ReadsPieceName(mLexed, mScope, assignment.valueBegin, assignment.valueEnd))
            return std::nullopt;
        kept = {ExpressionText(mLexed, assignment.valueBegin, assignment.valueEnd), true};
    } else {
        if (ReadsPieceName(mLexed, mScope, a.begin, a.end))
            return std::nullopt;
        kept = {ExpressionText(mLexed, a.begin, a.end), false};
    }
    if (!ExpressionProblem(kept.first).empty())
        return std::nullopt;
    return kept;
}

bool PieceReader::ReadContext()
{
    const Argument& a = mArguments[kContext];
    GenerationInputs& in = mOut.inputs;
    Value v;
    try {
        v = Evaluate(a);
    } catch (const Failure& failure) {
        auto kept = Kept(a, failure);
        if (!kept)
            throw;
        in.contextExpression = std::move(kept->first);
        if (in.helpFile.empty() && in.helpFileExpression.empty())
            Fail(mLexed.OffsetOf(a.begin), "a context ID needs a help file");
        return kept->second;
    }
    if (v.isText) {
        for (const char c : v.text) {
            if (!IsDigit(c))
                Fail(mLexed.OffsetOf(a.begin), "the context ID is not a number");
        }
        in.contextId = v.text;
    } else if (v.number < 0) {
        Fail(mLexed.OffsetOf(a.begin), "the context ID is negative");
    } else if (v.digits.empty()) {
        in.contextId = AsText(v);
    } else {
        in.contextId = std::string(v.digits);
    }
    if (!in.contextId.empty() && in.helpFile.empty() && in.helpFileExpression.empty())
        Fail(mLexed.OffsetOf(a.begin), "a context ID needs a help file");
    return v.fromVariable;
}

void PieceReader::ChooseOptions(bool fromVariable)
{
    GenerationInputs& in = mOut.inputs;
    mOut.usesVariables = fromVariable;
    for (const Binding& b : mScope.Bindings()) {
        if (b.declared && (b.readByCall || (!mReplyVariable.empty() && EqualNoCase(b.name, BaseName(mReplyVariable)))))
            mOut.declaresVariables = true;
    }
    mOut.hasLastStep = in.systemModal == 1 || !in.title.empty() || !in.helpFile.empty()
                       || !in.titleExpression.empty() || !in.helpFileExpression.empty();
    in.step = mOut.hasLastStep ? 3 : mOut.hasButtons ? 2 : 1;
    in.useSettings = 0;
    in.useVariables = mOut.usesVariables ? 1 : 0;
    // Declarations are written for the texts' variables and for the reply's;
    // where the regenerated code has neither, the option does not count.
    const bool declarable = mOut.usesVariables || in.buttonGroup != msgbox::kOKOnly;
    in.declareVariables = mOut.declaresVariables && declarable ? 1 : 0;
}

void PieceReader::NameVariables()
{
    // The names that the piece gave its variables, for the variables that
    // regenerated code writes: an argument that is a variable alone keeps
    // its name. The others get the generator's names. Each variable holds
    // one value, so no two of them share a name (a taken name gets a number).
    GenerationInputs& in = mOut.inputs;
    const bool reply = in.buttonGroup != msgbox::kOKOnly;
    const bool context = (!in.contextId.empty() || !in.contextExpression.empty())
                         && (!in.helpFile.empty() || !in.helpFileExpression.empty());
    struct Field {
        std::string* name;
        std::string_view kept;
    };
    auto lone = [&](ArgumentIndex index, bool written) -> std::string_view {
        const Argument& a = mArguments[index];
        if (!written || !a.present || in.useVariables != 1)
            return {};
        std::uint32_t begin = a.begin;
        std::uint32_t end = a.end;
        while (end - begin > 2 && mLexed.IsSymbol(begin, "(") && mLexed.MatchingParenthesis(begin, end) == end - 1) {
            ++begin;
            --end;
        }
        if (end != begin + 1 || mLexed.Tokens()[begin].kind != Kind::Name)
            return {};
        const Binding* b = mScope.Find(mLexed.Spelling(begin));
        return b && b->held >= 0 ? b->name : std::string_view{};
    };
    // A keyword that the reader acts on is no name to write again.
    auto plainName = [](std::string_view name) { return !name.empty() && WordOf(name) == Word::None ? name : std::string_view{}; };
    std::array<Field, 5> fields = {{
        {&in.promptVariable, plainName(lone(kPrompt, true))},
        {&in.titleVariable, plainName(lone(kTitle, !in.title.empty() || !in.titleExpression.empty()))},
        {&in.helpFileVariable, plainName(lone(kHelpFile, !in.helpFile.empty() || !in.helpFileExpression.empty()))},
        {&in.contextVariable, plainName(lone(kContext, context))},
        {&in.replyVariable, reply ? plainName(BaseName(mReplyVariable)) : std::string_view{}},
    }};
    std::array<bool, 5> named{};
    // A name that a kept expression reads is taken too: a variable of that
    // name would change what the expression reads.
    auto taken = [&](std::string_view name) {
        for (std::size_t n = 0; n < fields.size(); ++n) {
            if (named[n] && EqualNoCase(*fields[n].name, name))
                return true;
        }
        for (const std::string* expression :
             {&in.promptExpression, &in.titleExpression, &in.helpFileExpression, &in.contextExpression}) {
            if (ExpressionReadsName(*expression, name))
                return true;
        }
        return false;
    };
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (!fields[n].kept.empty() && !taken(fields[n].kept)) {
            *fields[n].name = fields[n].kept;
            named[n] = true;
        }
    }
    for (std::size_t n = 0; n < fields.size(); ++n) {
        if (named[n])
            continue;
        const std::string base = *fields[n].name; // the generator's name
        for (int number = 2; taken(*fields[n].name); ++number)
            *fields[n].name = base + std::to_string(number);
        named[n] = true;
    }
}

void PieceReader::ReadDeclaration(const Statement& s)
{
    const bool ok = ForEachDeclared(mLexed, s, [&](std::uint32_t name, bool isConst, std::uint32_t valueBegin,
                                                   std::uint32_t valueEnd) {
        mScope.Get(mLexed.Spelling(name)).declared = true;
        if (isConst)
            AddAssignment(name, valueBegin, valueEnd);
    });
    if (!ok)
        NotPartOfMessageBox(s);
}

void PieceReader::AddAssignment(std::uint32_t name, std::uint32_t valueBegin, std::uint32_t valueEnd)
{
    // The names in the value read the assignments that stand so far.
    Assignment a{0, valueBegin, valueEnd, static_cast<std::uint32_t>(mReads.size()), 0};
    for (std::uint32_t i = valueBegin; i < valueEnd; ++i) {
        if (mLexed.Tokens()[i].kind != Kind::Name)
            continue;
        if (const Binding* b = mScope.Find(mLexed.Spelling(i)); b && b->current >= 0)
            mReads.push_back(static_cast<std::uint32_t>(b->current));
    }
    a.readsEnd = static_cast<std::uint32_t>(mReads.size());
    Binding& target = mScope.Get(mLexed.Spelling(name));
    a.target = static_cast<std::uint32_t>(&target - mScope.Bindings().data());
    target.current = static_cast<std::int32_t>(mAssignments.size());
    mAssignments.push_back(a);
}

void PieceReader::ReadNeededAssignments()
{
    // The assignments that the call's arguments read, and those that they
    // read in turn, are read in the order of the code; the others are
    // never read, so what they hold does not count.
    // A value is given up once the last assignment that reads it has been
    // read; those that the call reads are kept.
    std::vector<std::uint32_t>& pending = mWork.pending;
    std::vector<std::uint32_t>& readers = mWork.readers;
    readers.assign(mAssignments.size(), 0);
    auto need = [&](std::uint32_t assignment) {
        if (!mAssignments[assignment].needed) {
            mAssignments[assignment].needed = true;
            pending.push_back(assignment);
        }
    };
    for (const Argument& argument : mArguments) {
        for (std::uint32_t i = argument.begin; argument.present && i < argument.end; ++i) {
            if (mLexed.Tokens()[i].kind != Kind::Name)
                continue;
            if (const Binding* b = mScope.Find(mLexed.Spelling(i)); b && b->current >= 0) {
                need(static_cast<std::uint32_t>(b->current));
                ++readers[static_cast<std::size_t>(b->current)];
            }
        }
    }
    while (!pending.empty()) {
        const Assignment& a = mAssignments[pending.back()];
        pending.pop_back();
        for (std::uint32_t r = a.readsBegin; r < a.readsEnd; ++r) {
            need(mReads[r]);
            ++readers[mReads[r]];
        }
    }
    for (std::uint32_t n = 0; n < mAssignments.size(); ++n) {
        const Assignment& a = mAssignments[n];
        if (!a.needed)
            continue;
        ReadAssignment(a);
        mScope.At(a.target).heldFrom = static_cast<std::int32_t>(n);
        for (std::uint32_t r = a.readsBegin; r < a.readsEnd; ++r) {
            Binding& read = mScope.At(mAssignments[mReads[r]].target);
            if (--readers[mReads[r]] == 0 && read.heldFrom == static_cast<std::int32_t>(mReads[r]))
                mScope.Release(read);
        }
    }
}

void PieceReader::ReadAssignment(const Assignment& a)
{
    // A value that cannot be read counts only if the call uses it.
    ExpressionReader reader(mLexed, mScope, false, mCopyBudget);
    reader.ReadThrough(mOuter);
    reader.NoteConstants(&mSeen);
    Binding* target = &mScope.At(a.target);
    // s = s & ...: the old text is taken over where s is read once, first.
    if (mLexed.Tokens()[a.valueBegin].kind == Kind::Name && !mLexed.IsSymbol(a.valueBegin + 1, "(")
        && EqualNoCase(BaseName(mLexed.Spelling(a.valueBegin)), target->name)) {
        bool once = true;
        for (std::uint32_t i = a.valueBegin + 1; i < a.valueEnd && once; ++i) {
            once = !(mLexed.Tokens()[i].kind == Kind::Name && EqualNoCase(BaseName(mLexed.Spelling(i)), target->name));
        }
        if (once)
            reader.MayTake(target, a.valueBegin);
    }
    Held result;
    try {
        result.value = reader.Read(a.valueBegin, a.valueEnd);
    } catch (Failure& failure) {
        result.failure = std::move(failure);
    }
    mScope.HeldOf(*target) = std::move(result);
}

void PieceReader::ReadCallStatement(std::size_t index)
{
    const Statement& s = mLexed.Statements()[index];
    const std::uint32_t msgBox = *FindMsgBox(mLexed, s, s.begin);
    mCallOffset = mLexed.OffsetOf(msgBox);
    mCallToken = msgBox;
    mCallStatement = index;
    {
        // A MsgBox in a branch of a single-line If (after Then, or after the
        // Else of the call's own branch) is the code's own.
        Statement own = s;
        if (mLexed.IsWord(s.begin, Word::If)) {
            const std::uint32_t then = ThenOf(mLexed, s);
            if (msgBox < then) {
                own.end = then;
            } else {
                for (std::uint32_t i = msgBox + 1; i < s.end; ++i) {
                    if (mLexed.IsWord(i, Word::Else)) {
                        own.end = i;
                        break;
                    }
                }
            }
        }
        if (const auto second = FindMsgBox(mLexed, own, msgBox + 1))
            Fail(mLexed.OffsetOf(*second), kSecondMsgBox);
    }

    const bool call = msgBox == s.begin + 1 && mLexed.IsWord(s.begin, Word::Call);
    // A statement of a single-line If: If ... Then MsgBox ... [Else ...].
    const bool inIf = msgBox > s.begin && (mLexed.IsWord(msgBox - 1, Word::Then) || mLexed.IsWord(msgBox - 1, Word::Else));
    if (msgBox == s.begin || call || inIf) {
        // A statement: MsgBox prompt, ... or MsgBox (prompt, ...), or a Call.
        std::uint32_t end = s.end;
        if (inIf) {
            mOut.callInExpression = true;
            int depth = 0;
            for (std::uint32_t i = msgBox + 1; i < s.end && end == s.end; ++i) {
                if (mLexed.IsSymbol(i, "("))
                    ++depth;
                else if (mLexed.IsSymbol(i, ")"))
                    --depth;
                else if (depth == 0 && (mLexed.IsWord(i, Word::Else) || mLexed.IsSymbol(i, ":")))
                    end = i;
            }
        }
        const std::uint32_t first = msgBox + 1;
        // MsgBox ("x") without Call: the parentheses are the prompt's own.
        auto listInParentheses = [&] {
            if (call)
                return true;
            int depth = 0;
            for (std::uint32_t i = first; i < end; ++i) {
                if (mLexed.IsSymbol(i, "("))
                    ++depth;
                else if (mLexed.IsSymbol(i, ")"))
                    --depth;
                else if (depth == 1 && mLexed.IsSymbol(i, ","))
                    return true;
            }
            return false;
        };
        if (first < end && mLexed.IsSymbol(first, "(") && mLexed.MatchingParenthesis(first, end) == end - 1
            && listInParentheses())
            ReadArguments(first + 1, end - 1);
        else if (call && first < end)
            Fail(mLexed.OffsetOf(first), "Call MsgBox needs its arguments in parentheses");
        else
            ReadArguments(first, end);
        return;
    }
    // A call inside an expression: MsgBox(...) with its parentheses.
    const std::uint32_t open = msgBox + 1;
    if (!mLexed.IsSymbol(open, "("))
        Fail(mLexed.OffsetOf(msgBox), "MsgBox inside an expression needs its arguments in parentheses");
    const std::uint32_t close = mLexed.MatchingParenthesis(open, s.end);
    if (close == s.end)
        Fail(mLexed.OffsetOf(open), kParenthesisNotClosed);
    ReadArguments(open + 1, close);
    const auto assignment = AssignmentOf(mLexed, s);
    if (assignment && assignment->second == msgBox && close == s.end - 1)
        mReplyVariable = mLexed.Spelling(assignment->first);
    else
        mOut.callInExpression = true;
}

void PieceReader::ReadArguments(std::uint32_t begin, std::uint32_t end)
{
    std::size_t position = 0;
    bool named = false;
    std::uint32_t start = begin;
    int depth = 0;
    for (std::uint32_t i = begin; i <= end; ++i) {
        if (i < end) {
            if (mLexed.IsSymbol(i, "("))
                ++depth;
            else if (mLexed.IsSymbol(i, ")") && --depth < 0)
                Fail(mLexed.OffsetOf(i), "unexpected ')'");
            if (depth > 0 || !mLexed.IsSymbol(i, ","))
                continue;
        }
        // One argument: tokens [start, i).
        Argument a{start, i, start < i};
        std::size_t slot = position;
        if (a.present && mLexed.Tokens()[start].kind == Kind::Name && mLexed.IsSymbol(start + 1, ":=")) {
            slot = kArgumentCount;
            for (std::size_t n = 0; n < kArgumentCount; ++n) {
                if (EqualNoCase(mLexed.Spelling(start), kArgumentNames[n]))
                    slot = n;
            }
            if (slot == kArgumentCount)
                Fail(mLexed.OffsetOf(start), "MsgBox has no argument named " + Shown(mLexed.Spelling(start)));
            if (mArguments[slot].present)
                Fail(mLexed.OffsetOf(start), "the argument " + std::string(kArgumentNames[slot]) + " is given twice");
            a.begin = start + 2;
            mNamedArguments = true;
            if (a.begin == a.end)
                Fail(mLexed.OffsetOf(start), "the argument " + std::string(kArgumentNames[slot]) + " has no value");
            named = true;
        } else if (named) {
            Fail(mLexed.OffsetOf(start < end ? start : i), "an argument without a name after a named one");
        } else if (position >= kArgumentCount) {
            Fail(mLexed.OffsetOf(start < end ? start : i), "MsgBox takes at most five arguments");
        }
        if (a.present)
            mArguments[slot] = a;
        ++position;
        start = i + 1;
    }
}

// Skips the Select Case or block If that starts at statement `open`; returns
// the index after its end (an If without its End If runs to the end). In the
// reply block, statements besides the Case lines are noted; a MsgBox inside
// is the code's own.
std::size_t PieceReader::SkipBlock(std::size_t open, bool select, bool reply)
{
    // A piece may hold an If without its body; the reply block must be whole.
    const auto& statements = mLexed.Statements();
    auto end = FindBlockEnd(mLexed, open, select);
    if (!end && select)
        Fail(mLexed.OffsetOf(statements[open].begin), "the Select Case has no End Select");
    if (!end && reply)
        Fail(mLexed.OffsetOf(statements[open].begin), "the If has no End If");
    if (!end)
        return statements.size();
    if (select)
        ReadCaseLines(open, *end);
    else if (reply)
        ReadIfChain(open, *end);
    return *end + 1;
}

void PieceReader::ReadCaseLines(std::size_t open, std::size_t end)
{
    const auto& statements = mLexed.Statements();
    const auto& lines = mLexed.Lines();
    const std::string_view code = mLexed.Code();
    auto indentOf = [&](const Line& line) {
        std::size_t i = line.begin;
        while (i < code.size() && IsBlank(code[i]))
            ++i;
        return code.substr(line.begin, i - line.begin);
    };
    std::optional<std::size_t> firstCase;
    std::optional<std::size_t> caseElse;
    int depth = 0;
    for (std::size_t k = open + 1; k < end; ++k) {
        const Statement& s = statements[k];
        if (s.begin == s.end)
            continue;
        if (IsSelectCase(mLexed, s))
            ++depth;
        else if (IsEnd(mLexed, s, Word::Select))
            --depth;
        if (depth != 0 || !mLexed.IsWord(s.begin, Word::Case)) {
            mOut.replyBlockHasCode = true;
            continue;
        }
        if (!firstCase)
            firstCase = k;
        if (mLexed.IsWord(s.begin + 1, Word::Else)) {
            if (!caseElse)
                caseElse = k;
            continue;
        }
        for (std::uint32_t i = s.begin + 1; i < s.end; ++i) {
            if (i + 1 != s.end && !mLexed.IsSymbol(i + 1, ","))
                continue;
            if (const msgbox::Int16 value = ReplyValueOf(mLexed, i, &mSeen); value != 0) {
                mOut.testedReplies.push_back(value);
                if (mLayout)
                    mReplyTokens.push_back(i);
            }
        }
    }
    // New Case lines go on a line of their own, before Case Else or End
    // Select, where that starts its line below the Select Case.
    const std::size_t before = caseElse ? *caseElse : end;
    const Line& at = lines[statements[before].line];
    if (!mLayout || statements[before].line == statements[open].line || at.statementBegin != before)
        return;
    mLayout->caseInsert = at.begin;
    mLayout->caseBreak = code.substr(at.begin - (at.begin >= 2 && code[at.begin - 2] == '\r' && code[at.begin - 1] == '\n' ? 2 : 1),
                                     at.begin >= 2 && code[at.begin - 2] == '\r' && code[at.begin - 1] == '\n' ? 2 : 1);
    if (firstCase && lines[statements[*firstCase].line].statementBegin == *firstCase)
        mLayout->caseIndent = indentOf(lines[statements[*firstCase].line]);
    else
        mLayout->caseIndent = indentOf(lines[statements[end].line]);
}

void PieceReader::ReadIfChain(std::size_t open, std::size_t end)
{
    const auto& statements = mLexed.Statements();
    int depth = 0;
    for (std::size_t k = open + 1; k < end; ++k) {
        const Statement& s = statements[k];
        if (s.begin == s.end)
            continue;
        if (IsBlockIf(mLexed, s))
            ++depth;
        else if (IsEnd(mLexed, s, Word::If))
            --depth;
        else if (depth == 0 && mLexed.IsWord(s.begin, Word::ElseIf))
            TestsReplyVariable(s);
    }
}

void PieceReader::FillLayout()
{
    PieceLayout& layout = *mLayout;
    layout.dialectShown = mSeen.Shown();
    const auto& tokens = mLexed.Tokens();
    auto endOf = [&](std::uint32_t last) { return static_cast<std::size_t>(tokens[last].offset) + tokens[last].length; };
    layout.namedArguments = mNamedArguments;
    for (const std::uint32_t i : mReplyTokens)
        layout.replyTests.push_back({{tokens[i].offset, endOf(i)}, ReplyValueOf(mLexed, i)});
    // A term's offset is the piece's where the piece writes it; one read
    // through a constant of the module has the module's, which the token
    // found there does not spell.
    for (std::size_t k = 0; k < mStyleTermCount; ++k) {
        const Term& term = mStyleTerms[k];
        const auto at = std::lower_bound(tokens.begin(), tokens.end(), term.offset,
                                         [](const Token& t, std::size_t offset) { return t.offset < offset; });
        if (at == tokens.end() || at->offset != term.offset)
            continue;
        const auto i = static_cast<std::uint32_t>(at - tokens.begin());
        bool spelled = term.constant ? EqualNoCase(BaseName(mLexed.Spelling(i)), term.constant->name)
                                     : at->kind == Kind::Number;
        if (spelled && !term.constant) {
            // A number of the piece that happens to stand there has a value
            // of its own.
            Scope scope;
            std::size_t budget = 64;
            try {
                spelled = ExpressionReader(mLexed, scope, false, budget).Read(i, i + 1).number == term.value;
            } catch (const Failure&) {
                spelled = false;
            }
        }
        if (spelled)
            layout.styleTerms.push_back({{at->offset, endOf(i)}, term.value, term.constant});
    }
    bool any = false;
    for (std::size_t n = 0; n < kArgumentCount; ++n) {
        const Argument& a = mArguments[n];
        if (!a.present)
            continue;
        layout.arguments[n] = {mLexed.OffsetOf(a.begin), endOf(a.end - 1)};
        const bool named = a.begin >= 2 && mLexed.IsSymbol(a.begin - 1, ":=");
        const std::size_t start = mLexed.OffsetOf(named ? a.begin - 2 : a.begin);
        layout.listBegin = any ? std::min(layout.listBegin, start) : start;
        layout.listEnd = std::max(layout.listEnd, layout.arguments[n].end);
        any = true;
    }
    // The names that stand as assignment targets or declared names, which
    // are no reads.
    const auto& statements = mLexed.Statements();
    std::vector<std::uint32_t> targets;
    for (const Statement& s : statements) {
        if (s.begin == s.end)
            continue;
        if (IsDeclarationWord(mLexed, s.begin))
            ForEachDeclared(mLexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) { targets.push_back(name); });
        else if (const auto assignment = AssignmentOf(mLexed, s))
            targets.push_back(assignment->first);
    }
    for (std::size_t n = 0; n < kArgumentCount; ++n) {
        const Argument& a = mArguments[n];
        if (!a.present)
            continue;
        std::uint32_t begin = a.begin;
        std::uint32_t end = a.end;
        while (end - begin > 2 && mLexed.IsSymbol(begin, "(") && mLexed.MatchingParenthesis(begin, end) == end - 1) {
            ++begin;
            --end;
        }
        if (end != begin + 1 || tokens[begin].kind != Kind::Name)
            continue;
        const Binding* b = mScope.Find(mLexed.Spelling(begin));
        if (!b || b->heldFrom < 0)
            continue;
        // Read once in the whole piece: by this argument.
        std::size_t reads = 0;
        for (std::uint32_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == Kind::Name && !(i > 0 && mLexed.IsSymbol(i - 1, ".")) && !mLexed.IsSymbol(i + 1, ":=")
                && EqualNoCase(BaseName(mLexed.Spelling(i)), b->name)
                && std::find(targets.begin(), targets.end(), i) == targets.end())
                ++reads;
        }
        if (reads != 1)
            continue;
        const Assignment& assignment = mAssignments[static_cast<std::size_t>(b->heldFrom)];
        if (assignment.valueBegin >= assignment.valueEnd)
            continue;
        layout.assignedValues[n] = {mLexed.OffsetOf(assignment.valueBegin), endOf(assignment.valueEnd - 1)};
        layout.assignedNames[n] = b->name;
    }
}

Value PieceReader::Evaluate(const Argument& a)
{
    ExpressionReader reader(mLexed, mScope, true, mCopyBudget);
    reader.ReadThrough(mOuter);
    reader.NoteConstants(&mSeen);
    return reader.Read(a.begin, a.end);
}

void PieceReader::ReadStyle(const Value& style, std::size_t offset)
{
    // Each term names its parts; no part may be named twice, and every value
    // must be one of the tables.
    struct Part {
        StylePart part;
        const char* what;
        bool present = false;
        int value = 0;
        std::size_t offset = 0;
    };
    std::array<Part, 4> parts = {{{StylePart::Icon, "icon"},
                                   {StylePart::ButtonGroup, "button group"},
                                   {StylePart::DefaultButton, "default button"},
                                   {StylePart::Modality, "modality"}}};
    // vbDefaultButton4 names the default button beyond the tables; the
    // wizard's choice, if named at all, is then the first (value 0).
    bool defaultButton4 = false;
    auto set = [&](StylePart part, int value, std::size_t at, bool named) {
        Part& p = parts[static_cast<std::size_t>(part)];
        if (!named && value == 0)
            return;
        if (p.present || (part == StylePart::DefaultButton && defaultButton4 && value != 0))
            Fail(at, std::string("the style names a second ") + p.what);
        if (!msgbox::IsTableValue(part, static_cast<msgbox::Int16>(value)))
            Fail(at, "the style holds " + std::to_string(value) + ", which is no " + p.what
                         + " of the tables");
        p.present = true;
        p.value = value;
        p.offset = at;
    };
    // The terms kept as written count apart from the tables' values: their
    // bits lie above the tables' but for vbDefaultButton4's.
    long long number = style.number;
    if (!style.extraStyle.empty()) {
        for (const msgbox::ExtraStyleConstant& c : msgbox::ExtraStyleConstants()) {
            if (c.value > msgbox::kSystemModal)
                number &= ~static_cast<long long>(c.value);
        }
    }
    if (number < 0 || number > 0xFFFF)
        Fail(offset, "the style " + std::to_string(style.number) + " is outside the tables");
    for (std::size_t k = 0; k < style.termCount; ++k) {
        const Term& term = style.terms[k];
        if (term.constant == &kDefaultButton4Constant) {
            if (defaultButton4 || parts[2].value != 0)
                Fail(term.offset, "the style names a second default button");
            defaultButton4 = true;
            continue;
        }
        if (term.constant) {
            set(term.constant->part, term.constant->value, term.offset, true);
            continue;
        }
        const msgbox::StyleSplit split = msgbox::SplitStyle(term.value);
        if (split.rest != 0 || term.value < 0)
            Fail(term.offset, "the style number " + std::to_string(term.value) + " is outside the tables");
        set(StylePart::Icon, split.icon, term.offset, false);
        set(StylePart::ButtonGroup, split.buttonGroup, term.offset, false);
        set(StylePart::DefaultButton, split.defaultButton, term.offset, false);
        set(StylePart::Modality, split.modality, term.offset, false);
    }
    GenerationInputs& in = mOut.inputs;
    in.icon = static_cast<msgbox::Int16>(parts[0].value);
    in.buttonGroup = static_cast<msgbox::Int16>(parts[1].value);
    in.defaultButton = static_cast<msgbox::Int16>(parts[2].value);
    in.systemModal = parts[3].value == msgbox::kSystemModal ? 1 : 0;
    mOut.hasButtons = parts[1].present || parts[2].present;
    if (in.buttonGroup == msgbox::kOKOnly && in.defaultButton != msgbox::kDefaultButton1)
        Fail(parts[2].offset, "a default button other than the first needs a group of more than one button");
    if (!style.extraStyle.empty()) {
        const std::string conflict
            = msgbox::ExtraStyleConflict(style.extraStyle, in.buttonGroup, in.defaultButton, in.systemModal == 1);
        if (!conflict.empty())
            Fail(offset, conflict);
        in.extraStyle = style.extraStyle;
    }
}

} // namespace

DecodedMessageBox ReadPiece(std::string_view code)
{
    PieceReader reader(code);
    return reader.Read();
}

DecodedMessageBox ReadPiece(std::string_view code, const OuterConstants* outer)
{
    return ReadPiece(code, nullptr, outer);
}

DecodedMessageBox ReadPiece(std::string_view code, PieceLayout* layout, const OuterConstants* outer)
{
    PieceReader reader(code, layout, outer);
    return reader.Read();
}

} // namespace codegen::decoding
