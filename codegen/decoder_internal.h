// The decoder's stages, shared by its source files and by nothing outside
// codegen/: the lexer (tokens, lines, statements), the values of expressions,
// the piece reader and the public entry points of decoder.h.
#pragma once

#include "decoder.h"
#include "style_extras.h"
#include "text_rules.h"
#include "utf8.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codegen::decoding {

using msgbox::AsciiLower;
using msgbox::EqualNoCase;

// ---------------------------------------------------------------------------
// Characters

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A name without its type character (sPrompt$ is sPrompt).
inline std::string_view BaseName(std::string_view name)
{
    if (!name.empty() && (name.back() == '$' || name.back() == '%'))
        name.remove_suffix(1);
    return name;
}

// The length of the line break at `i`: 2 for CR LF, 1 for a lone CR or LF.
inline std::size_t LineBreakAt(std::string_view code, std::size_t i)
{
    if (i >= code.size())
        return 0;
    if (code[i] == '\n')
        return 1;
    if (code[i] == '\r')
        return i + 1 < code.size() && code[i + 1] == '\n' ? 2 : 1;
    return 0;
}

// The line and column of a byte offset: CR LF, CR and LF each end a line, and
// a column counts code points (a stray byte counts as one).
CodePosition PositionOf(std::string_view code, std::size_t offset);

// ---------------------------------------------------------------------------
// Tokens and lines

enum class Kind : std::uint8_t {
    Name,     // a name or keyword, with its type character if any
    Text,     // a string literal, quotes included
    Number,   // a decimal, &H or &O number, with its type character if any
    Symbol,   // an operator or punctuation
    OpenText, // a string literal without its closing quote
    Unknown,  // a character that no token starts with
};

// The keywords and names that the reader acts on, told apart once by the lexer.
enum class Word : std::uint8_t {
    None, MsgBox, If, Then, Select, Case, End, Dim, Static, Private, Public, Global, Const, Let, Call,
    Or, WithEvents, Chr, ChrW, Else, Sub, Function, Property, Friend, Option, Explicit,
    ElseIf,
};
Word WordOf(std::string_view name);

struct Token {
    Kind kind;
    Word word;
    std::uint32_t offset;
    std::uint32_t length;
};

// A logical line: one or more physical lines joined by " _". Only lines with
// tokens or a comment are kept; blank lines are the gaps between them.
struct Line {
    std::uint32_t tokenBegin = 0;
    std::uint32_t tokenEnd = 0;
    std::uint32_t begin = 0; // offset of its first physical line
    std::uint32_t end = 0;   // offset past the line break of its last physical line
    std::uint32_t statementBegin = 0; // its statements
    std::uint32_t statementEnd = 0;
    int firstLine = 1;
    int lastLine = 1;
    bool comment = false;
};

// A statement: tokens [begin, end) of one logical line.
struct Statement {
    std::uint32_t begin;
    std::uint32_t end;
    std::uint32_t line;
};

class Lexed {
public:
    // Splits `code` into tokens, logical lines and statements.
    explicit Lexed(std::string_view code);

    ~Lexed()
    {
        // The storage is kept for the thread's next piece, unless it grew
        // large for an unusually large one.
        constexpr std::size_t kKept = 1 << 16;
        if (mTokens.capacity() <= kKept) {
            sSpare.tokens = std::move(mTokens);
            sSpare.lines = std::move(mLines);
            sSpare.statements = std::move(mStatements);
        }
    }
    Lexed(const Lexed&) = delete;
    Lexed& operator=(const Lexed&) = delete;

    std::string_view Code() const { return mCode; }
    // Offset of the first byte that is not valid UTF-8, or npos.
    std::size_t FirstInvalidByte() const { return mInvalidByte; }
    const std::vector<Token>& Tokens() const { return mTokens; }
    const std::vector<Line>& Lines() const { return mLines; }
    const std::vector<Statement>& Statements() const { return mStatements; }

