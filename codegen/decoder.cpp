#include "decoder.h"

#include "utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace codegen {

namespace {

using msgbox::StylePart;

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

constexpr char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

// A name without its type character (sPrompt$ is sPrompt).
std::string_view BaseName(std::string_view name)
{
    if (!name.empty() && (name.back() == '$' || name.back() == '%'))
        name.remove_suffix(1);
    return name;
}

// The length of the line break at `i`: 2 for CR LF, 1 for a lone CR or LF.
std::size_t LineBreakAt(std::string_view code, std::size_t i)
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
CodePosition PositionOf(std::string_view code, std::size_t offset)
{
    CodePosition where;
    for (std::size_t i = 0; i < offset && i < code.size();) {
        if (const std::size_t br = LineBreakAt(code, i)) {
            ++where.line;
            where.column = 1;
            i += br;
            continue;
        }
        ++where.column;
        ++i;
        while (i < offset && i < code.size() && IsContinuationByte(code[i])
               && Utf8SequenceAt(code, i) == 0)
            ++i;
    }
    return where;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
};

// Up to eight characters of a name in one number, letters in lower case, for
// comparing names with keywords quickly. Setting bit 5 lowers a letter and
// leaves a digit as it is; it turns '_' into a byte that no keyword holds.
constexpr std::uint64_t Packed(std::string_view word)
{
    std::uint64_t packed = 0;
    for (const char c : word)
        packed = (packed << 8) | (static_cast<unsigned char>(c) | 0x20u);
    return packed;
}

Word WordOf(std::string_view name)
{
    // Most names (vbYesNo, sPrompt) are told apart by their first letter.
    constexpr std::uint32_t kInitials = [] {
        std::uint32_t bits = 0;
        for (const char c : std::string_view("mitscedpglowf"))
            bits |= 1u << (c - 'a');
        return bits;
    }();
    const char first = Lower(name[0]);
    if (first < 'a' || first > 'z' || (kInitials & (1u << (first - 'a'))) == 0)
        return Word::None;
    name = BaseName(name);
    if (name.size() == 10)
        return EqualNoCase(name, "WithEvents") ? Word::WithEvents : Word::None;
    if (name.size() < 2 || name.size() > 8)
        return Word::None;
    switch (Packed(name)) {
    case Packed("msgbox"): return Word::MsgBox;
    case Packed("if"): return Word::If;
    case Packed("then"): return Word::Then;
    case Packed("select"): return Word::Select;
    case Packed("case"): return Word::Case;
    case Packed("end"): return Word::End;
    case Packed("dim"): return Word::Dim;
    case Packed("static"): return Word::Static;
    case Packed("private"): return Word::Private;
    case Packed("public"): return Word::Public;
    case Packed("global"): return Word::Global;
    case Packed("const"): return Word::Const;
    case Packed("let"): return Word::Let;
    case Packed("call"): return Word::Call;
    case Packed("or"): return Word::Or;
    case Packed("chr"): return Word::Chr;
    case Packed("chrw"): return Word::ChrW;
    case Packed("else"): return Word::Else;
    case Packed("sub"): return Word::Sub;
    case Packed("function"): return Word::Function;
    case Packed("property"): return Word::Property;
    case Packed("friend"): return Word::Friend;
    case Packed("option"): return Word::Option;
    case Packed("explicit"): return Word::Explicit;
    default: return Word::None;
    }
}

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
    explicit Lexed(std::string_view code)
        : mCode(code), mTokens(TakeSpare(sSpare.tokens)), mLines(TakeSpare(sSpare.lines)),
          mStatements(TakeSpare(sSpare.statements))
    {
        // Room for the usual density of tokens and lines, so that a piece
        // of code needs an allocation or two for each, and none where the
        // thread's earlier pieces left enough room behind.
        mTokens.reserve(code.size() / 4 + 8);
        const std::size_t lines = code.size() / 24 + 4;
        mLines.reserve(lines);
        mStatements.reserve(lines + lines / 2);
        Lex();
        SplitStatements();
    }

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
    // Offset just past the token before `i` (or of `i` itself if none).
    std::size_t OffsetAfter(std::uint32_t i) const
    {
        if (i == 0)
            return 0;
        return mTokens[i - 1].offset + mTokens[i - 1].length;
    }

private:
    void Lex();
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

thread_local Lexed::Spare Lexed::sSpare;

// Character classes of the lexer, one per byte value.
enum CharClass : std::uint8_t {
    kOther, kBlank, kBreak, kLetter, kDigit, kQuote, kApostrophe, kSymbol, kAmpersand, kUnderscore, kDot, kHigh,
};

constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t c = 0x80; c < 0x100; ++c)
        classes[c] = kHigh;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[static_cast<std::size_t>(c)] = classes[static_cast<std::size_t>(c - 'a' + 'A')] = kLetter;
    for (int c = '0'; c <= '9'; ++c)
        classes[static_cast<std::size_t>(c)] = kDigit;
    for (const char c : std::string_view("+-*/\\^=<>(),:;!#"))
        classes[static_cast<unsigned char>(c)] = kSymbol;
    classes[' '] = classes['\t'] = kBlank;
    classes['\r'] = classes['\n'] = kBreak;
    classes['"'] = kQuote;
    classes['\''] = kApostrophe;
    classes['&'] = kAmpersand;
    classes['_'] = kUnderscore;
    classes['.'] = kDot;
    return classes;
}();

constexpr std::uint8_t ClassOf(char c)
{
    return kCharClasses[static_cast<unsigned char>(c)];
}

// One lookup for the two loops that run over most of the bytes: the
// characters that go on a name after its first letter, and those that end a
// run of plain ASCII in a text (a quote, a line break, a byte beyond ASCII).
enum ByteFlag : std::uint8_t { kNameByte = 1, kEndsPlainText = 2 };

constexpr std::array<std::uint8_t, 256> kByteFlags = [] {
    std::array<std::uint8_t, 256> flags{};
    for (std::size_t c = 0; c < flags.size(); ++c) {
        const std::uint8_t cls = kCharClasses[c];
        if (cls == kLetter || cls == kDigit || cls == kUnderscore)
            flags[c] |= kNameByte;
        if (cls == kQuote || cls == kBreak || cls == kHigh)
            flags[c] |= kEndsPlainText;
    }
    return flags;
}();

