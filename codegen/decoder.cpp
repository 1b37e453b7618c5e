// The decoder's entry points: a piece of code read back into a message box,
// the piece of a module that holds a message box, and the names a piece
// shares with the rest of its module.
#include "decoder_internal.h"

#include "msgbox_decision.h"
#include "utf8.h"

#include <algorithm>

namespace codegen {

using namespace decoding;

namespace {

constexpr std::string_view kCodeTooLong = "the code is too long";

// Code whose offsets would not fit the lexer's 32 bits.
bool TooLong(std::string_view code)
{
    return code.size() > std::numeric_limits<std::uint32_t>::max() / 2;
}

DecodeError ErrorAt(std::string_view code, const Failure& failure)
{
    return DecodeError{PositionOf(code, failure.offset), failure.message, failure.noMsgBox};
}

// The logical line that holds physical line `line`, or lines.size().
std::size_t LineHolding(const std::vector<Line>& lines, int line)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (line >= lines[n].firstLine && line <= lines[n].lastLine)
            return n;
    }
    return lines.size();
}

// Adds the names that tokens [begin, end) read to `reads` (named arguments
// are no names read).
void AddReads(const Lexed& lexed, std::uint32_t begin, std::uint32_t end, NameIndex& reads)
{
    for (std::uint32_t i = begin; i < end; ++i) {
        if (lexed.Tokens()[i].kind == Kind::Name && !lexed.IsSymbol(i + 1, ":="))
            reads.Add(BaseName(lexed.Spelling(i)));
    }
}

// The first line of the piece whose call stands on line `at`: upwards, whole
// lines of assignments to the names read and declarations of them (or of the
// reply's variable `target`); blank lines between them. `reads` grows by the
// names that those lines read in turn.
std::size_t FirstLineOfPiece(const Lexed& lexed, std::size_t at, std::string_view target, NameIndex& reads)
{
    const auto& lines = lexed.Lines();
    const auto& statements = lexed.Statements();
    auto isRead = [&](std::string_view name) { return reads.Find(BaseName(name)) >= 0; };
    std::size_t first = at;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> newReads;
    for (std::size_t n = at; n-- > 0;) {
        const Line& line = lines[n];
        if (line.tokenBegin == line.tokenEnd) {
            if (line.comment)
                break;
            continue;
        }
        // A line of a label or line number alone stops it too.
        bool belongs = line.statementBegin != line.statementEnd;
        newReads.clear();
        for (std::size_t k = line.statementBegin; k < line.statementEnd && belongs; ++k) {
            const Statement& s = statements[k];
            if (s.begin == s.end)
                continue;
            if (FindMsgBox(lexed, s, s.begin)) {
                belongs = false;
            } else if (IsDeclarationWord(lexed, s.begin)) {
                const bool ok = ForEachDeclared(lexed, s, [&](std::uint32_t name, bool isConst,
                                                              std::uint32_t valueBegin, std::uint32_t valueEnd) {
                    const std::string_view declared = lexed.Spelling(name);
                    if (!isRead(declared) && !(!target.empty() && EqualNoCase(BaseName(declared), target)))
                        belongs = false;
                    if (isConst)
                        newReads.emplace_back(valueBegin, valueEnd);
                });
                belongs = belongs && ok;
            } else if (const auto assignment = AssignmentOf(lexed, s)) {
                if (!isRead(lexed.Spelling(assignment->first)))
                    belongs = false;
                newReads.emplace_back(assignment->second, s.end);
            } else {
                belongs = false;
            }
        }
        if (!belongs)
            break;
        for (const auto& [b, e] : newReads)
            AddReads(lexed, b, e, reads);
        first = n;
    }
    return first;
}