    std::string_view Spelling(std::uint32_t i) const
    {
        return std::string_view(mCode.data() + mTokens[i].offset, mTokens[i].length);
    }
    // `symbol` is one or two characters.
    bool IsSymbol(std::uint32_t i, std::string_view symbol) const
    {
        if (i >= mTokens.size())
            return false;
        const Token& t = mTokens[i];
        const char* p = mCode.data() + t.offset;
        return t.kind == Kind::Symbol && t.length == symbol.size() && p[0] == symbol[0]
               && (t.length == 1 || p[1] == symbol[1]);
    }
    bool IsWord(std::uint32_t i, Word word) const
    {
        return i < mTokens.size() && mTokens[i].word == word;
    }
    // The MsgBox function itself, not a member of that name (obj.MsgBox).
    bool IsMsgBox(std::uint32_t i) const
    {
        return mTokens[i].word == Word::MsgBox && !(i > 0 && IsSymbol(i - 1, "."));
    }
    // The index of the parenthesis that closes the one at `open`, or `end`.
    std::uint32_t MatchingParenthesis(std::uint32_t open, std::uint32_t end) const
    {
        int depth = 0;
        for (std::uint32_t i = open; i < end; ++i) {
            if (IsSymbol(i, "("))
                ++depth;
            else if (IsSymbol(i, ")") && --depth == 0)
                return i;
        }
        return end;
    }
    // Offset of token `i`, or the end of the code past the last token.
    std::size_t OffsetOf(std::uint32_t i) const
    {
        return i < mTokens.size() ? mTokens[i].offset : mCode.size();
    }
    // Offset just past the token before `i` (or of `i` itself if none).
    std::size_t OffsetAfter(std::uint32_t i) const
    {
        if (i == 0)
            return 0;
        return mTokens[i - 1].offset + mTokens[i - 1].length;
    }

private:
    friend class Lexer; // fills the tokens and lines as it goes over the code
    void SplitStatements();
    void Add(Kind kind, std::size_t begin, std::size_t end)
    {
        const Word word = kind == Kind::Name ? WordOf(std::string_view(mCode.data() + begin, end - begin)) : Word::None;
        mTokens.push_back({kind, word, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)});
    }

    std::string_view mCode;
    std::vector<Token> mTokens;
    std::vector<Line> mLines;
    std::vector<Statement> mStatements;
    std::size_t mInvalidByte = std::string_view::npos;

    template <typename T>
    static std::vector<T> TakeSpare(std::vector<T>& spare)
    {
        std::vector<T> taken = std::move(spare);
        spare = {};
        taken.clear();
        return taken;
    }
    struct Spare {
        std::vector<Token> tokens;
        std::vector<Line> lines;
        std::vector<Statement> statements;
    };
    static thread_local Spare sSpare;
};

// ---------------------------------------------------------------------------
// Statements

bool IsDeclarationWord(const Lexed& lexed, std::uint32_t i);

// The names a declaration statement declares: Dim, Static, Private, Public,
// Global, each optionally with Const, and Const alone. For a Const,
// `valueBegin` and `valueEnd` give each value's tokens. False if the statement
// is no declaration (Private Sub, say).
template <typename Callback>
bool ForEachDeclared(const Lexed& lexed, const Statement& s, Callback&& callback)
{
    std::uint32_t i = s.begin;
    if (!IsDeclarationWord(lexed, i))
        return false;
    const bool isConst = lexed.IsWord(i, Word::Const) || lexed.IsWord(i + 1, Word::Const);
    i += lexed.IsWord(i + 1, Word::Const) && !lexed.IsWord(i, Word::Const) ? 2 : 1;
    while (i < s.end) {
        if (lexed.IsWord(i, Word::WithEvents))
            ++i;
        if (i >= s.end || lexed.Tokens()[i].kind != Kind::Name)
            return false;
        const std::uint32_t name = i++;
        if (lexed.IsSymbol(i, "(")) {
            const std::uint32_t close = lexed.MatchingParenthesis(i, s.end);
            if (close == s.end)
                return false;
            i = close + 1;
        }
        // The type and, for a Const, its value: up to the next comma outside
        // parentheses.
        std::uint32_t valueBegin = s.end;
        int depth = 0;
        while (i < s.end && !(depth == 0 && lexed.IsSymbol(i, ","))) {
            if (lexed.IsSymbol(i, "("))
                ++depth;
            else if (lexed.IsSymbol(i, ")"))
                --depth;
            else if (isConst && depth == 0 && lexed.IsSymbol(i, "=") && valueBegin == s.end)
                valueBegin = i + 1;
            ++i;
        }
        if (isConst && valueBegin == s.end)
            return false;
        callback(name, isConst, valueBegin, isConst ? i : valueBegin);
        if (i < s.end)
            ++i; // the comma
    }
    return true;
}