constexpr bool HasFlag(char c, ByteFlag flag)
{
    return (kByteFlags[static_cast<unsigned char>(c)] & flag) != 0;
}

void Lexed::Lex()
{
    const std::string_view code = mCode;
    const std::size_t size = code.size();
    std::size_t i = 0;
    if (code.starts_with("\xEF\xBB\xBF"))
        i = 3; // a byte order mark
    int physical = 1;
    Line line;
    bool statementStart = true; // where Rem starts a comment

    auto endLine = [&](std::size_t end) {
        line.tokenEnd = static_cast<std::uint32_t>(mTokens.size());
        line.lastLine = physical;
        line.end = static_cast<std::uint32_t>(end);
        if (line.tokenBegin != line.tokenEnd || line.comment)
            mLines.push_back(line);
        line = Line{};
        line.tokenBegin = static_cast<std::uint32_t>(mTokens.size());
        line.begin = static_cast<std::uint32_t>(end);
        line.firstLine = physical + 1;
        statementStart = true;
    };
    // Bytes beyond ASCII are checked where they stand: in texts, comments
    // and characters that no token starts with.
    auto checkUtf8 = [&](std::size_t at) {
        const std::size_t length = Utf8SequenceAt(code, at);
        if (length == 0 && mInvalidByte == std::string_view::npos)
            mInvalidByte = at;
        return length == 0 ? 1 : length;
    };
    auto toLineEnd = [&](std::size_t from) {
        while (from < size) {
            const std::uint8_t cls = ClassOf(code[from]);
            if (cls == kBreak)
                break;
            from += cls == kHigh ? checkUtf8(from) : 1;
        }
        return from;
    };
    // A comment from `from` (its ' or Rem) to the end of its line; a comment
    // whose line ends in " _" goes on over the next physical line, as in
    // Visual Basic.
    auto commentEnd = [&](std::size_t from) {
        std::size_t begin = from + 1;
        for (;;) {
            const std::size_t end = toLineEnd(begin);
            std::size_t k = end;
            while (k > begin && IsBlank(code[k - 1]))
                --k;
            const bool continued = k > begin && code[k - 1] == '_' && (k - 1 == begin ? begin != from + 1 : IsBlank(code[k - 2]));
            const std::size_t br = LineBreakAt(code, end);
            if (!continued || br == 0)
                return end;
            ++physical;
            begin = end + br;
        }
    };
    auto number = [&](std::size_t j, bool radix) {
        if (radix) {
            while (j < size && (ClassOf(code[j]) == kDigit || (Lower(code[j]) >= 'a' && Lower(code[j]) <= 'f')))
                ++j;
        } else {
            while (j < size && (ClassOf(code[j]) == kDigit || code[j] == '.'))
                ++j;
            if (j < size && Lower(code[j]) == 'e') {
                std::size_t k = j + 1;
                if (k < size && (code[k] == '+' || code[k] == '-'))
                    ++k;
                if (k < size && IsDigit(code[k])) {
                    j = k;
                    while (j < size && IsDigit(code[j]))
                        ++j;
                }
            }
        }
        if (j < size && (code[j] == '%' || code[j] == '&' || code[j] == '!' || code[j] == '#' || code[j] == '@'))
            ++j;
        return j;
    };

    while (i < size) {
        while (i < size && IsBlank(code[i]))
            ++i;
        if (i == size)
            break;
        const char c = code[i];
        const std::size_t start = i;
        switch (ClassOf(c)) {
        case kBlank:
            ++i;
            continue;
        case kBreak: {
            const std::size_t br = LineBreakAt(code, i);
            endLine(i + br);
            ++physical;
            i += br;
            continue;
        }
        case kLetter: {
            std::size_t j = i + 1;
            while (j < size && HasFlag(code[j], kNameByte))
                ++j;
            if (statementStart && j - i == 3 && EqualNoCase(code.substr(i, 3), "Rem")
                && (j == size || ClassOf(code[j]) == kBlank || ClassOf(code[j]) == kBreak)) {
                line.comment = true;
                i = commentEnd(j - 1);
                continue;
            }
            if (j < size && (code[j] == '$' || code[j] == '%'))
                ++j;
            Add(Kind::Name, start, j);
            i = j;
            statementStart = false;
            continue;
        }
        case kQuote: {
            std::size_t j = i + 1;
            for (;;) {
                while (j < size && !HasFlag(code[j], kEndsPlainText))
                    ++j;
                if (j < size && ClassOf(code[j]) == kHigh) {
                    j += checkUtf8(j);
                    continue;
                }
                if (j >= size || code[j] != '"') {
                    Add(Kind::OpenText, start, j);
                    break;
                }
                if (j + 1 < size && code[j + 1] == '"') {
                    j += 2; // a doubled quote
                    continue;
                }
                Add(Kind::Text, start, ++j);
                break;
            }
            i = j;
            statementStart = false;
            continue;
        }
        case kApostrophe:
            line.comment = true;
            i = commentEnd(i);
            continue;
        case kDigit:
            i = number(i + 1, false);
            Add(Kind::Number, start, i);
            statementStart = false;
            continue;
        case kDot:
            if (i + 1 < size && IsDigit(code[i + 1])) {
                i = number(i + 1, false);
                Add(Kind::Number, start, i);
            } else {
                Add(Kind::Symbol, start, ++i);
            }
            statementStart = false;
            continue;
        case kAmpersand:
            if (i + 2 < size && (Lower(code[i + 1]) == 'h' || Lower(code[i + 1]) == 'o')) {
                i = number(i + 2, true);
                Add(Kind::Number, start, i);
            } else {
                Add(Kind::Symbol, start, ++i);
            }
            statementStart = false;
            continue;
        case kUnderscore:
            if (i == line.begin || IsBlank(code[i - 1])) {
                // A line continuation: " _" with only blanks after it up to the line end.
                std::size_t j = i + 1;
                while (j < size && IsBlank(code[j]))
                    ++j;
                if (const std::size_t br = LineBreakAt(code, j)) {
                    ++physical;
                    i = j + br;
                    continue;
                }
                if (j == size) {
                    i = j;
                    continue;
                }
            }
            break;
        case kSymbol: {
            const char next = i + 1 < size ? code[i + 1] : '\0';
            const bool pair = (c == ':' && next == '=') || (c == '<' && (next == '=' || next == '>'))
                              || (c == '>' && next == '=');
            i += pair ? 2 : 1;
            Add(Kind::Symbol, start, i);
            statementStart = c == ':' && !pair;
            continue;
        }
        default:
            break;
        }
        i += checkUtf8(i);
        Add(Kind::Unknown, start, i);
        statementStart = false;
    }
    line.tokenEnd = static_cast<std::uint32_t>(mTokens.size());
    line.lastLine = physical;
    line.end = static_cast<std::uint32_t>(size);
    if (line.tokenBegin != line.tokenEnd || line.comment)
        mLines.push_back(line);
}

