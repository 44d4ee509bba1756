// The JSON text form of every API answer: members in build order, ", " and ": " as
// separators, and every character outside printable ASCII written as a \u escape, so the
// body is plain ASCII. Hand-written because no library writes exactly this dialect.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillora {

// Writes JSON text at the end of a string. Answers can be megabytes of short strings, so
// it grows the string in large steps and writes through a pointer instead of appending
// piece by piece. The string holds exactly the text written once the sink is destroyed.
class json_sink {
public:
    explicit json_sink(std::string& out) : out_(out), size_(out.size()) {}
    json_sink(const json_sink&) = delete;
    json_sink& operator=(const json_sink&) = delete;
    ~json_sink() { out_.resize(size_); }

    // Makes room for about `bytes` more, so that a large answer is sized once.
    void reserve(std::size_t bytes) { room(bytes); }

    // Text that needs no escaping, e.g. punctuation or an already escaped key.
    void raw(std::string_view text) {
        char* at = room(text.size());
        text.copy(at, text.size());
        size_ += text.size();
    }
    // `utf8` as a quoted JSON string; it must be well-formed UTF-8.
    void string(std::string_view utf8);

private:
    char* room(std::size_t bytes);

    std::string& out_;
    std::size_t size_;
};

// Appends `utf8` as a quoted JSON string. The text must be well-formed UTF-8.
void append_json_string(std::string& out, std::string_view utf8);

// Appends `value` in the answer form described above.
void append_json_text(std::string& out, const nlohmann::ordered_json& value);

std::string to_json_text(const nlohmann::ordered_json& value);

} // namespace quillora