// The target of an assignment `[Let] name = ...`: the index of the name and
// of the first token of the value, or nothing.
std::optional<std::pair<std::uint32_t, std::uint32_t>> AssignmentOf(const Lexed& lexed, const Statement& s);

// The first MsgBox call (not a member of that name) of `s` from token `from`.
std::optional<std::uint32_t> FindMsgBox(const Lexed& lexed, const Statement& s, std::uint32_t from);

bool IsSelectCase(const Lexed& lexed, const Statement& s);

// End `what`: End If, End Select, End Sub...
bool IsEnd(const Lexed& lexed, const Statement& s, Word what);

// A block If: If ... Then with nothing after Then.
bool IsBlockIf(const Lexed& lexed, const Statement& s);

// The index of the statement that closes the Select Case or block If that
// statement `open` starts, or nothing.
std::optional<std::size_t> FindBlockEnd(const Lexed& lexed, std::size_t open, bool select);

// The constants that a piece names, which tell the form of Basic it is
// written in.
struct ConstantsSeen {
    bool visualBasic = false; // a vb... constant
    bool libreOffice = false; // one of LibreOffice Basic's MB_... or ID... constants
    bool chrLineBreak = false; // Chr(13) or Chr(10)

    void Note(msgbox::Dialect dialect)
    {
        (dialect == msgbox::Dialect::LibreOffice ? libreOffice : visualBasic) = true;
    }
    void Add(const ConstantsSeen& other)
    {
        visualBasic |= other.visualBasic;
        libreOffice |= other.libreOffice;
        chrLineBreak |= other.chrLineBreak;
    }
    // Whether anything in the code tells the form at all.
    bool Shown() const { return visualBasic || libreOffice || chrLineBreak; }
    // LibreOffice wherever the code names one of its MB_ or ID constants,
    // vb... constants beside them or not: such code runs in LibreOffice
    // alone, and its form runs in LibreOffice with VBA support as well as
    // without. Without any constant, line breaks written as Chr terms are
    // LibreOffice's form; anything else is Visual Basic's.
    msgbox::Dialect Dialect() const
    {
        return libreOffice || (!visualBasic && chrLineBreak) ? msgbox::Dialect::LibreOffice
                                                             : msgbox::Dialect::VisualBasic;
    }
};

// The reply value that token `i` names: vbOK to vbNo, IDOK to IDNO, or the
// number 1 to 7; 0 for anything else. A constant's form is noted in `seen`.
msgbox::Int16 ReplyValueOf(const Lexed& lexed, std::uint32_t i, ConstantsSeen* seen = nullptr);