void Lexed::SplitStatements()
{
    // Empty statements (between two colons) are left out; a line of a
    // comment alone keeps one, which ends a search for the reply block.
    for (std::uint32_t n = 0; n < mLines.size(); ++n) {
        Line& line = mLines[n];
        line.statementBegin = static_cast<std::uint32_t>(mStatements.size());
        std::uint32_t begin = line.tokenBegin;
        bool singleLineIf = false;
        for (std::uint32_t i = line.tokenBegin; i < line.tokenEnd; ++i) {
            // A single-line If keeps the rest of its line, colons included.
            if (!singleLineIf && IsWord(begin, Word::If) && IsWord(i, Word::Then) && i + 1 < line.tokenEnd)
                singleLineIf = true;
            if (!singleLineIf && IsSymbol(i, ":")) {
                if (begin != i)
                    mStatements.push_back({begin, i, n});
                begin = i + 1;
            }
        }
        if (begin != line.tokenEnd || line.tokenBegin == line.tokenEnd)
            mStatements.push_back({begin, line.tokenEnd, n});
        line.statementEnd = static_cast<std::uint32_t>(mStatements.size());
    }
}

// ---------------------------------------------------------------------------
// Values of expressions

struct Failure {
    std::size_t offset;
    std::string message;
    bool noMsgBox = false;
};

[[noreturn]] void Fail(std::size_t offset, std::string message)
{
    throw Failure{offset, std::move(message)};
}

// A name or other spelling quoted in a message, cut to a readable length.
std::string Shown(std::string_view spelling)
{
    constexpr std::size_t kShown = 40; // characters
    std::size_t i = 0;
    for (std::size_t characters = 0; i < spelling.size() && characters < kShown; ++characters) {
        const std::size_t length = Utf8SequenceAt(spelling, i);
        i += length == 0 ? 1 : length;
    }
    if (i >= spelling.size())
        return std::string(spelling);
    return std::string(spelling.substr(0, i)) + "...";
}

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

    void AddTerm(const Term& term)
    {
        if (termCount < kTerms)
            terms[termCount++] = term;
    }
};

// A number as a text, the way Visual Basic converts it.
std::string AsText(const Value& value)
{
    if (value.hugeAt != Value::kNotHuge)
        Fail(value.hugeAt, "the number is too large");
    return value.isText ? value.text : std::to_string(value.number);
}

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

std::uint64_t NameHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(Lower(c));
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

thread_local Scope::Spare Scope::sSpare;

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

    Value Read(std::uint32_t begin, std::uint32_t end)
    {
        mPos = begin;
        mEnd = end;
        if (begin == end)
            Fail(lexedOffset(begin), "an expression is missing");
        Value v = ReadOr();
        if (mPos != mEnd)
            Unexpected(mPos);
        return v;
    }