// Whether statement `s` is an If or ElseIf whose condition compares the
// variable `target` with a reply value.
bool TestsVariable(const Lexed& lexed, const Statement& s, std::string_view target)
{
    if (!lexed.IsWord(s.begin, Word::If))
        return false;
    std::vector<msgbox::Int16> tested;
    return FindComparedReplies(
        lexed, s.begin + 1, ThenOf(lexed, s),
        [&](std::uint32_t first, std::uint32_t last) {
            return first == last && lexed.Tokens()[first].kind == Kind::Name
                   && EqualNoCase(BaseName(lexed.Spelling(first)), target);
        },
        tested);
}

// The last line of the piece whose call is statement `callIndex` on line
// `at`: downwards, the Select Case or If chain over the reply (in the call's
// statement or the next one, over the reply's variable `target`), the body
// of the If whose condition holds the call, or the statement's own.
std::size_t LastLineOfPiece(const Lexed& lexed, std::size_t at, std::size_t callIndex, std::string_view target,
                            bool replyAssigned)
{
    const auto& lines = lexed.Lines();
    const auto& statements = lexed.Statements();
    const Statement& call = statements[callIndex];
    std::optional<std::size_t> select;
    std::optional<std::size_t> ifBlock;
    if (IsSelectCase(lexed, call)) {
        select = callIndex;
    } else if (IsBlockIf(lexed, call)) {
        ifBlock = callIndex;
    } else if (!target.empty() && replyAssigned) {
        std::size_t k = callIndex + 1;
        while (k < statements.size() && statements[k].begin == statements[k].end && !lines[statements[k].line].comment)
            ++k;
        if (k < statements.size()) {
            const Statement& s = statements[k];
            if (IsSelectCase(lexed, s) && s.end == s.begin + 3
                && EqualNoCase(BaseName(lexed.Spelling(s.begin + 2)), target))
                select = k;
            else if (TestsVariable(lexed, s, target))
                ifBlock = k;
        }
    }
    if (select) {
        if (const auto end = FindBlockEnd(lexed, *select, true))
            return statements[*end].line;
    }
    if (ifBlock) {
        if (!IsBlockIf(lexed, statements[*ifBlock]))
            return statements[*ifBlock].line;
        if (const auto end = FindBlockEnd(lexed, *ifBlock, false))
            return statements[*end].line;
    }
    return at;
}

} // namespace

std::string_view ReplyConstantName(Int16 reply, Dialect dialect)
{
    return msgbox::ReplyConstantName(reply, dialect);
}

std::vector<Int16> RepliesOf(Int16 buttonGroup)
{
    std::vector<Int16> replies;
    if (msgbox::GroupButtons(buttonGroup).empty())
        replies.push_back(1); // a value outside the tables shows OK alone
    for (const msgbox::Reply reply : msgbox::GroupButtons(buttonGroup))
        replies.push_back(static_cast<Int16>(reply));
    return replies;
}

DecodeResult DecodeCodeText(std::string_view code)
{
    if (TooLong(code))
        return DecodeError{{1, 1}, std::string(kCodeTooLong)};
    try {
        return ReadPiece(code);
    } catch (const Failure& failure) {
        return ErrorAt(code, failure);
    }
}