// The comparisons (= or <>) over tokens [begin, end) of the reply with a
// reply value: `isReply(first, last)` tells whether tokens [first, last] are
// the reply (its variable, or the MsgBox call). Adds the values to `tested`;
// false where there is none.
// With `where`, the token of each value found is added to it as well.
template <typename IsReply>
bool FindComparedReplies(const Lexed& lexed, std::uint32_t begin, std::uint32_t end, IsReply&& isReply,
                         std::vector<msgbox::Int16>& tested, std::vector<std::uint32_t>* where = nullptr,
                         ConstantsSeen* seen = nullptr)
{
    bool found = false;
    for (std::uint32_t i = begin + 1; i + 1 < end; ++i) {
        if (!lexed.IsSymbol(i, "=") && !lexed.IsSymbol(i, "<>"))
            continue;
        // The operand on each side: one token, or a call's closing parenthesis.
        std::uint32_t left = i - 1;
        if (lexed.IsSymbol(left, ")")) {
            int depth = 0;
            for (std::uint32_t k = left + 1; k-- > begin;) {
                if (lexed.IsSymbol(k, ")"))
                    ++depth;
                else if (lexed.IsSymbol(k, "(") && --depth == 0) {
                    left = k > begin ? k - 1 : k;
                    break;
                }
            }
        }
        const std::uint32_t right = i + 1;
        // The form of Basic of a value counts only where it is a reply's.
        ConstantsSeen seenHere;
        if (const msgbox::Int16 value = ReplyValueOf(lexed, right, &seenHere); value != 0 && isReply(left, i - 1)) {
            if (seen)
                seen->Add(seenHere);
            tested.push_back(value);
            if (where)
                where->push_back(right);
            found = true;
        } else if (const msgbox::Int16 value2 = ReplyValueOf(lexed, i - 1, &(seenHere = {}));
                   value2 != 0 && isReply(right, end - 1)) {
            if (seen)
                seen->Add(seenHere);
            tested.push_back(value2);
            if (where)
                where->push_back(i - 1);
            found = true;
        }
    }
    return found;
}

// The Then of an If or ElseIf statement at the level of its condition, or `s.end`.
std::uint32_t ThenOf(const Lexed& lexed, const Statement& s);

// Fails where token `i` is a text without its closing quote or a character
// that no token starts with.
void RefuseBadToken(const Lexed& lexed, std::uint32_t i);

// ---------------------------------------------------------------------------
// Values of expressions

struct Failure {
    std::size_t offset;
    std::string message;
    bool noMsgBox = false;
    // A value that no field holds as text (a function, an object's property,
    // a name the piece does not assign): a text argument keeps its
    // expression as written.
    bool keepable = false;
};

[[noreturn]] void Fail(std::size_t offset, std::string_view message);
[[noreturn]] void FailKeepable(std::size_t offset, std::string_view message);

// The messages that more than one place gives.
inline constexpr std::string_view kExpressionMissing = "an expression is missing";
inline constexpr std::string_view kParenthesisNotClosed = "the parenthesis is not closed";
inline constexpr std::string_view kSecondMsgBox = "a second MsgBox in the piece";

// Code quoted in a message: on one line, cut to a readable length.
std::string Shown(std::string_view code);

// vbDefaultButton4, a default button beyond the tables, as a term names it.
inline constexpr msgbox::StyleConstant kDefaultButton4Constant{"vbDefaultButton4", msgbox::StylePart::DefaultButton,
                                                               static_cast<msgbox::Int16>(msgbox::kDefaultButton4)};

// One term of a sum of numbers: a constant or a number literal.
struct Term {
    long long value = 0;
    const msgbox::StyleConstant* constant = nullptr;
    std::size_t offset = 0;
};

// A text, or a number with the terms it was summed from; a style splits
// along its terms. A term that names no part (the number 0) is not kept, so
// five terms that name parts always name one of them twice.
struct Value {
    static constexpr std::size_t kTerms = 5;
    static constexpr std::size_t kNotHuge = std::numeric_limits<std::size_t>::max();
    // Longer texts are refused: a piece that doubles a variable again and
    // again would otherwise fill the memory.
    static constexpr std::size_t kMaxText = 1 << 20;

    bool isText = false;
    bool fromVariable = false; // read through a variable
    std::string text;
    long long number = 0;
    std::string_view digits; // a lone decimal literal, as written
    std::size_t hugeAt = kNotHuge; // where a number too large to compute with stands
    std::array<Term, kTerms> terms{};
    std::size_t termCount = 0;
    // The style terms beyond the wizard's choices (vbMsgBoxSetForeground),
    // as written and joined by " + "; their values are in `number`.
    std::string extraStyle;