private:
    static constexpr int kMaxDepth = 64;

    std::size_t lexedOffset(std::uint32_t i) const
    {
        return i < mLexed.Tokens().size() ? mLexed.Tokens()[i].offset : mLexed.Code().size();
    }

    [[noreturn]] void Unexpected(std::uint32_t i) const
    {
        const Token& t = mLexed.Tokens()[i];
        switch (t.kind) {
        case Kind::OpenText: Fail(t.offset, "the text has no closing quote");
        case Kind::Unknown:
            Fail(t.offset, "unexpected character '" + Shown(mLexed.Spelling(i)) + "'");
        default:
            Fail(t.offset, "unexpected '" + Shown(mLexed.Spelling(i)) + "'");
        }
    }

    bool AtSymbol(std::string_view s) const { return mPos < mEnd && mLexed.IsSymbol(mPos, s); }

    Value ReadOr()
    {
        Value v = ReadConcat();
        while (mPos < mEnd && mLexed.IsWord(mPos, Word::Or)) {
            const std::size_t op = lexedOffset(mPos++);
            Value rhs = ReadConcat();
            if (v.isText || rhs.isText)
                Fail(op, "Or joins a text");
            RefuseHuge(v);
            RefuseHuge(rhs);
            v.number |= rhs.number;
            Join(v, rhs);
        }
        return v;
    }

    Value ReadConcat()
    {
        Value v = ReadSum();
        while (AtSymbol("&")) {
            const std::size_t op = lexedOffset(mPos++);
            if (v.isText && AppendPlainText(v.text)) {
                RefuseLong(v, op);
                continue;
            }
            Value rhs = ReadSum();
            if (!v.isText) {
                v.text = AsText(v);
                v.isText = true;
                v.hugeAt = Value::kNotHuge;
            }
            if (rhs.isText)
                v.text += rhs.text;
            else
                v.text += AsText(rhs);
            RefuseLong(v, op);
            v.fromVariable = v.fromVariable || rhs.fromVariable;
            v.termCount = 0;
            v.digits = {};
        }
        return v;
    }

    // A text literal or text constant that stands alone between two &, the
    // usual case of a long text, goes straight onto `out`, without a Value of
    // its own. False, and nothing read, for anything else: there ReadSum
    // reads the operand (and fails where it must).
    bool AppendPlainText(std::string& out)
    {
        if (mPos >= mEnd || mDepth >= kMaxDepth)
            return false;
        if (mPos + 1 < mEnd && (mLexed.IsSymbol(mPos + 1, "+") || mLexed.IsSymbol(mPos + 1, "(")))
            return false; // a sum or a call: read in full
        const Token& t = mLexed.Tokens()[mPos];
        const std::string_view spelling = mLexed.Spelling(mPos);
        if (t.kind == Kind::Text) {
            AppendLiteral(out, spelling);
        } else if (t.kind == Kind::Name && t.word == Word::None && BaseName(spelling).size() > 2
                   && Lower(spelling[0]) == 'v' && Lower(spelling[1]) == 'b') {
            const std::string_view* text = msgbox::FindTextConstant(spelling);
            if (!text)
                return false;
            out += *text;
        } else {
            return false;
        }
        ++mPos;
        return true;
    }

    // The text between the quotes of a literal, a doubled quote taken once.
    static void AppendLiteral(std::string& out, std::string_view spelling)
    {
        for (std::string_view rest = spelling.substr(1, spelling.size() - 2);;) {
            const std::size_t quote = rest.find('"');
            if (quote == std::string_view::npos) {
                out += rest;
                return;
            }
            out += rest.substr(0, quote + 1);
            rest.remove_prefix(quote + 2);
        }
    }

    Value ReadSum()
    {
        Value v = ReadTerm();
        while (AtSymbol("+")) {
            const std::size_t op = lexedOffset(mPos++);
            Value rhs = ReadTerm();
            if (v.isText != rhs.isText)
                Fail(op, "+ joins a text and a number");
            if (v.isText) {
                v.text += rhs.text;
                v.fromVariable = v.fromVariable || rhs.fromVariable;
                RefuseLong(v, op);
            } else {
                RefuseHuge(v);
                RefuseHuge(rhs);
                v.number += rhs.number;
                Join(v, rhs);
            }
        }
        return v;
    }

    static void RefuseLong(const Value& v, std::size_t op)
    {
        if (v.text.size() > Value::kMaxText)
            Fail(op, "the text is longer than " + std::to_string(Value::kMaxText) + " bytes");
    }

    static void RefuseHuge(const Value& v)
    {
        if (v.hugeAt != Value::kNotHuge)
            Fail(v.hugeAt, "the number is too large");
    }

    static void Join(Value& v, const Value& rhs)
    {
        for (std::size_t k = 0; k < rhs.termCount; ++k)
            v.AddTerm(rhs.terms[k]);
        v.digits = {};
        v.fromVariable = v.fromVariable || rhs.fromVariable;
        // Keep the sum within bounds that no style or context reaches.
        constexpr long long kLimit = 1LL << 40;
        if (v.number > kLimit || v.number < -kLimit)
            v.number = kLimit;
    }

    Value ReadTerm()
    {
        if (mPos >= mEnd)
            Fail(mLexed.OffsetAfter(mPos), "an expression is missing");
        if (++mDepth > kMaxDepth)
            Fail(lexedOffset(mPos), "the expression is nested too deeply");
        Value v = ReadPrimary();
        --mDepth;
        return v;
    }

    Value ReadPrimary()
    {
        const std::uint32_t i = mPos;
        const Token& t = mLexed.Tokens()[i];
        const std::string_view spelling = mLexed.Spelling(i);
        Value v;
        switch (t.kind) {
        case Kind::Text:
            ++mPos;
            v.isText = true;
            AppendLiteral(v.text, spelling);
            return v;
        case Kind::Number:
            ++mPos;
            return NumberLiteral(t.offset, spelling);
        case Kind::Name:
            return ReadName(i, spelling);
        case Kind::Symbol:
            if (spelling == "(") {
                const std::uint32_t close = mLexed.MatchingParenthesis(i, mEnd);
                if (close == mEnd)
                    Fail(t.offset, "the parenthesis is not closed");
                const std::uint32_t end = mEnd;
                mPos = i + 1;
                mEnd = close;
                if (mPos == mEnd)
                    Fail(t.offset, "an expression is missing");
                v = ReadOr();
                if (mPos != mEnd)
                    Unexpected(mPos);
                mEnd = end;
                mPos = close + 1;
                return v;
            }
            if (spelling == "+") {
                ++mPos;
                v = ReadTerm();
                if (v.isText)
                    Fail(t.offset, "+ before a text");
                return v;
            }
            Unexpected(i);
        default:
            Unexpected(i);
        }
    }

    static Value NumberLiteral(std::size_t offset, std::string_view spelling)
    {
        Value v;
        std::string_view digits = spelling;
        char type = '\0';
        if (!digits.empty() && std::string_view("%&!#@").find(digits.back()) != std::string_view::npos) {
            type = digits.back();
            digits.remove_suffix(1);
        }
        int base = 10;
        if (digits.size() >= 2 && digits[0] == '&') {
            base = Lower(digits[1]) == 'h' ? 16 : 8;
            digits.remove_prefix(2);
        } else if (digits.find_first_of(".eE") != std::string_view::npos) {
            Fail(offset, "'" + Shown(spelling) + "' is not a whole number");
        }
        if (digits.empty())
            Fail(offset, "'" + Shown(spelling) + "' is not a number");
        if (base != 10) {
            // A hexadecimal or octal literal is an Integer up to &HFFFF and a
            // Long above (a trailing & makes it a Long, a trailing % an
            // Integer); its bits are the value in two's complement, so &HFFFF
            // is -1 and &HFFFF& is 65535.
            unsigned long long bits = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, base);
            if (error == std::errc{} && end != digits.data() + digits.size())
                Fail(offset, "'" + Shown(spelling) + "' is not a number");
            const bool isLong = type == '&' || (type != '%' && bits > 0xFFFF);
            if (error != std::errc{} || bits > (isLong ? 0xFFFFFFFFULL : 0xFFFFULL))
                Fail(offset, "the number " + Shown(spelling) + " is too large");
            const long long width = isLong ? 1LL << 32 : 1LL << 16;
            v.number = static_cast<long long>(bits);
            if (v.number >= width / 2)
                v.number -= width;
            if (v.number != 0)
                v.AddTerm({v.number, nullptr, offset});
            return v;
        }
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v.number, base);
        const bool huge = error == std::errc::result_out_of_range || (error == std::errc{} && v.number > (1LL << 40));
        if (!huge && (error != std::errc{} || end != digits.data() + digits.size()))
            Fail(offset, "'" + Shown(spelling) + "' is not a number");
        v.digits = digits; // a context number keeps its digits, however many
        if (huge) {
            v.number = 0;
            v.hugeAt = offset;
            return v;
        }
        if (v.number != 0)
            v.AddTerm({v.number, nullptr, offset});
        return v;
    }

    Value ReadName(std::uint32_t i, std::string_view spelling)
    {
        const std::size_t offset = mLexed.Tokens()[i].offset;
        const std::string_view name = BaseName(spelling);
        ++mPos;
        if (mLexed.IsMsgBox(i))
            Fail(offset, "a second MsgBox in the piece");
        if (AtSymbol("(")) {
            const bool chr = mLexed.Tokens()[i].word == Word::Chr;
            if (chr || mLexed.Tokens()[i].word == Word::ChrW)
                return ReadChr(i, chr);
            Fail(offset, Shown(spelling) + "(...) is a function call; only texts, numbers and constants are read");
        }
        Value v;
        const bool vb = name.size() > 2 && Lower(name[0]) == 'v' && Lower(name[1]) == 'b';
        if (const std::string_view* text = vb ? msgbox::FindTextConstant(spelling) : nullptr) {
            v.isText = true;
            v.text = *text;
            return v;
        }
        if (const msgbox::StyleConstant* c = vb ? msgbox::FindStyleConstant(spelling) : nullptr) {
            v.number = c->value;
            v.AddTerm({c->value, c, offset});
            return v;
        }
        if (Binding* b = mScope.Find(name); b && b->held >= 0) {
            if (mMarkReads)
                b->readByCall = true;
            Held& held = mScope.HeldOf(*b);
            if (held.failure)
                throw *held.failure;
            if (b == mSteal && i == mStealToken) {
                // s = s & ...: the variable's text is taken over, not copied.
                v = std::move(held.value);
            } else {
                // Copies of texts are bounded, so that no piece takes more
                // time than a few passes over its size.
                if (held.value.text.size() > mCopyBudget)
                    Fail(offset, "the texts are copied too often to be read");
                mCopyBudget -= held.value.text.size();
                v = held.value;
            }
            v.fromVariable = true;
            return v;
        }
        if (vb)
            Fail(offset, "unknown constant " + Shown(spelling));
        Fail(offset, Shown(spelling) + " is not assigned in this piece");
    }

    // Chr(n) or ChrW(n), with or without $: a character that a literal can hold,
    // or a line break.
    Value ReadChr(std::uint32_t i, bool chr)
    {
        const std::uint32_t open = mPos;
        const std::uint32_t close = mLexed.MatchingParenthesis(open, mEnd);
        if (close == mEnd)
            Fail(mLexed.Tokens()[open].offset, "the parenthesis is not closed");
        const std::uint32_t end = mEnd;
        mPos = open + 1;
        mEnd = close;
        if (mPos == mEnd)
            Fail(mLexed.Tokens()[open].offset, "an expression is missing");
        const std::size_t argument = lexedOffset(mPos);
        const Value code = ReadOr();
        if (mPos != mEnd)
            Unexpected(mPos);
        mEnd = end;
        mPos = close + 1;
        if (code.isText)
            Fail(argument, std::string(mLexed.Spelling(i)) + " needs a number");
        RefuseHuge(code);
        const long long n = code.number;
        const bool lineBreak = n == 9 || n == 10 || n == 13;
        const bool printable = chr ? (n >= 32 && n <= 126)
                                   : (n >= 32 && n <= 0xFFFF && !(n >= 127 && n <= 159)
                                      && !(n >= 0xD800 && n <= 0xDFFF));
        if (!lineBreak && !printable)
            Fail(argument, std::string(mLexed.Spelling(i)) + "(" + std::to_string(n)
                               + ") is a character that is not read");
        Value v;
        v.isText = true;
        AppendUtf8(v.text, static_cast<std::uint32_t>(n));
        v.fromVariable = code.fromVariable;
        return v;
    }

    const Lexed& mLexed;
    Scope& mScope;
    bool mMarkReads;
    std::size_t& mCopyBudget;
    Binding* mSteal = nullptr;
    std::uint32_t mStealToken = 0;
    std::uint32_t mPos = 0;
    std::uint32_t mEnd = 0;
    int mDepth = 0;
};

