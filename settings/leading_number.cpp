#include "leading_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace settings {

namespace {

bool IsIgnoredSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

namespace {

// The characters of the leading number without the ignored spaces, its sign
// apart; empty when there are no digits.
struct NumberText {
    std::string digits;   // digits and at most one full stop
    bool negative = false;
    bool nonZeroBeforePoint = false;
};

NumberText ScanLeadingNumber(QStringView text)
{
    NumberText out;
    std::string& number = out.digits;
    bool signSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;
    for (const QChar c : text) {
        if (IsIgnoredSpace(c))
            continue;
        if ((c == u'+' || c == u'-') && !signSeen && !pointSeen && !digitSeen) {
            signSeen = true;
            out.negative = (c == u'-');
            continue;
        }
        if (IsDigit(c)) {
            digitSeen = true;
            if (!pointSeen && c != u'0')
                out.nonZeroBeforePoint = true;
            number.push_back(char(c.unicode()));
            continue;
        }
        if (c == u'.' && !pointSeen) {
            pointSeen = true;
            number.push_back('.');
            continue;
        }
        break;
    }
    if (!digitSeen)
        number.clear();
    return out;
}

} // namespace

bool HasLeadingNumber(QStringView text)
{
    return !ScanLeadingNumber(text).digits.empty();
}

double LeadingNumber(QStringView text)
{
    // The scanned characters are converted in the C locale, so a full stop is
    // the decimal point whatever the user's locale says.
    const NumberText scanned = ScanLeadingNumber(text);
    if (scanned.digits.empty())
        return 0.0;

    double value = 0.0;
    const char* first = scanned.digits.data();
    const char* last = first + scanned.digits.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: either huge (digits before the point)
        // or a fraction too small to tell from zero.
        value = scanned.nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return scanned.negative ? -value : value;
}

qint32 RoundHalfEven(double value)
{
    constexpr double kMin = double(std::numeric_limits<qint32>::min());
    constexpr double kMax = double(std::numeric_limits<qint32>::max());
    if (std::isnan(value))
        return 0;
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0;
    if (rounded <= kMin)
        return std::numeric_limits<qint32>::min();
    if (rounded >= kMax)
        return std::numeric_limits<qint32>::max();
    return qint32(rounded);
}

Int16 ToInt16(const QString& text)
{
    const qint32 n = RoundHalfEven(LeadingNumber(text));
    if (n < std::numeric_limits<Int16>::min())
        return std::numeric_limits<Int16>::min();
    if (n > std::numeric_limits<Int16>::max())
        return std::numeric_limits<Int16>::max();
    return Int16(n);
}

} // namespace settings
