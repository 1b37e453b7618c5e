// The lexer: tokens, logical lines and statements, and what the statements
// are (declarations, assignments, the MsgBox call, blocks).
#include "decoder_internal.h"

namespace codegen::decoding {

namespace {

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

} // namespace

Word WordOf(std::string_view name)
{
    // Most names (vbYesNo, sPrompt) are told apart by their first letter.
    constexpr std::uint32_t kInitials = [] {
        std::uint32_t bits = 0;
        for (const char c : std::string_view("mitscedpglowf"))
            bits |= 1u << (c - 'a');
        return bits;
    }();
    const char first = AsciiLower(name[0]);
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
    case Packed("elseif"): return Word::ElseIf;
    default: return Word::None;
    }
}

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

namespace {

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

} // namespace

// The state of the lexer while it goes over the code once, adding to a Lexed.
class Lexer {
public:
    explicit Lexer(Lexed& out) : mOut(out), mCode(out.mCode), mSize(mCode.size()) {}
    void Run();

private:
    // Adds a token; what follows it is not the start of a statement.
    std::size_t AddToken(Kind kind, std::size_t begin, std::size_t end)
    {
        mOut.Add(kind, begin, end);
        mStatementStart = false;
        return end;
    }
    void CloseLine(std::size_t end);
    void EndLine(std::size_t end);
    std::size_t CheckUtf8(std::size_t at);
    std::size_t ToLineEnd(std::size_t from);
    std::size_t CommentEnd(std::size_t from);
    std::size_t NumberEnd(std::size_t j, bool radix) const;
    std::size_t LexBreak(std::size_t i);
    std::size_t LexName(std::size_t i);
    std::size_t LexText(std::size_t i);
    std::size_t LexSymbol(std::size_t i);
    std::optional<std::size_t> Continuation(std::size_t i);

    Lexed& mOut;
    const std::string_view mCode;
    const std::size_t mSize;
    int mPhysical = 1;
    Line mLine;
    bool mStatementStart = true; // where Rem starts a comment
};

void Lexer::CloseLine(std::size_t end)
{
    mLine.tokenEnd = static_cast<std::uint32_t>(mOut.mTokens.size());
    mLine.lastLine = mPhysical;
    mLine.end = static_cast<std::uint32_t>(end);
    if (mLine.tokenBegin != mLine.tokenEnd || mLine.comment)
        mOut.mLines.push_back(mLine);
}

void Lexer::EndLine(std::size_t end)
{
    CloseLine(end);
    mLine = Line{};
    mLine.tokenBegin = static_cast<std::uint32_t>(mOut.mTokens.size());
    mLine.begin = static_cast<std::uint32_t>(end);
    mLine.firstLine = mPhysical + 1;
    mStatementStart = true;
}

// Bytes beyond ASCII are checked where they stand: in texts, comments and
// characters that no token starts with. The length of the sequence at `at`
// (1 for a byte that is not valid UTF-8, whose first place is noted).
std::size_t Lexer::CheckUtf8(std::size_t at)
{
    const std::size_t length = Utf8SequenceAt(mCode, at);
    if (length == 0 && mOut.mInvalidByte == std::string_view::npos)
        mOut.mInvalidByte = at;
    return length == 0 ? 1 : length;
}

std::size_t Lexer::ToLineEnd(std::size_t from)
{
    while (from < mSize) {
        const std::uint8_t cls = ClassOf(mCode[from]);
        if (cls == kBreak)
            break;
        from += cls == kHigh ? CheckUtf8(from) : 1;
    }
    return from;
}

// A comment from `from` (its ' or Rem) to the end of its line; a comment
// whose line ends in " _" goes on over the next physical line, as in
// Visual Basic.
std::size_t Lexer::CommentEnd(std::size_t from)
{
    const std::string_view code = mCode;
    std::size_t begin = from + 1;
    for (;;) {
        const std::size_t end = ToLineEnd(begin);
        std::size_t k = end;
        while (k > begin && IsBlank(code[k - 1]))
            --k;
        const bool continued = k > begin && code[k - 1] == '_' && (k - 1 == begin ? begin != from + 1 : IsBlank(code[k - 2]));
        const std::size_t br = LineBreakAt(code, end);
        if (!continued || br == 0)
            return end;
        ++mPhysical;
        begin = end + br;
    }
}