// ---------------------------------------------------------------------------
// Statements

bool IsDeclarationWord(const Lexed& lexed, std::uint32_t i)
{
    return lexed.IsWord(i, Word::Dim) || lexed.IsWord(i, Word::Static) || lexed.IsWord(i, Word::Private)
           || lexed.IsWord(i, Word::Public) || lexed.IsWord(i, Word::Global) || lexed.IsWord(i, Word::Const);
}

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
std::optional<std::pair<std::uint32_t, std::uint32_t>> AssignmentOf(const Lexed& lexed, const Statement& s)
{
    std::uint32_t i = s.begin;
    if (lexed.IsWord(i, Word::Let))
        ++i;
    if (i + 1 < s.end && lexed.Tokens()[i].kind == Kind::Name && lexed.IsSymbol(i + 1, "=")
        && !IsDeclarationWord(lexed, i))
        return std::pair{i, i + 2};
    return std::nullopt;
}

std::optional<std::uint32_t> FindMsgBox(const Lexed& lexed, const Statement& s, std::uint32_t from)
{
    for (std::uint32_t i = from; i < s.end; ++i) {
        if (lexed.IsMsgBox(i))
            return i;
    }
    return std::nullopt;
}

bool IsSelectCase(const Lexed& lexed, const Statement& s)
{
    return lexed.IsWord(s.begin, Word::Select) && lexed.IsWord(s.begin + 1, Word::Case);
}

bool IsEnd(const Lexed& lexed, const Statement& s, Word what)
{
    return s.end == s.begin + 2 && lexed.IsWord(s.begin, Word::End) && lexed.IsWord(s.begin + 1, what);
}

// A block If: If ... Then with nothing after Then.
bool IsBlockIf(const Lexed& lexed, const Statement& s)
{
    return s.end > s.begin + 1 && lexed.IsWord(s.begin, Word::If) && lexed.IsWord(s.end - 1, Word::Then);
}