namespace {

// The logical lines [first, last] of the piece whose MsgBox stands on
// logical line `at`, and the index of the call's statement; a DecodeError at
// `cursor` where FindMessageBoxAt gives one.
struct PieceLines {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t call = 0;
};

std::variant<PieceLines, DecodeError> PieceLinesAt(const Lexed& lexed, std::size_t at, CodePosition cursor)
{
    const auto& lines = lexed.Lines();
    const auto& statements = lexed.Statements();
    const DecodeError none{cursor, "no MsgBox stands at the cursor", true};
    if (at == lines.size())
        return none;

    // The statement with the MsgBox, and the names it reads.
    std::optional<std::size_t> callIndex;
    for (std::size_t k = lines[at].statementBegin; k < lines[at].statementEnd; ++k) {
        if (FindMsgBox(lexed, statements[k], statements[k].begin)) {
            if (callIndex)
                return DecodeError{cursor, "more than one MsgBox stands on this line"};
            callIndex = k;
        }
    }
    if (!callIndex)
        return none;
    const Statement& call = statements[*callIndex];
    const auto callAssignment = AssignmentOf(lexed, call);
    std::string_view target;
    if (callAssignment)
        target = BaseName(lexed.Spelling(callAssignment->first));

    NameIndex reads;
    for (std::size_t k = lines[at].statementBegin; k < lines[at].statementEnd; ++k) {
        const Statement& s = statements[k];
        AddReads(lexed, callAssignment && &s == &call ? callAssignment->second : s.begin, s.end, reads);
    }
    const std::size_t first = FirstLineOfPiece(lexed, at, target, reads);
    const bool replyAssigned = !target.empty() && callAssignment->second == *FindMsgBox(lexed, call, call.begin);
    const std::size_t last = LastLineOfPiece(lexed, at, *callIndex, target, replyAssigned);
    // A statement after the call on its line would be replaced with it.
    for (std::size_t k = *callIndex + 1; k < lines[at].statementEnd; ++k) {
        if (statements[k].begin != statements[k].end)
            return DecodeError{cursor, "other statements follow the MsgBox on its line"};
    }
    return PieceLines{first, last, *callIndex};
}

} // namespace

std::variant<CodeRange, DecodeError> FindMessageBoxAt(std::string_view module, CodePosition cursor)
{
    if (TooLong(module))
        return DecodeError{cursor, std::string(kCodeTooLong)};
    const Lexed lexed(module);
    const auto& lines = lexed.Lines();
    const auto found = PieceLinesAt(lexed, LineHolding(lines, cursor.line), cursor);
    if (const auto* error = std::get_if<DecodeError>(&found))
        return *error;
    const PieceLines& piece = std::get<PieceLines>(found);
    return CodeRange{CodePosition{lines[piece.first].firstLine, 1}, PositionOf(module, lines[piece.last].end)};
}

std::size_t decoding::OffsetAt(std::string_view code, CodePosition where)
{
    std::size_t i = 0;
    for (int line = 1; line < where.line && i < code.size();) {
        if (const std::size_t br = LineBreakAt(code, i)) {
            ++line;
            i += br;
        } else {
            ++i;
        }
    }
    for (int column = 1; column < where.column && i < code.size() && !LineBreakAt(code, i); ++column) {
        const std::size_t length = Utf8SequenceAt(code, i);
        i += length == 0 ? 1 : length;
    }
    return i;
}

namespace {

// A procedure's header: [Public | Private | Friend | Static]... Sub,
// Function or Property.
bool IsProcedureStart(const Lexed& lexed, const Statement& s)
{
    std::uint32_t i = s.begin;
    while (i < s.end && (lexed.IsWord(i, Word::Public) || lexed.IsWord(i, Word::Private)
                         || lexed.IsWord(i, Word::Friend) || lexed.IsWord(i, Word::Static)))
        ++i;
    return i < s.end && (lexed.IsWord(i, Word::Sub) || lexed.IsWord(i, Word::Function) || lexed.IsWord(i, Word::Property));
}

bool IsProcedureEnd(const Lexed& lexed, const Statement& s)
{
    return IsEnd(lexed, s, Word::Sub) || IsEnd(lexed, s, Word::Function) || IsEnd(lexed, s, Word::Property);
}

// Adds the names that the statements of `lexed` starting within [begin, end)
// declare or assign to `names`, and those declared to `declared` as well.
void AddOwnedNames(const Lexed& lexed, std::size_t begin, std::size_t end, NameIndex& names, NameIndex& declared)
{
    for (const Statement& s : lexed.Statements()) {
        if (s.begin == s.end || lexed.Tokens()[s.begin].offset < begin || lexed.Tokens()[s.begin].offset >= end)
            continue;
        if (IsDeclarationWord(lexed, s.begin)) {
            ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) {
                names.Add(BaseName(lexed.Spelling(name)));
                declared.Add(BaseName(lexed.Spelling(name)));
            });
        } else if (const auto assignment = AssignmentOf(lexed, s)) {
            names.Add(BaseName(lexed.Spelling(assignment->first)));
        }
    }
}

