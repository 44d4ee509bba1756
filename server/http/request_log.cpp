/*
 * Writes request and failure lines to standard error. Each line starts with the client, two dashes
 * and the bracketed local time, followed by the quoted request line and status, or by an error
 * text.
 */
#include "http/request_log.hpp"

#include <cstdio>
#include <ctime>
#include <string>

namespace quillora {

namespace {

std::string local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    // Local time, e.g. "06/Nov/1994 08:49:37", with no zone shown.
    const std::size_t length = std::strftime(text, sizeof text, "%d/%b/%Y %H:%M:%S", &local);
    return std::string(text, length);
}

// One write per line, so that lines never interleave and logging costs one system call.
void write_line(std::string_view client, std::string_view rest) {
    std::string line;
    line.reserve(client.size() + rest.size() + 32);
    // The 32 spare bytes reserved cover the fixed text and the time.
    line.append(client).append(" - - [").append(local_time_now()).append("] ").append(rest);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

void log_request(std::string_view client, std::string_view request_line, unsigned status) {
    std::string rest;
    rest.append("\"")
        .append(request_line)
        .append("\" ")
        .append(std::to_string(status))
        .append(" -");
    write_line(client, rest);
}

void log_failure(std::string_view client, std::string_view what) {
    write_line(client, "error: " + std::string(what));
}

} // namespace quillora