// The index of the statement that closes the Select Case or block If that
// statement `open` starts, or nothing.
std::optional<std::size_t> FindBlockEnd(const Lexed& lexed, std::size_t open, bool select)
{
    const auto& statements = lexed.Statements();
    int depth = 0;
    for (std::size_t k = open; k < statements.size(); ++k) {
        const Statement& s = statements[k];
        if (select ? IsSelectCase(lexed, s) : IsBlockIf(lexed, s))
            ++depth;
        else if (IsEnd(lexed, s, select ? Word::Select : Word::If) && --depth == 0)
            return k;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The texts as the generator writes them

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

// ---------------------------------------------------------------------------
// The piece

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
    explicit PieceReader(std::string_view code)
        : mLexed(code), mCopyBudget(kMinCopyBudget + 8 * code.size()), mWork(std::move(sSpare))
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
    std::size_t Offset(std::uint32_t i) const
    {
        return i < mLexed.Tokens().size() ? mLexed.Tokens()[i].offset : mLexed.Code().size();
    }
    void RefuseBadTokens(const Statement& s) const;

    Lexed mLexed;
    Scope mScope;
    std::size_t mCopyBudget;
    DecodedMessageBox mOut;
    std::array<Argument, kArgumentCount> mArguments{};
    std::size_t mCallOffset = 0;
    std::string_view mReplyVariable;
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
};

thread_local PieceReader::Work PieceReader::sSpare;

void PieceReader::RefuseBadTokens(const Statement& s) const
{
    for (std::uint32_t i = s.begin; i < s.end; ++i) {
        const Token& t = mLexed.Tokens()[i];
        if (t.kind == Kind::OpenText)
            Fail(t.offset, "the text has no closing quote");
        if (t.kind == Kind::Unknown)
            Fail(t.offset, "unexpected character '" + Shown(mLexed.Spelling(i)) + "'");
    }
}

DecodedMessageBox PieceReader::Read()
{
    if (mLexed.FirstInvalidByte() != std::string_view::npos)
        Fail(mLexed.FirstInvalidByte(), "the code is not valid UTF-8");
    const auto& statements = mLexed.Statements();
    mOut.inputs.icon = msgbox::kIconNone; // a MsgBox without a style has none
    // Code without a MsgBox call is no message box at all, whatever it holds.
    std::optional<std::size_t> call;
    for (std::size_t k = 0; k < statements.size() && !call; ++k) {
        if (FindMsgBox(mLexed, statements[k], statements[k].begin))
            call = k;
    }
    if (!call) {
        Failure none{mLexed.Code().size(), "there is no MsgBox in the piece"};
        none.noMsgBox = true;
        throw none;
    }
    // The statements before it: declarations and assignments, noted here
    // and read once the call shows which of them it needs.
    for (std::size_t k = 0; k < *call; ++k) {
        const Statement& s = statements[k];
        if (s.begin == s.end)
            continue;
        RefuseBadTokens(s);
        if (IsDeclarationWord(mLexed, s.begin)) {
            ReadDeclaration(s);
        } else if (const auto assignment = AssignmentOf(mLexed, s)) {
            AddAssignment(assignment->first, assignment->second, s.end);
        } else {
            Fail(Offset(s.begin), "'" + Shown(mLexed.Spelling(s.begin))
                                      + "' is not part of a message box: only declarations and "
                                        "assignments may stand before the MsgBox");
        }
    }
    RefuseBadTokens(statements[*call]);

    ReadCallStatement(*call);
    const Statement& callStatement = statements[*call];
    std::size_t k = *call + 1;
    // What follows the call and belongs to it: the Select Case over its reply,
    // or the body of the If that holds it.
    auto nextStatement = [&](std::size_t from) {
        while (from < statements.size() && statements[from].begin == statements[from].end)
            ++from;
        return from;
    };
    if (IsSelectCase(mLexed, callStatement)) {
        mOut.hasReply = true;
        k = SkipBlock(*call, true, true);
    } else if (IsBlockIf(mLexed, callStatement)) {
        k = SkipBlock(*call, false, false);
    } else if (!mReplyVariable.empty()) {
        const std::size_t next = nextStatement(k);
        if (next < statements.size()) {
            const Statement& s = statements[next];
            if (IsSelectCase(mLexed, s) && s.end == s.begin + 3
                && EqualNoCase(BaseName(mLexed.Spelling(s.begin + 2)), BaseName(mReplyVariable))) {
                mOut.hasReply = true;
                k = SkipBlock(next, true, true);
            }
        }
    }
    k = nextStatement(k);
    if (k < statements.size()) {
        const Statement& s = statements[k];
        if (FindMsgBox(mLexed, s, s.begin))
            Fail(Offset(*FindMsgBox(mLexed, s, s.begin)), "a second MsgBox in the piece");
        Fail(Offset(s.begin), "the piece goes on after the message box");
    }

    // The arguments, read with the variables as the call sees them.
    const Argument& prompt = mArguments[kPrompt];
    if (!prompt.present)
        Fail(mCallOffset, "the MsgBox has no prompt");
    ReadNeededAssignments();
    GenerationInputs& in = mOut.inputs;
    bool fromVariable = false;
    {
        const Value v = Evaluate(prompt);
        fromVariable = v.fromVariable;
        in.prompt = v.isText ? PromptText(v.text) : PromptText(AsText(v));
    }
    if (mArguments[kButtons].present) {
        const Value v = Evaluate(mArguments[kButtons]);
        if (v.isText)
            Fail(Offset(mArguments[kButtons].begin), "the style is a text, not a number");
        ReadStyle(v, Offset(mArguments[kButtons].begin));
    }
    auto text = [&](ArgumentIndex index, std::string& field) {
        if (!mArguments[index].present)
            return;
        const Value v = Evaluate(mArguments[index]);
        fromVariable = fromVariable || v.fromVariable;
        field = TrimSpaces(AsText(v));
    };
    text(kTitle, in.title);
    text(kHelpFile, in.helpFile);
    if (const Argument& a = mArguments[kContext]; a.present) {
        const Value v = Evaluate(a);
        fromVariable = fromVariable || v.fromVariable;
        if (v.isText) {
            for (const char c : v.text) {
                if (!IsDigit(c))
                    Fail(Offset(a.begin), "the context ID is not a number");
            }
            in.contextId = v.text;
        } else if (v.number < 0) {
            Fail(Offset(a.begin), "the context ID is negative");
        } else if (v.digits.empty()) {
            in.contextId = AsText(v);
        } else {
            in.contextId = v.digits.empty() ? std::to_string(v.number) : std::string(v.digits);
        }
        if (!in.contextId.empty() && in.helpFile.empty())
            Fail(Offset(a.begin), "a context ID needs a help file");
    }

    mOut.usesVariables = fromVariable;
    for (const Binding& b : mScope.Bindings()) {
        if (b.declared && (b.readByCall || (!mReplyVariable.empty() && EqualNoCase(b.name, BaseName(mReplyVariable)))))
            mOut.declaresVariables = true;
    }
    mOut.hasLastStep = in.systemModal == 1 || !in.title.empty() || !in.helpFile.empty();
    in.step = mOut.hasLastStep ? 3 : mOut.hasButtons ? 2 : 1;
    in.useSettings = 0;
    in.useVariables = mOut.usesVariables ? 1 : 0;
    // Declarations are written for the texts' variables and for the reply's;
    // where the regenerated code has neither, the option does not count.
    const bool declarable = mOut.usesVariables || in.buttonGroup != msgbox::kOKOnly;
    in.declareVariables = mOut.declaresVariables && declarable ? 1 : 0;
    NameVariables();
    return std::move(mOut);
}

void PieceReader::NameVariables()
{
    // The names that the piece gave its variables, for the variables that
    // regenerated code writes: an argument that is a variable alone keeps
    // its name. The others get the generator's names. Each variable holds
    // one value, so no two of them share a name (a taken name gets a number).
    GenerationInputs& in = mOut.inputs;
    const bool reply = in.buttonGroup != msgbox::kOKOnly;
    const bool context = !in.contextId.empty() && !in.helpFile.empty();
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
        {&in.titleVariable, plainName(lone(kTitle, !in.title.empty()))},
        {&in.helpFileVariable, plainName(lone(kHelpFile, !in.helpFile.empty()))},
        {&in.contextVariable, plainName(lone(kContext, context))},
        {&in.replyVariable, reply ? plainName(BaseName(mReplyVariable)) : std::string_view{}},
    }};
    std::array<bool, 5> named{};
    auto taken = [&](std::string_view name) {
        for (std::size_t n = 0; n < fields.size(); ++n) {
            if (named[n] && EqualNoCase(*fields[n].name, name))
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
        Fail(Offset(s.begin), "'" + Shown(mLexed.Spelling(s.begin))
                                  + "' is not part of a message box: only declarations and "
                                    "assignments may stand before the MsgBox");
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
    mCallOffset = Offset(msgBox);
    if (const auto second = FindMsgBox(mLexed, s, msgBox + 1))
        Fail(Offset(*second), "a second MsgBox in the piece");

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
        if (first < end && mLexed.IsSymbol(first, "(") && mLexed.MatchingParenthesis(first, end) == end - 1)
            ReadArguments(first + 1, end - 1);
        else if (call && first < end)
            Fail(Offset(first), "Call MsgBox needs its arguments in parentheses");
        else
            ReadArguments(first, end);
        return;
    }
    // A call inside an expression: MsgBox(...) with its parentheses.
    const std::uint32_t open = msgBox + 1;
    if (!mLexed.IsSymbol(open, "("))
        Fail(Offset(msgBox), "MsgBox inside an expression needs its arguments in parentheses");
    const std::uint32_t close = mLexed.MatchingParenthesis(open, s.end);
    if (close == s.end)
        Fail(Offset(open), "the parenthesis is not closed");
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
                Fail(Offset(i), "unexpected ')'");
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
                Fail(Offset(start), "MsgBox has no argument named " + Shown(mLexed.Spelling(start)));
            if (mArguments[slot].present)
                Fail(Offset(start), "the argument " + std::string(kArgumentNames[slot]) + " is given twice");
            a.begin = start + 2;
            if (a.begin == a.end)
                Fail(Offset(start), "the argument " + std::string(kArgumentNames[slot]) + " has no value");
            named = true;
        } else if (named) {
            Fail(Offset(start < end ? start : i), "an argument without a name after a named one");
        } else if (position >= kArgumentCount) {
            Fail(Offset(start < end ? start : i), "MsgBox takes at most five arguments");
        }
        if (a.present)
            mArguments[slot] = a;
        ++position;
        start = i + 1;
    }
}