// Option Explicit, the procedure that holds a place of a module, and the
// names declared in it and outside the procedures.
struct ModuleLayout {
    bool optionExplicit = false;
    bool inProcedure = false;
    std::size_t procedureBegin = 0;
    std::size_t procedureEnd = 0;
    NameIndex declaredInProcedure;
    NameIndex declaredInModule;
};

ModuleLayout LayoutAround(const Lexed& lexed, std::size_t begin)
{
    const auto& tokens = lexed.Tokens();
    const auto& statements = lexed.Statements();
    ModuleLayout layout;
    layout.procedureEnd = lexed.Code().size();
    // The header of the procedure the statements stand in, or npos.
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t open = kNone;
    for (const Statement& s : statements) {
        if (s.begin == s.end)
            continue;
        const std::size_t at = tokens[s.begin].offset;
        if (lexed.IsWord(s.begin, Word::Option) && lexed.IsWord(s.begin + 1, Word::Explicit)) {
            layout.optionExplicit = true;
        } else if (IsProcedureStart(lexed, s)) {
            open = at;
        } else if (IsProcedureEnd(lexed, s)) {
            const std::size_t last = tokens[s.end - 1].offset + tokens[s.end - 1].length;
            if (open != kNone && open <= begin && begin < last) {
                layout.inProcedure = true;
                layout.procedureBegin = open;
                layout.procedureEnd = last;
            }
            open = kNone;
        } else if (IsDeclarationWord(lexed, s.begin)) {
            if (open == kNone) {
                ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) {
                    layout.declaredInModule.Add(BaseName(lexed.Spelling(name)));
                });
            }
        }
    }
    if (layout.inProcedure) {
        for (const Statement& s : statements) {
            if (s.begin == s.end || tokens[s.begin].offset < layout.procedureBegin
                || tokens[s.begin].offset >= layout.procedureEnd || !IsDeclarationWord(lexed, s.begin))
                continue;
            ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) {
                layout.declaredInProcedure.Add(BaseName(lexed.Spelling(name)));
            });
        }
    }
    return layout;
}

} // namespace

namespace {

// Adds the constants that declaration `s` declares, those whose values can
// be read, to `outer`.
void ReadConstants(const Lexed& lexed, const Statement& s, Scope& scope, std::size_t& budget, OuterConstants& outer)
{
    ForEachDeclared(lexed, s, [&](std::uint32_t name, bool isConst, std::uint32_t valueBegin, std::uint32_t valueEnd) {
        if (!isConst)
            return;
        ExpressionReader reader(lexed, scope, false, budget);
        reader.ReadThrough(&outer);
        try {
            Value value = reader.Read(valueBegin, valueEnd);
            value.fromVariable = false;
            const std::uint32_t n = outer.names.Add(BaseName(lexed.Spelling(name)));
            if (n >= outer.values.size())
                outer.values.resize(n + 1);
            outer.values[n] = std::move(value);
        } catch (const Failure&) {
        }
    });
}

} // namespace

// The constants that a piece of `lexed` at [begin, end) reads through: those
// outside the procedures, then those of its procedure outside the piece,
// which hide them. A constant whose value cannot be read is left out.
void decoding::ReadModuleConstants(const Lexed& lexed, std::size_t begin, std::size_t end, OuterConstants& outer)
{
    const ModuleLayout layout = LayoutAround(lexed, begin);
    const auto& tokens = lexed.Tokens();
    Scope scope;
    std::size_t budget = std::size_t{16} << 20;
    for (const bool inProcedure : {false, true}) {
        if (inProcedure && !layout.inProcedure)
            break;
        bool open = false;
        for (const Statement& s : lexed.Statements()) {
            if (s.begin == s.end)
                continue;
            const std::size_t at = tokens[s.begin].offset;
            if (IsProcedureStart(lexed, s)) {
                open = true;
                continue;
            }
            if (IsProcedureEnd(lexed, s)) {
                open = false;
                continue;
            }
            const bool wanted = inProcedure ? at >= layout.procedureBegin && at < layout.procedureEnd : !open;
            if (!wanted || (at >= begin && at < end) || !IsDeclarationWord(lexed, s.begin))
                continue;
            ReadConstants(lexed, s, scope, budget, outer);
        }
    }
}