    void AddTerm(const Term& term)
    {
        if (termCount < kTerms)
            terms[termCount++] = term;
    }
};

// A number as a text, the way Visual Basic converts it.
std::string AsText(const Value& value);

// A value as a variable holds it: the value, or why it could not be read.
struct Held {
    Value value;
    std::optional<Failure> failure;
};

struct Binding {
    std::string_view name; // base name, as first written
    bool declared = false;
    bool readByCall = false;
    std::int32_t current = -1; // its last assignment so far, while the piece is gone through
    std::int32_t held = -1;    // its value as the statement being read sees it, once it has one
    std::int32_t heldFrom = -1; // the assignment that gave it that value
};

inline std::uint64_t NameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Names, told apart without regard to letter case, numbered from 0 in the
// order they were added; found through a hash table, so that a piece with
// many names is read in linear time.
class NameIndex {
public:
    std::int32_t Find(std::string_view name) const
    {
        if (mSlots.empty())
            return -1;
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = mSlots[i];
            if (slot == 0)
                return -1;
            if (EqualNoCase(mNames[slot - 1], name))
                return static_cast<std::int32_t>(slot - 1);
        }
    }
    // The number of `name`, which is added if it is new.
    std::uint32_t Add(std::string_view name)
    {
        if (const std::int32_t found = Find(name); found >= 0)
            return static_cast<std::uint32_t>(found);
        if ((mNames.size() + 1) * 2 > mSlots.size())
            Grow();
        mNames.push_back(name);
        Place(static_cast<std::uint32_t>(mNames.size()));
        return static_cast<std::uint32_t>(mNames.size() - 1);
    }
    std::size_t Size() const { return mNames.size(); }
    std::string_view Name(std::size_t n) const { return mNames[n]; }

private:
    void Place(std::uint32_t slot)
    {
        const std::size_t mask = mSlots.size() - 1;
        std::size_t i = NameHash(mNames[slot - 1]) & mask;
        while (mSlots[i] != 0)
            i = (i + 1) & mask;
        mSlots[i] = slot;
    }
    void Grow()
    {
        mSlots.assign(std::max<std::size_t>(16, mSlots.size() * 2), 0);
        for (std::uint32_t slot = 1; slot <= mNames.size(); ++slot)
            Place(slot);
    }

    std::vector<std::uint32_t> mSlots; // 0: free, else the name's number + 1
    std::vector<std::string_view> mNames;
};

