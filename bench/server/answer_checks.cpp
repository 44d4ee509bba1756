#include "answer_checks.hpp"

#include <stdexcept>

namespace bench {

void wrong(const std::string& what) {
    throw std::runtime_error("wrong answer: " + what);
}

std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

void expect_ok(const http_reply& answer) {
    if (answer.status == 200) {
        return;
    }
    // The status line, and the body where it was kept: an error answer says what failed.
    std::string what = "status " + std::to_string(answer.status) + " instead of 200";
    if (answer.status_line.empty()) {
        what += " (no answer)";
    } else {
        what.append(": ").append(answer.status_line);
    }
    if (!answer.body.empty()) {
        what.append(" ").append(answer.body, 0, 200);
    }
    wrong(what);
}

void expect_json(const http_reply& answer, char open, char close) {
    expect_ok(answer);
    const std::string type = answer.header("Content-Type");
    if (type != "application/json") {
        wrong("Content-Type '" + type + "'");
    }
    if (answer.body.size() < 2 || answer.body.front() != open || answer.body.back() != close) {
        wrong("body is not a JSON " + std::string(open == '[' ? "array" : "object") + ": " +
              answer.body.substr(0, 80));
    }
}

answer_validator exact_json(std::string expected) {
    return [expected = std::move(expected)](const http_reply& answer) {
        expect_json(answer, expected.front(), expected.back());
        if (answer.body != expected) {
            wrong("body " + answer.body.substr(0, 160) + " instead of " + expected.substr(0, 160));
        }
        return answer.body.size();
    };
}

} // namespace bench
