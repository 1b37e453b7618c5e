// The base protocol's framing: each message is a header block of
// "Name: value" lines ended by an empty line (CR LF line ends), of which
// Content-Length gives the length in bytes of the body that follows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lsp {

class MessageReader {
public:
    // A header block longer than this, or a body, is refused.
    static constexpr std::size_t kMaxHeader = 8 * 1024;
    static constexpr std::size_t kMaxBody = std::size_t{64} << 20;

    // Bytes as they come from the stream, in pieces of any size.
    void Feed(std::string_view bytes);

    // A message taken from the stream: its body, or why its header could not
    // be read. A header that cannot be read is skipped; a first line that is
    // no header line alone, as a header may follow it.
    struct Message {
        std::string body;
        std::string error;
    };
    // The next complete message, or nothing until more bytes come.
    std::optional<Message> Next();

    // Bytes fed that no message has taken yet.
    std::size_t Pending() const { return mBuffer.size() - mPos; }

private:
    std::string mBuffer;
    std::size_t mPos = 0;
    // The body length of a header already read, whose body is still coming.
    std::optional<std::size_t> mBodyLength;
    // A line too long for a header is being skipped up to its end.
    bool mDiscarding = false;
};

// A body with its header.
std::string Frame(std::string_view body);

} // namespace lsp
