// The values of expressions: texts joined by & or +, numbers and style
// constants joined by + or Or, the variables that hold them.
#include "decoder_internal.h"
#include "utf8.h"

#include <charconv>

namespace codegen::decoding {

namespace {

std::string NotANumber(std::string_view spelling)
{
    // Appended: GCC 12 at -O3 warns falsely (-Wrestrict) about "'" + string.
    std::string message = "'";
    message += Shown(spelling);
    message += "' is not a number";
    return message;
}

// The extra style terms of a sum, in the order written.
void JoinExtra(Value& v, const Value& rhs)
{
    if (rhs.extraStyle.empty())
        return;
    if (!v.extraStyle.empty())
        v.extraStyle += " + ";
    v.extraStyle += rhs.extraStyle;
}

void RefuseHuge(const Value& v)
{
    if (v.hugeAt != Value::kNotHuge)
        Fail(v.hugeAt, "the number is too large");
}

} // namespace

void Fail(std::size_t offset, std::string_view message)
{
    throw Failure{offset, std::string(message)};
}

void FailKeepable(std::size_t offset, std::string_view message)
{
    throw Failure{offset, std::string(message), false, true};
}

std::string ExpressionText(const Lexed& lexed, std::uint32_t begin, std::uint32_t end)
{
    std::string text;
    const std::string_view code = lexed.Code();
    for (std::uint32_t i = begin; i < end; ++i) {
        if (i > begin) {
            const std::size_t from = lexed.OffsetAfter(i);
            const std::string_view gap = code.substr(from, lexed.OffsetOf(i) - from);
            if (gap.find_first_of("\r\n") != std::string_view::npos)
                text += ' ';
            else
                text += gap;
        }
        text += lexed.Spelling(i);
    }
    return text;
}

bool ExpressionReadsName(std::string_view expression, std::string_view name)
{
    name = BaseName(name);
    const auto isNameByte = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
    };
    for (std::size_t i = 0; i < expression.size();) {
        const char c = expression[i];
        if (c == '"') {
            const std::size_t close = expression.find('"', i + 1);
            i = close == std::string_view::npos ? expression.size() : close + 1;
            continue;
        }
        if (!isNameByte(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < expression.size() && isNameByte(expression[end]))
            ++end;
        const bool member = i > 0 && (expression[i - 1] == '.' || expression[i - 1] == '!');
        if (!member && !IsDigit(c) && EqualNoCase(expression.substr(i, end - i), name))
            return true;
        i = end;
    }
    return false;
}

bool ReadsPieceName(const Lexed& lexed, Scope& scope, std::uint32_t begin, std::uint32_t end)
{
    for (std::uint32_t i = begin; i < end; ++i) {
        if (lexed.Tokens()[i].kind != Kind::Name || (i > 0 && (lexed.IsSymbol(i - 1, ".") || lexed.IsSymbol(i - 1, "!")))
            || lexed.IsSymbol(i + 1, ":="))
            continue;
        if (scope.Find(lexed.Spelling(i)))
            return true;
    }
    return false;
}

std::string Shown(std::string_view code)
{
    // One line: a line break, with the " _" that continues the line before
    // it and the spaces around it, is one space.
    std::string flat;
    if (code.find_first_of("\r\n") != std::string_view::npos) {
        const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (code[i] != '\r' && code[i] != '\n') {
                flat += code[i];
                continue;
            }
            while (!flat.empty() && isBlank(flat.back()))
                flat.pop_back();
            if (!flat.empty() && flat.back() == '_')
                flat.pop_back();
            while (!flat.empty() && isBlank(flat.back()))
                flat.pop_back();
            while (i + 1 < code.size() && (code[i + 1] == '\r' || code[i + 1] == '\n' || isBlank(code[i + 1])))
                ++i;
            flat += ' ';
        }
        code = flat;
    }
    const std::string_view spelling = code;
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

std::string AsText(const Value& value)
{
    RefuseHuge(value);
    return value.isText ? value.text : std::to_string(value.number);
}

thread_local Scope::Spare Scope::sSpare;

Value ExpressionReader::Read(std::uint32_t begin, std::uint32_t end)
{
    mPos = begin;
    mEnd = end;
    if (begin == end)
        Fail(mLexed.OffsetOf(begin), kExpressionMissing);
    Value v = ReadOr();
    if (mPos != mEnd)
        Unexpected(mPos);
    return v;
}

void ExpressionReader::Unexpected(std::uint32_t i) const
{
    RefuseBadToken(mLexed, i);
    Fail(mLexed.Tokens()[i].offset, "unexpected '" + Shown(mLexed.Spelling(i)) + "'");
}

Value ExpressionReader::ReadOr()
{
    Value v = ReadConcat();
    while (mPos < mEnd && mLexed.IsWord(mPos, Word::Or)) {
        const std::size_t op = mLexed.OffsetOf(mPos++);
        Value rhs = ReadConcat();
        if (v.isText || rhs.isText)
            Fail(op, "Or joins a text");
        RefuseHuge(v);
        RefuseHuge(rhs);
        v.number |= rhs.number;
        Join(v, rhs);
        JoinExtra(v, rhs);
    }
    return v;
}

Value ExpressionReader::ReadConcat()
{
    Value v = ReadSum();
    while (AtSymbol("&")) {
        const std::size_t op = mLexed.OffsetOf(mPos++);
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
        v.extraStyle.clear();
        v.digits = {};
    }
    return v;
}

bool ExpressionReader::AppendPlainText(std::string& out)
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
               && AsciiLower(spelling[0]) == 'v' && AsciiLower(spelling[1]) == 'b') {
        const std::string_view* text = msgbox::FindTextConstant(spelling);
        if (!text)
            return false;
        out += *text;
        Note(msgbox::Dialect::VisualBasic);
    } else {
        return false;
    }
    ++mPos;
    return true;
}