namespace {
std::optional<SharedName> FirstShared(const Lexed& lexed, std::size_t begin, std::size_t end, const NameIndex& names,
                                      const NameIndex& declaredHere, CodePosition pieceStart, bool declarationsAreNoUse);
} // namespace

DecodeResult DecodeCodeText(std::string_view module, CodeRange piece)
{
    if (TooLong(module))
        return DecodeError{{1, 1}, std::string(kCodeTooLong)};
    const std::size_t begin = OffsetAt(module, piece.start);
    const std::size_t end = std::max(begin, OffsetAt(module, piece.end));
    const std::string_view code = module.substr(begin, end - begin);
    try {
        OuterConstants outer;
        {
            const Lexed lexed(module);
            ReadModuleConstants(lexed, begin, end, outer);
        }
        return ReadPiece(code, &outer);
    } catch (const Failure& failure) {
        return ErrorAt(code, failure);
    }
}

std::optional<SharedName> FindSharedName(std::string_view module, CodeRange piece, std::string_view replacement)
{
    if (TooLong(module) || TooLong(replacement))
        return SharedName{{}, piece.start, true}; // too long to be sure of anything
    const Lexed lexed(module);
    const std::size_t begin = OffsetAt(module, piece.start);
    const std::size_t end = std::max(begin, OffsetAt(module, piece.end));

    // The names that the piece and its replacement declare or assign.
    NameIndex names;
    NameIndex declaredHere;
    AddOwnedNames(lexed, begin, end, names, declaredHere);
    {
        const Lexed replaced(replacement);
        AddOwnedNames(replaced, 0, replacement.size(), names, declaredHere);
    }
    return FirstShared(lexed, begin, end, names, declaredHere, piece.start, false);
}

std::optional<SharedName> decoding::FindSharedNameOf(std::string_view module, std::size_t begin, std::size_t end,
                                                     const std::vector<std::string_view>& which)
{
    if (TooLong(module))
        return SharedName{{}, PositionOf(module, begin), true};
    const Lexed lexed(module);
    NameIndex owned;
    NameIndex declaredHere;
    AddOwnedNames(lexed, begin, end, owned, declaredHere);
    NameIndex names;
    for (const std::string_view name : which)
        names.Add(BaseName(name));
    return FirstShared(lexed, begin, end, names, declaredHere, PositionOf(module, begin), true);
}