class Scope {
public:
    // The storage of the thread's last scope is reused, as the lexer's is.
    Scope() : mBindings(std::move(sSpare.bindings)), mHeld(std::move(sSpare.held))
    {
        sSpare = {};
        mBindings.clear();
        mBindings.reserve(8);
        mHeld.clear();
    }
    ~Scope()
    {
        if (mBindings.capacity() <= 64 && mHeld.capacity() <= 64) {
            sSpare.bindings = std::move(mBindings);
            sSpare.held = std::move(mHeld);
        }
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    Binding* Find(std::string_view name)
    {
        name = BaseName(name);
        if (mBindings.size() <= kLinear) {
            for (Binding& b : mBindings) {
                if (EqualNoCase(b.name, name))
                    return &b;
            }
            return nullptr;
        }
        const std::int32_t n = mIndex.Find(name);
        return n < 0 ? nullptr : &mBindings[static_cast<std::size_t>(n)];
    }
    Binding& Get(std::string_view name)
    {
        if (Binding* b = Find(name))
            return *b;
        mBindings.push_back(Binding{});
        mBindings.back().name = BaseName(name);
        if (mBindings.size() > kLinear) {
            // A large scope gets its hash table, which then keeps up.
            if (mIndex.Size() == 0) {
                for (const Binding& b : mBindings)
                    mIndex.Add(b.name);
            } else {
                mIndex.Add(mBindings.back().name);
            }
        }
        return mBindings.back();
    }
    // The value that `b` holds, made when it gets one.
    Held& HeldOf(Binding& b)
    {
        if (b.held < 0) {
            if (!mFree.empty()) {
                b.held = mFree.back();
                mFree.pop_back();
            } else {
                b.held = static_cast<std::int32_t>(mHeld.size());
                mHeld.emplace_back();
            }
        }
        return mHeld[static_cast<std::size_t>(b.held)];
    }
    // Gives up the value of `b`, which nothing reads any more.
    void Release(Binding& b)
    {
        if (b.held < 0)
            return;
        mHeld[static_cast<std::size_t>(b.held)] = Held{};
        mFree.push_back(b.held);
        b.held = -1;
    }
    const std::vector<Binding>& Bindings() const { return mBindings; }
    Binding& At(std::size_t n) { return mBindings[n]; }

private:
    static constexpr std::size_t kLinear = 8;
    std::vector<Binding> mBindings;
    std::vector<Held> mHeld;
    std::vector<std::int32_t> mFree; // slots of mHeld given up
    NameIndex mIndex;
    struct Spare {
        std::vector<Binding> bindings;
        std::vector<Held> held;
    };
    static thread_local Spare sSpare;
};

// The constants of a module that a piece of it reads through: those outside
// the procedures and those of the piece's procedure, with their values.
struct OuterConstants {
    NameIndex names;
    std::vector<Value> values; // by the number of the name
};

// The expression of tokens [begin, end) as written, on one line: a line
// break between two tokens (a continuation) becomes a space.
std::string ExpressionText(const Lexed& lexed, std::uint32_t begin, std::uint32_t end);

// Whether a kept expression names `name` (letter case and a type character
// ignored), outside its texts and not as a member (obj.name).
bool ExpressionReadsName(std::string_view expression, std::string_view name);

// Whether tokens [begin, end) read a name that the piece declares or assigns
// (members and named arguments are no names read).
bool ReadsPieceName(const Lexed& lexed, Scope& scope, std::uint32_t begin, std::uint32_t end);

// Reads one expression over tokens [begin, end): texts joined by & or +, and
// numbers and style constants joined by + or Or.
class ExpressionReader {
public:
    ExpressionReader(const Lexed& lexed, Scope& scope, bool markReads, std::size_t& copyBudget)
        : mLexed(lexed), mScope(scope), mMarkReads(markReads), mCopyBudget(copyBudget)
    {
    }

    // The value of `binding` may be taken over at token `token` (an
    // assignment s = s & ... reads s once, first).
    void MayTake(Binding* binding, std::uint32_t token)
    {
        mSteal = binding;
        mStealToken = token;
    }

    Value Read(std::uint32_t begin, std::uint32_t end);

    // The module's constants, read where the piece does not assign a name.
    void ReadThrough(const OuterConstants* outer) { mOuter = outer; }
    // Where the constants that the expression names are noted.
    void NoteConstants(ConstantsSeen* seen) { mSeen = seen; }

private:
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void Unexpected(std::uint32_t i) const;

    bool AtSymbol(std::string_view s) const { return mPos < mEnd && mLexed.IsSymbol(mPos, s); }

    Value ReadOr();
    Value ReadConcat();
    // A text literal or text constant that stands alone between two &, the
    // usual case of a long text, goes straight onto `out`, without a Value of
    // its own. False, and nothing read, for anything else: there ReadSum
    // reads the operand (and fails where it must).
    bool AppendPlainText(std::string& out);
    // The text between the quotes of a literal, a doubled quote taken once.
    static void AppendLiteral(std::string& out, std::string_view spelling);
    Value ReadSum();
    static void RefuseLong(const Value& v, std::size_t op);
    static void Join(Value& v, const Value& rhs);
    Value ReadTerm();
    Value ReadPrimary();
    static Value NumberLiteral(std::size_t offset, std::string_view spelling);
    Value ReadName(std::uint32_t i, std::string_view spelling);
    // The expression between the parenthesis at `open` and the one that
    // closes it; reading goes on after that.
    Value ReadParenthesized(std::uint32_t open);
    // Chr(n) or ChrW(n), with or without $: a character that a literal can hold,
    // or a line break.
    Value ReadChr(std::uint32_t i, bool chr);

