#include "framing.h"

#include <charconv>

namespace lsp {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The body length that a header block gives, or why it gives none. A line
// that is no header at all is `badLine` long (with its line break): only it
// is skipped, as a header may follow it.
std::string ReadHeader(std::string_view header, std::size_t& length, std::size_t& badLine)
{
    bool found = false;
    badLine = 0;
    for (bool first = true; !header.empty(); first = false) {
        const std::size_t end = header.find("\r\n");
        const std::string_view line = header.substr(0, end);
        header.remove_prefix(end == std::string_view::npos ? header.size() : end + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || line.size() > MessageReader::kMaxHeader) {
            if (first)
                badLine = line.size() + 2;
            return line.size() > MessageReader::kMaxHeader ? "the header is too long" : "a header line without a colon";
        }
        if (!EqualNoCase(Trimmed(line.substr(0, colon)), "Content-Length"))
            continue; // Content-Type and any other header are not needed
        const std::string_view value = Trimmed(line.substr(colon + 1));
        std::size_t n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
            return "the Content-Length is not a number";
        if (found && n != length)
            return "two different Content-Length headers";
        length = n;
        found = true;
    }
    if (!found)
        return "the header has no Content-Length";
    if (length > MessageReader::kMaxBody)
        return "the message is too long";
    return {};
}

} // namespace

void MessageReader::Feed(std::string_view bytes)
{
    if (mPos > 0 && mPos * 2 >= mBuffer.size()) {
        mBuffer.erase(0, mPos);
        mPos = 0;
    }
    mBuffer.append(bytes);
}

std::optional<MessageReader::Message> MessageReader::Next()
{
    if (!mBodyLength) {
        if (mDiscarding) {
            // The rest of a line too long to be a header.
            const std::size_t end = mBuffer.find("\r\n", mPos);
            if (end == std::string::npos) {
                mPos = mBuffer.size();
                return std::nullopt;
            }
            mPos = end + 2;
            mDiscarding = false;
        }
        // Empty lines before a header, what is left of one refused, are skipped.
        while (mBuffer.compare(mPos, 2, "\r\n") == 0)
            mPos += 2;
        const std::string_view rest = std::string_view(mBuffer).substr(mPos);
        const std::size_t end = rest.find("\r\n\r\n");
        if (end == std::string_view::npos) {
            const std::size_t firstBreak = rest.find("\r\n");
            if ((firstBreak == std::string_view::npos ? rest.size() : firstBreak) <= kMaxHeader)
                return std::nullopt;
            mDiscarding = true;
            return Message{{}, "the header is too long"};
        }
        std::size_t length = 0;
        std::size_t badLine = 0;
        std::string error = ReadHeader(rest.substr(0, end), length, badLine);
        mPos += badLine > 0 ? badLine : end + 4;
        if (!error.empty())
            return Message{{}, std::move(error)};
        mBodyLength = length;
    }
    if (mBuffer.size() - mPos < *mBodyLength)
        return std::nullopt;
    Message message{mBuffer.substr(mPos, *mBodyLength), {}};
    mPos += *mBodyLength;
    mBodyLength.reset();
    return message;
}

std::string Frame(std::string_view body)
{
    std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    out += body;
    return out;
}

} // namespace lsp
