/*
 * Reads all of `stdout`, then all of `stderr`, into a string and searches each for the mark. A
 * match in `stdout` wins, and a file not yet written reads as empty text. Both files are read
 * again on every call.
 */
#include "first_screen_mark.hpp"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace quillora::bench {

std::optional<double> first_screen_mark(const std::filesystem::path& folder) {
    static const std::regex line(R"(First screen shown (\d+) ms after navigation start)");
    for (const char* name : {"stdout", "stderr"}) {
        std::ifstream file(folder / name);
        std::stringstream text;
        text << file.rdbuf();
        const std::string content = text.str();
        if (std::smatch found; std::regex_search(content, found, line)) {
            return std::stod(found[1]);
        }
    }
    return std::nullopt;
}

} // namespace quillora::bench