// Skips the Select Case or block If that starts at statement `open`; returns
// the index after its end (an If without its End If runs to the end). A MsgBox inside is a second one; in the reply
// block, statements besides the Case lines are noted.
std::size_t PieceReader::SkipBlock(std::size_t open, bool select, bool reply)
{
    // A piece may hold an If without its body; the reply block must be whole.
    auto end = FindBlockEnd(mLexed, open, select);
    if (!end && select)
        Fail(Offset(mLexed.Statements()[open].begin), "the Select Case has no End Select");
    if (!end)
        end = mLexed.Statements().size() - 1;
    for (std::size_t k = open + 1; k < *end + (select ? 0 : 1); ++k) {
        const Statement& s = mLexed.Statements()[k];
        if (s.begin == s.end)
            continue;
        if (const auto msgBox = FindMsgBox(mLexed, s, s.begin))
            Fail(Offset(*msgBox), "a second MsgBox in the piece");
        if (reply && !mLexed.IsWord(s.begin, Word::Case))
            mOut.replyBlockHasCode = true;
    }
    return *end + 1;
}

Value PieceReader::Evaluate(const Argument& a)
{
    ExpressionReader reader(mLexed, mScope, true, mCopyBudget);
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
    auto set = [&](StylePart part, int value, std::size_t at, bool named) {
        Part& p = parts[static_cast<std::size_t>(part)];
        if (!named && value == 0)
            return;
        if (p.present)
            Fail(at, std::string("the style names a second ") + p.what);
        if (!msgbox::IsTableValue(part, static_cast<msgbox::Int16>(value)))
            Fail(at, "the style holds " + std::to_string(value) + ", which is no " + p.what
                         + " of the tables");
        p.present = true;
        p.value = value;
        p.offset = at;
    };
    if (style.number < 0 || style.number > 0xFFFF)
        Fail(offset, "the style " + std::to_string(style.number) + " is outside the tables");
    for (std::size_t k = 0; k < style.termCount; ++k) {
        const Term& term = style.terms[k];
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
}

DecodeError ErrorAt(std::string_view code, const Failure& failure)
{
    return DecodeError{PositionOf(code, failure.offset), failure.message, failure.noMsgBox};
}

} // namespace