void ExpressionReader::AppendLiteral(std::string& out, std::string_view spelling)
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

Value ExpressionReader::ReadSum()
{
    Value v = ReadTerm();
    while (AtSymbol("+")) {
        const std::size_t op = mLexed.OffsetOf(mPos++);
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
            JoinExtra(v, rhs);
        }
    }
    return v;
}

void ExpressionReader::RefuseLong(const Value& v, std::size_t op)
{
    if (v.text.size() > Value::kMaxText)
        Fail(op, "the text is longer than " + std::to_string(Value::kMaxText) + " bytes");
}

void ExpressionReader::Join(Value& v, const Value& rhs)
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

Value ExpressionReader::ReadTerm()
{
    if (mPos >= mEnd)
        Fail(mLexed.OffsetAfter(mPos), kExpressionMissing);
    if (++mDepth > kMaxDepth)
        Fail(mLexed.OffsetOf(mPos), "the expression is nested too deeply");
    Value v = ReadPrimary();
    --mDepth;
    return v;
}

Value ExpressionReader::ReadPrimary()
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
        if (spelling == "(")
            return ReadParenthesized(i);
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

Value ExpressionReader::NumberLiteral(std::size_t offset, std::string_view spelling)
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
        base = AsciiLower(digits[1]) == 'h' ? 16 : 8;
        digits.remove_prefix(2);
    } else if (digits.find_first_of(".eE") != std::string_view::npos) {
        Fail(offset, "'" + Shown(spelling) + "' is not a whole number");
    }
    if (digits.empty())
        Fail(offset, NotANumber(spelling));
    if (base != 10) {
        // A hexadecimal or octal literal is an Integer up to &HFFFF and a
        // Long above (a trailing & makes it a Long, a trailing % an
        // Integer); its bits are the value in two's complement, so &HFFFF
        // is -1 and &HFFFF& is 65535.
        unsigned long long bits = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, base);
        if (error == std::errc{} && end != digits.data() + digits.size())
            Fail(offset, NotANumber(spelling));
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
        Fail(offset, NotANumber(spelling));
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