namespace {

std::optional<SharedName> FirstShared(const Lexed& lexed, std::size_t begin, std::size_t end, const NameIndex& names,
                                      const NameIndex& declaredHere, CodePosition pieceStart, bool declarationsAreNoUse)
{
    const std::string_view module = lexed.Code();
    const auto& tokens = lexed.Tokens();
    if (names.Size() == 0)
        return std::nullopt;
    // Where only the values count, a declaration reads and writes none.
    std::vector<std::uint8_t> declaration;
    if (declarationsAreNoUse) {
        declaration.resize(tokens.size());
        for (const Statement& s : lexed.Statements()) {
            if (s.begin != s.end && IsDeclarationWord(lexed, s.begin))
                ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) { declaration[name] = 1; });
        }
    }

    // Option Explicit, the procedure that holds the piece, and the names
    // declared in it and outside the procedures.
    const ModuleLayout layout = LayoutAround(lexed, begin);

    // A name is the procedure's own where the procedure (or the piece or its
    // replacement) declares it, or where, without Option Explicit, the
    // module does not: Visual Basic then makes it a variable of the
    // procedure. Otherwise it belongs to the module, or with Option Explicit
    // and no declaration in the module, to another module.
    std::vector<std::uint8_t> local(names.Size());
    std::vector<std::uint8_t> elsewhere(names.Size());
    for (std::size_t n = 0; n < names.Size(); ++n) {
        const std::string_view name = names.Name(n);
        const bool declared = declaredHere.Find(name) >= 0;
        if (layout.inProcedure) {
            local[n] = declared || layout.declaredInProcedure.Find(name) >= 0
                       || (!layout.optionExplicit && layout.declaredInModule.Find(name) < 0);
        }
        elsewhere[n] = !local[n] && layout.optionExplicit && !declared && layout.declaredInModule.Find(name) < 0;
    }

    // The first use outside the piece, within each name's reach.
    for (std::uint32_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Kind::Name || (t.offset >= begin && t.offset < end))
            continue;
        if ((i > 0 && lexed.IsSymbol(i - 1, ".")) || lexed.IsSymbol(i + 1, ":=") || (!declaration.empty() && declaration[i]))
            continue; // a member or a named argument
        const std::int32_t n = names.Find(BaseName(lexed.Spelling(i)));
        if (n < 0
            || (local[static_cast<std::size_t>(n)]
                && (t.offset < layout.procedureBegin || t.offset >= layout.procedureEnd)))
            continue;
        return SharedName{std::string(names.Name(static_cast<std::size_t>(n))), PositionOf(module, t.offset), false};
    }
    for (std::size_t n = 0; n < names.Size(); ++n) {
        if (elsewhere[n])
            return SharedName{std::string(names.Name(n)), pieceStart, true};
    }
    return std::nullopt;
}

} // namespace

namespace {

// The Const declarations of a module and its procedures, found once for all
// its message boxes.
struct ModuleConstants {
    struct Declaration {
        std::size_t statement;
        std::size_t offset;
        bool inProcedure;
    };
    std::vector<Declaration> declarations;
    struct Procedure {
        std::size_t begin; // its header
        std::size_t end;   // past its End line's last token
    };
    std::vector<Procedure> procedures;
};

ModuleConstants FindModuleConstants(const Lexed& lexed)
{
    ModuleConstants found;
    const auto& tokens = lexed.Tokens();
    const auto& statements = lexed.Statements();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t open = kNone;
    for (std::size_t k = 0; k < statements.size(); ++k) {
        const Statement& s = statements[k];
        if (s.begin == s.end)
            continue;
        const std::size_t at = tokens[s.begin].offset;
        if (IsProcedureStart(lexed, s)) {
            open = at;
        } else if (IsProcedureEnd(lexed, s)) {
            if (open != kNone)
                found.procedures.push_back({open, tokens[s.end - 1].offset + std::size_t{tokens[s.end - 1].length}});
            open = kNone;
        } else if (IsDeclarationWord(lexed, s.begin)
                   && (lexed.IsWord(s.begin, Word::Const) || lexed.IsWord(s.begin + 1, Word::Const))) {
            found.declarations.push_back({k, at, open != kNone});
        }
    }
    return found;
}

// What ReadModuleConstants gives for the piece at [begin, end), read from
// the declarations found before.
void ReadModuleConstantsFor(const Lexed& lexed, const ModuleConstants& constants, std::size_t begin, std::size_t end,
                            OuterConstants& outer)
{
    if (constants.declarations.empty())
        return;
    const auto& procedures = constants.procedures;
    auto holding = std::upper_bound(procedures.begin(), procedures.end(), begin,
                                    [](std::size_t offset, const ModuleConstants::Procedure& p) { return offset < p.begin; });
    const ModuleConstants::Procedure* procedure = nullptr;
    if (holding != procedures.begin() && begin < std::prev(holding)->end)
        procedure = &*std::prev(holding);
    Scope scope;
    std::size_t budget = std::size_t{16} << 20;
    for (const auto& d : constants.declarations) {
        if (!d.inProcedure && (d.offset < begin || d.offset >= end))
            ReadConstants(lexed, lexed.Statements()[d.statement], scope, budget, outer);
    }
    if (!procedure)
        return;
    for (const auto& d : constants.declarations) {
        if (d.offset >= procedure->begin && d.offset < procedure->end && (d.offset < begin || d.offset >= end))
            ReadConstants(lexed, lexed.Statements()[d.statement], scope, budget, outer);
    }
}

// The extent of the token of `lexed` that starts at `offset`, or an empty
// span there.
ModuleMessageBox::Span TokenSpanAt(const Lexed& lexed, std::size_t offset)
{
    const auto& tokens = lexed.Tokens();
    const auto at = std::lower_bound(tokens.begin(), tokens.end(), offset,
                                     [](const Token& t, std::size_t o) { return t.offset < o; });
    if (at == tokens.end() || at->offset != offset)
        return {offset, offset};
    return {offset, offset + at->length};
}

// A style that names one of its parts twice, holds a value that is none of
// a part's, or a default button beyond its group's buttons.
bool IsStyleFault(std::string_view message)
{
    return message.starts_with("the style names a second ") || message.starts_with("the style holds ")
           || message.starts_with("a default button other than the first needs");
}

} // namespace