// The end of a number whose digits start at `j`: hexadecimal or octal digits
// for a `radix` number, else decimal ones with a fraction and an exponent;
// then a type character, if any.
std::size_t Lexer::NumberEnd(std::size_t j, bool radix) const
{
    const std::string_view code = mCode;
    const std::size_t size = mSize;
    if (radix) {
        while (j < size && (ClassOf(code[j]) == kDigit || (AsciiLower(code[j]) >= 'a' && AsciiLower(code[j]) <= 'f')))
            ++j;
    } else {
        while (j < size && (ClassOf(code[j]) == kDigit || code[j] == '.'))
            ++j;
        if (j < size && AsciiLower(code[j]) == 'e') {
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
}

std::size_t Lexer::LexBreak(std::size_t i)
{
    const std::size_t br = LineBreakAt(mCode, i);
    EndLine(i + br);
    ++mPhysical;
    return i + br;
}

// A name or keyword, or Rem where a statement starts.
std::size_t Lexer::LexName(std::size_t i)
{
    const std::string_view code = mCode;
    std::size_t j = i + 1;
    while (j < mSize && HasFlag(code[j], kNameByte))
        ++j;
    if (mStatementStart && j - i == 3 && EqualNoCase(code.substr(i, 3), "Rem")
        && (j == mSize || ClassOf(code[j]) == kBlank || ClassOf(code[j]) == kBreak)) {
        mLine.comment = true;
        return CommentEnd(j - 1);
    }
    if (j < mSize && (code[j] == '$' || code[j] == '%'))
        ++j;
    return AddToken(Kind::Name, i, j);
}

// A string literal, or what there is of it up to the line end.
std::size_t Lexer::LexText(std::size_t i)
{
    const std::string_view code = mCode;
    std::size_t j = i + 1;
    for (;;) {
        while (j < mSize && !HasFlag(code[j], kEndsPlainText))
            ++j;
        if (j < mSize && ClassOf(code[j]) == kHigh) {
            j += CheckUtf8(j);
            continue;
        }
        if (j >= mSize || code[j] != '"')
            return AddToken(Kind::OpenText, i, j);
        if (j + 1 < mSize && code[j + 1] == '"') {
            j += 2; // a doubled quote
            continue;
        }
        return AddToken(Kind::Text, i, j + 1);
    }
}

// An operator or punctuation: one character, or := <= <> >=.
std::size_t Lexer::LexSymbol(std::size_t i)
{
    const char c = mCode[i];
    const char next = i + 1 < mSize ? mCode[i + 1] : '\0';
    const bool pair = (c == ':' && next == '=') || (c == '<' && (next == '=' || next == '>'))
                      || (c == '>' && next == '=');
    const std::size_t end = i + (pair ? 2 : 1);
    mOut.Add(Kind::Symbol, i, end);
    mStatementStart = c == ':' && !pair;
    return end;
}

// A line continuation at the underscore `i`: " _" (or VBScript's "&_", the
// join written against it) with only blanks after it up to the line end.
// Where reading goes on, or nothing if it is none.
std::optional<std::size_t> Lexer::Continuation(std::size_t i)
{
    if (!(i == mLine.begin || IsBlank(mCode[i - 1]) || mCode[i - 1] == '&'))
        return std::nullopt;
    std::size_t j = i + 1;
    while (j < mSize && IsBlank(mCode[j]))
        ++j;
    if (const std::size_t br = LineBreakAt(mCode, j)) {
        ++mPhysical;
        return j + br;
    }
    if (j == mSize)
        return j;
    return std::nullopt;
}

void Lexer::Run()
{
    const std::string_view code = mCode;
    std::size_t i = 0;
    if (code.starts_with("\xEF\xBB\xBF"))
        i = 3; // a byte order mark
    while (i < mSize) {
        while (i < mSize && IsBlank(code[i]))
            ++i;
        if (i == mSize)
            break;
        switch (ClassOf(code[i])) {
        case kBlank:
            ++i;
            continue;
        case kBreak:
            i = LexBreak(i);
            continue;
        case kLetter:
            i = LexName(i);
            continue;
        case kQuote:
            i = LexText(i);
            continue;
        case kApostrophe:
            mLine.comment = true;
            i = CommentEnd(i);
            continue;
        case kDigit:
            i = AddToken(Kind::Number, i, NumberEnd(i + 1, false));
            continue;
        case kDot:
            i = i + 1 < mSize && IsDigit(code[i + 1]) ? AddToken(Kind::Number, i, NumberEnd(i + 1, false))
                                                      : AddToken(Kind::Symbol, i, i + 1);
            continue;
        case kAmpersand:
            i = i + 2 < mSize && (AsciiLower(code[i + 1]) == 'h' || AsciiLower(code[i + 1]) == 'o')
                    ? AddToken(Kind::Number, i, NumberEnd(i + 2, true))
                    : AddToken(Kind::Symbol, i, i + 1);
            continue;
        case kUnderscore:
            if (const auto next = Continuation(i)) {
                i = *next;
                continue;
            }
            break;
        case kSymbol:
            i = LexSymbol(i);
            continue;
        default:
            break;
        }
        i = AddToken(Kind::Unknown, i, i + CheckUtf8(i));
    }
    CloseLine(mSize);
}

thread_local Lexed::Spare Lexed::sSpare;

Lexed::Lexed(std::string_view code)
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
    Lexer(*this).Run();
    SplitStatements();
}

void Lexed::SplitStatements()
{
    // Empty statements (between two colons) are left out; a line of a
    // comment alone keeps one, which ends a search for the reply block.
    for (std::uint32_t n = 0; n < mLines.size(); ++n) {
        Line& line = mLines[n];
        line.statementBegin = static_cast<std::uint32_t>(mStatements.size());
        std::uint32_t begin = line.tokenBegin;
        // A line number (10 MsgBox "x") or a label (Retry: r = ...) in front
        // of the line's statements is none of them.
        if (begin < line.tokenEnd && mTokens[begin].kind == Kind::Number && IsDigit(mCode[mTokens[begin].offset]))
            ++begin;
        else if (begin + 1 < line.tokenEnd && mTokens[begin].kind == Kind::Name && mTokens[begin].word == Word::None
                 && IsSymbol(begin + 1, ":"))
            begin += 2;
        bool singleLineIf = false;
        for (std::uint32_t i = begin; i < line.tokenEnd; ++i) {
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

bool IsDeclarationWord(const Lexed& lexed, std::uint32_t i)
{
    return lexed.IsWord(i, Word::Dim) || lexed.IsWord(i, Word::Static) || lexed.IsWord(i, Word::Private)
           || lexed.IsWord(i, Word::Public) || lexed.IsWord(i, Word::Global) || lexed.IsWord(i, Word::Const);
}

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

bool IsBlockIf(const Lexed& lexed, const Statement& s)
{
    return s.end > s.begin + 1 && lexed.IsWord(s.begin, Word::If) && lexed.IsWord(s.end - 1, Word::Then);
}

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

msgbox::Int16 ReplyValueOf(const Lexed& lexed, std::uint32_t i, ConstantsSeen* seen)
{
    if (i >= lexed.Tokens().size())
        return 0;
    const std::string_view spelling = lexed.Spelling(i);
    if (lexed.Tokens()[i].kind == Kind::Number)
        return spelling.size() == 1 && spelling[0] >= '1' && spelling[0] <= '7' ? static_cast<msgbox::Int16>(spelling[0] - '0') : 0;
    if (lexed.Tokens()[i].kind != Kind::Name || (i > 0 && lexed.IsSymbol(i - 1, ".")))
        return 0;
    // vbYes or IDYES: other names (the variables) need no look-up.
    const char first = AsciiLower(spelling[0]);
    if (spelling.size() < 3 || (first != 'v' && first != 'i'))
        return 0;
    for (const msgbox::Dialect dialect : {msgbox::Dialect::VisualBasic, msgbox::Dialect::LibreOffice}) {
        if (const int reply = msgbox::ReplyOfConstant(spelling, dialect)) {
            if (seen)
                seen->Note(dialect);
            return static_cast<msgbox::Int16>(reply);
        }
    }
    return 0;
}

std::uint32_t ThenOf(const Lexed& lexed, const Statement& s)
{
    int depth = 0;
    for (std::uint32_t i = s.begin; i < s.end; ++i) {
        if (lexed.IsSymbol(i, "("))
            ++depth;
        else if (lexed.IsSymbol(i, ")"))
            --depth;
        else if (depth == 0 && lexed.IsWord(i, Word::Then))
            return i;
    }
    return s.end;
}

void RefuseBadToken(const Lexed& lexed, std::uint32_t i)
{
    const Token& t = lexed.Tokens()[i];
    if (t.kind == Kind::OpenText)
        Fail(t.offset, "the text has no closing quote");
    if (t.kind == Kind::Unknown)
        Fail(t.offset, "unexpected character '" + Shown(lexed.Spelling(i)) + "'");
}

} // namespace codegen::decoding