Value ExpressionReader::ReadName(std::uint32_t i, std::string_view spelling)
{
    const std::size_t offset = mLexed.Tokens()[i].offset;
    const std::string_view name = BaseName(spelling);
    ++mPos;
    if (mLexed.IsMsgBox(i))
        Fail(offset, kSecondMsgBox);
    if (AtSymbol("(")) {
        const bool chr = mLexed.Tokens()[i].word == Word::Chr;
        if (chr || mLexed.Tokens()[i].word == Word::ChrW)
            return ReadChr(i, chr);
        NotReadable(i, spelling);
    }
    if (AtSymbol(".") || AtSymbol("!"))
        NotReadable(i, spelling);
    Value v;
    const bool vb = name.size() > 2 && AsciiLower(name[0]) == 'v' && AsciiLower(name[1]) == 'b';
    if (const std::string_view* text = vb ? msgbox::FindTextConstant(spelling) : nullptr) {
        Note(msgbox::Dialect::VisualBasic);
        v.isText = true;
        v.text = *text;
        return v;
    }
    // LibreOffice Basic's MB_ constants, where the code does not define a
    // constant of that name itself (Visual Basic code that calls the system's
    // message box function often does).
    Binding* bound = mScope.Find(name);
    const bool mb = name.size() > 3 && AsciiLower(name[0]) == 'm' && AsciiLower(name[1]) == 'b' && name[2] == '_'
                    && !(bound && bound->held >= 0) && !(mOuter && mOuter->names.Find(name) >= 0);
    const msgbox::Dialect dialect = mb ? msgbox::Dialect::LibreOffice : msgbox::Dialect::VisualBasic;
    if (const msgbox::StyleConstant* c = vb || mb ? msgbox::FindStyleConstant(spelling, dialect) : nullptr) {
        Note(dialect);
        v.number = c->value;
        v.AddTerm({c->value, c, offset});
        // vbApplicationModal names the modality and is kept as written.
        if (c->part == msgbox::StylePart::Modality && c->value == 0)
            v.extraStyle = spelling;
        return v;
    }
    if (const msgbox::ExtraStyleConstant* c = vb ? msgbox::FindExtraStyleConstant(spelling) : nullptr) {
        Note(msgbox::Dialect::VisualBasic);
        v.number = c->value;
        v.extraStyle = spelling;
        if (c->value == msgbox::kDefaultButton4)
            v.AddTerm({c->value, &kDefaultButton4Constant, offset}); // names the default button
        return v;
    }
    if (mb)
        Fail(offset, "unknown constant " + Shown(spelling));
    if (Binding* b = bound; b && b->held >= 0) {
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
    if (mOuter) {
        if (const std::int32_t n = mOuter->names.Find(name); n >= 0)
            return mOuter->values[static_cast<std::size_t>(n)];
    }
    NotReadable(i, spelling);
}

void ExpressionReader::NotReadable(std::uint32_t i, std::string_view spelling)
{
    const std::size_t offset = mLexed.Tokens()[i].offset;
    const std::string_view name = BaseName(spelling);
    const bool vb = name.size() > 2 && AsciiLower(name[0]) == 'v' && AsciiLower(name[1]) == 'b';
    if (AtSymbol("(")) {
        FailKeepable(offset, Shown(spelling) + "(...) is a function call; only texts, numbers and constants are read");
    }
    if (AtSymbol(".") || AtSymbol("!")) {
        // An object's member, as far as the names go: App.Title, txtName.Text.
        std::uint32_t last = mPos + 1;
        while (last + 2 < mEnd && mLexed.Tokens()[last].kind == Kind::Name
               && (mLexed.IsSymbol(last + 1, ".") || mLexed.IsSymbol(last + 1, "!")))
            last += 2;
        const std::size_t end = last < mEnd && mLexed.Tokens()[last].kind == Kind::Name
                                    ? mLexed.OffsetOf(last) + mLexed.Tokens()[last].length
                                    : mLexed.OffsetOf(mPos) + 1;
        const std::string_view member = mLexed.Code().substr(offset, end - offset);
        FailKeepable(offset, Shown(member) + " is a property of the object " + Shown(name)
                                 + ", not a text of this piece");
    }
    static constexpr std::array<std::string_view, 10> kObjects = {
        "App", "Me", "Err", "WScript", "Screen", "Debug", "Printer", "Clipboard", "Forms", "Application"};
    for (const std::string_view object : kObjects) {
        if (EqualNoCase(object, name))
            FailKeepable(offset, Shown(spelling) + " is an object, not a variable of this piece");
    }
    if (vb && msgbox::IsOtherVisualBasicConstant(name))
        FailKeepable(offset, Shown(spelling) + " is a Visual Basic constant that is not one of the wizard's choices");
    if (vb)
        Fail(offset, "unknown constant " + Shown(spelling));
    FailKeepable(offset, Shown(spelling) + " is not assigned in this piece");
}

Value ExpressionReader::ReadParenthesized(std::uint32_t open)
{
    const std::uint32_t close = mLexed.MatchingParenthesis(open, mEnd);
    if (close == mEnd)
        Fail(mLexed.Tokens()[open].offset, kParenthesisNotClosed);
    const std::uint32_t end = mEnd;
    mPos = open + 1;
    mEnd = close;
    if (mPos == mEnd)
        Fail(mLexed.Tokens()[open].offset, kExpressionMissing);
    Value v = ReadOr();
    if (mPos != mEnd)
        Unexpected(mPos);
    mEnd = end;
    mPos = close + 1;
    return v;
}

Value ExpressionReader::ReadChr(std::uint32_t i, bool chr)
{
    const std::size_t argument = mLexed.OffsetOf(mPos + 1);
    const Value code = ReadParenthesized(mPos);
    if (code.isText)
        Fail(argument, std::string(mLexed.Spelling(i)) + " needs a number");
    RefuseHuge(code);
    const long long n = code.number;
    const bool lineBreak = n == 9 || n == 10 || n == 13;
    if (mSeen && (n == 10 || n == 13))
        mSeen->chrLineBreak = true;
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

} // namespace codegen::decoding