std::vector<ModuleMessageBox> FindMessageBoxes(std::string_view module)
{
    std::vector<ModuleMessageBox> boxes;
    if (TooLong(module))
        return boxes;
    const Lexed lexed(module);
    const auto& lines = lexed.Lines();
    const auto& statements = lexed.Statements();
    const ModuleConstants constants = FindModuleConstants(lexed);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        bool hasCall = false;
        for (std::size_t k = lines[at].statementBegin; k < lines[at].statementEnd && !hasCall; ++k)
            hasCall = FindMsgBox(lexed, statements[k], statements[k].begin).has_value();
        if (!hasCall)
            continue;
        const auto found = PieceLinesAt(lexed, at, CodePosition{lines[at].firstLine, 1});
        const auto* piece = std::get_if<PieceLines>(&found);
        if (!piece)
            continue;
        ModuleMessageBox box;
        box.piece = {lines[piece->first].begin, lines[piece->last].end};
        const Statement& call = statements[piece->call];
        const std::uint32_t name = *FindMsgBox(lexed, call, call.begin);
        box.call = {lexed.OffsetOf(name), lexed.OffsetOf(name) + lexed.Tokens()[name].length};
        box.callLine = {lines[at].begin, lines[at].end};
        while (box.callLine.end > box.callLine.begin && LineBreakAt(module, box.callLine.end - 1))
            --box.callLine.end;
        const std::size_t begin = box.piece.begin;
        const std::string_view code = module.substr(begin, box.piece.end - begin);
        try {
            OuterConstants outer;
            ReadModuleConstantsFor(lexed, constants, begin, box.piece.end, outer);
            PieceLayout layout;
            box.box = ReadPiece(code, &layout, &outer);
            for (const auto& test : layout.replyTests)
                box.replyTests.push_back({{begin + test.span.begin, begin + test.span.end}, test.reply});
            for (const auto& term : layout.styleTerms) {
                box.styleTerms.push_back({{begin + term.span.begin, begin + term.span.end}, term.value,
                                          term.constant ? term.constant->name : std::string_view{}});
            }
        } catch (const Failure& failure) {
            // The piece starts a line: its position counts on from there.
            CodePosition where = PositionOf(code, failure.offset);
            where.line += lines[piece->first].firstLine - 1;
            box.box = DecodeError{where, failure.message, failure.noMsgBox};
            box.error = TokenSpanAt(lexed, begin + failure.offset);
            box.styleFault = IsStyleFault(failure.message);
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

} // namespace codegen