DecodeResult DecodeCodeText(std::string_view code)
{
    if (code.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        return DecodeError{{1, 1}, "the code is too long"};
    try {
        PieceReader reader(code);
        return reader.Read();
    } catch (const Failure& failure) {
        return ErrorAt(code, failure);
    }
}

std::variant<CodeRange, DecodeError> FindMessageBoxAt(std::string_view module, CodePosition cursor)
{
    if (module.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        return DecodeError{cursor, "the code is too long"};
    const Lexed lexed(module);
    const auto& lines = lexed.Lines();
    const auto& statements = lexed.Statements();
    const DecodeError none{cursor, "no MsgBox stands at the cursor", true};

    std::size_t at = lines.size();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (cursor.line >= lines[n].firstLine && cursor.line <= lines[n].lastLine) {
            at = n;
            break;
        }
    }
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
    auto addReads = [&](std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t i = begin; i < end; ++i) {
            if (lexed.Tokens()[i].kind == Kind::Name && !lexed.IsSymbol(i + 1, ":="))
                reads.Add(BaseName(lexed.Spelling(i)));
        }
    };
    auto isRead = [&](std::string_view name) { return reads.Find(BaseName(name)) >= 0; };
    for (std::size_t k = lines[at].statementBegin; k < lines[at].statementEnd; ++k) {
        const Statement& s = statements[k];
        addReads(callAssignment && &s == &call ? callAssignment->second : s.begin, s.end);
    }

    // Upwards: whole lines of assignments to the names read and declarations
    // of them (or of the reply's variable); blank lines between them.
    std::size_t first = at;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> newReads;
    for (std::size_t n = at; n-- > 0;) {
        const Line& line = lines[n];
        if (line.tokenBegin == line.tokenEnd) {
            if (line.comment)
                break;
            continue;
        }
        bool belongs = true;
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
            addReads(b, e);
        first = n;
    }

    // Downwards: the Select Case over the reply, or the statement's own.
    std::size_t last = at;
    std::optional<std::size_t> select;
    if (IsSelectCase(lexed, call)) {
        select = *callIndex;
    } else if (!target.empty() && callAssignment->second == *FindMsgBox(lexed, call, call.begin)) {
        std::size_t k = *callIndex + 1;
        while (k < statements.size() && statements[k].begin == statements[k].end && !lines[statements[k].line].comment)
            ++k;
        if (k < statements.size()) {
            const Statement& s = statements[k];
            if (IsSelectCase(lexed, s) && s.end == s.begin + 3
                && EqualNoCase(BaseName(lexed.Spelling(s.begin + 2)), target))
                select = k;
        }
    }
    if (select) {
        if (const auto end = FindBlockEnd(lexed, *select, true))
            last = statements[*end].line;
    }
    // A statement after the call on its line would be replaced with it.
    for (std::size_t k = *callIndex + 1; k < lines[at].statementEnd; ++k) {
        if (statements[k].begin != statements[k].end)
            return DecodeError{cursor, "other statements follow the MsgBox on its line"};
    }

    return CodeRange{CodePosition{lines[first].firstLine, 1}, PositionOf(module, lines[last].end)};
}

namespace {

// The byte offset of a line and column of `code` (its end where it has no
// such place).
std::size_t OffsetAt(std::string_view code, CodePosition where)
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

} // namespace

std::optional<SharedName> FindSharedName(std::string_view module, CodeRange piece, std::string_view replacement)
{
    if (module.size() > std::numeric_limits<std::uint32_t>::max() / 2
        || replacement.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        return SharedName{{}, piece.start, true}; // too long to be sure of anything
    const Lexed lexed(module);
    const std::size_t begin = OffsetAt(module, piece.start);
    const std::size_t end = std::max(begin, OffsetAt(module, piece.end));
    const auto& tokens = lexed.Tokens();
    const auto& statements = lexed.Statements();

    // The names that the piece and its replacement declare or assign.
    NameIndex names;
    NameIndex declaredHere;
    AddOwnedNames(lexed, begin, end, names, declaredHere);
    {
        const Lexed replaced(replacement);
        AddOwnedNames(replaced, 0, replacement.size(), names, declaredHere);
    }
    if (names.Size() == 0)
        return std::nullopt;

    // Option Explicit, the procedure that holds the piece, and the names
    // declared in it and outside the procedures.
    bool optionExplicit = false;
    bool inProcedure = false;
    std::size_t procedureBegin = 0;
    std::size_t procedureEnd = module.size();
    NameIndex declaredInProcedure;
    NameIndex declaredInModule;
    std::optional<std::size_t> open; // the header of the procedure the statements stand in
    for (const Statement& s : statements) {
        if (s.begin == s.end)
            continue;
        const std::size_t at = tokens[s.begin].offset;
        if (lexed.IsWord(s.begin, Word::Option) && lexed.IsWord(s.begin + 1, Word::Explicit)) {
            optionExplicit = true;
        } else if (IsProcedureStart(lexed, s)) {
            open = at;
        } else if (IsProcedureEnd(lexed, s)) {
            const std::size_t last = tokens[s.end - 1].offset + tokens[s.end - 1].length;
            if (open && *open <= begin && begin < last) {
                inProcedure = true;
                procedureBegin = *open;
                procedureEnd = last;
            }
            open.reset();
        } else if (IsDeclarationWord(lexed, s.begin)) {
            if (!open) {
                ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) {
                    declaredInModule.Add(BaseName(lexed.Spelling(name)));
                });
            }
        }
    }
    if (inProcedure) {
        for (const Statement& s : statements) {
            if (s.begin == s.end || tokens[s.begin].offset < procedureBegin || tokens[s.begin].offset >= procedureEnd
                || !IsDeclarationWord(lexed, s.begin))
                continue;
            ForEachDeclared(lexed, s, [&](std::uint32_t name, bool, std::uint32_t, std::uint32_t) {
                declaredInProcedure.Add(BaseName(lexed.Spelling(name)));
            });
        }
    }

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
        if (inProcedure) {
            local[n] = declared || declaredInProcedure.Find(name) >= 0
                       || (!optionExplicit && declaredInModule.Find(name) < 0);
        }
        elsewhere[n] = !local[n] && optionExplicit && !declared && declaredInModule.Find(name) < 0;
    }

    // The first use outside the piece, within each name's reach.
    for (std::uint32_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Kind::Name || (t.offset >= begin && t.offset < end))
            continue;
        if ((i > 0 && lexed.IsSymbol(i - 1, ".")) || lexed.IsSymbol(i + 1, ":="))
            continue; // a member or a named argument
        const std::int32_t n = names.Find(BaseName(lexed.Spelling(i)));
        if (n < 0 || (local[static_cast<std::size_t>(n)] && (t.offset < procedureBegin || t.offset >= procedureEnd)))
            continue;
        return SharedName{std::string(names.Name(static_cast<std::size_t>(n))), PositionOf(module, t.offset), false};
    }
    for (std::size_t n = 0; n < names.Size(); ++n) {
        if (elsewhere[n])
            return SharedName{std::string(names.Name(n)), piece.start, true};
    }
    return std::nullopt;
}

} // namespace codegen