    const Lexed& mLexed;
    Scope& mScope;
    bool mMarkReads;
    std::size_t& mCopyBudget;
    Binding* mSteal = nullptr;
    std::uint32_t mStealToken = 0;
    std::uint32_t mPos = 0;
    std::uint32_t mEnd = 0;
    int mDepth = 0;
    const OuterConstants* mOuter = nullptr;
    ConstantsSeen* mSeen = nullptr;
    void Note(msgbox::Dialect dialect)
    {
        if (mSeen)
            mSeen->Note(dialect);
    }
    // A name, or an object's member (App.Title) or a call, that no field
    // holds as text: fails, keepable.
    [[noreturn]] void NotReadable(std::uint32_t i, std::string_view spelling);
};

// ---------------------------------------------------------------------------
// The piece

// The message box of a piece of code, as DecodeCodeText gives it; throws a
// Failure where the piece cannot be read.
DecodedMessageBox ReadPiece(std::string_view code);
// The same, reading the module's constants through where the piece does not
// assign a name.
DecodedMessageBox ReadPiece(std::string_view code, const OuterConstants* outer);

// Where the parts of a piece that the message box owns stand, as byte
// offsets into the piece, for rewriting them and nothing else.
struct PieceLayout {
    static constexpr std::size_t kNone = std::string_view::npos;
    struct Span {
        std::size_t begin = kNone;
        std::size_t end = kNone;
        bool present() const { return begin != kNone; }
    };
    // The arguments in the order Prompt, Buttons, Title, HelpFile, Context:
    // each one's value (after its name where it is named).
    std::array<Span, 5> arguments{};
    // The value of the assignment that gives an argument that is a variable
    // alone its value, where no other part of the piece reads it.
    std::array<Span, 5> assignedValues{};
    std::array<std::string_view, 5> assignedNames{};
    bool namedArguments = false;
    // Where the arguments stand: from the first one's start to the last
    // one's end; `listEnd` is where a new last argument goes.
    std::size_t listBegin = 0;
    std::size_t listEnd = 0;
    // A Select Case over the reply: the start of the line of its Case Else,
    // or else of its End Select, where new Case lines go; their indent and
    // line break.
    std::size_t caseInsert = kNone;
    std::string_view caseIndent;
    std::string_view caseBreak;
    // Each reply value that the code compares the reply with or cases on,
    // where it stands.
    struct ReplyTest {
        Span span;
        msgbox::Int16 reply = 0;
    };
    std::vector<ReplyTest> replyTests;
    // The terms of the style that stand in the piece as written: a
    // constant or a number.
    struct StyleTerm {
        Span span;
        long long value = 0;
        const msgbox::StyleConstant* constant = nullptr;
    };
    std::vector<StyleTerm> styleTerms;
    // Whether the piece's constants or line-break terms show its form of
    // Basic (the box's dialect), rather than the box taking the default.
    bool dialectShown = false;
};
// With the places of what the box owns written into `layout`.
DecodedMessageBox ReadPiece(std::string_view code, PieceLayout* layout, const OuterConstants* outer = nullptr);

// The constants that a piece of the module `lexed` at [begin, end) reads
// through: those outside the procedures, then those of its procedure outside
// the piece, which hide them. A constant whose value cannot be read is left out.
void ReadModuleConstants(const Lexed& lexed, std::size_t begin, std::size_t end, OuterConstants& outer);

// The byte offset of a line and column of `code` (its end where it has no
// such place).
std::size_t OffsetAt(std::string_view code, CodePosition where);

// The first of `names` that code outside [begin, end) of `module` uses within
// the name's reach, as FindSharedName tells it.
std::optional<SharedName> FindSharedNameOf(std::string_view module, std::size_t begin, std::size_t end,
                                           const std::vector<std::string_view>& names);

} // namespace codegen::decoding
