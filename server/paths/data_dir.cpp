/*
 * Turns a data path from the command line, the bootstrap file or the default into one normalised
 * folder: home expansion, anchoring relative paths at the home folder, then segment cleanup.
 * choose_data_dir decides which source wins and calls the rest.
 */
#include "paths/data_dir.hpp"

#include "paths/platform_paths.hpp"
#include "store/file_io.hpp"

#include <vector>

namespace quillora {

namespace fs = std::filesystem;

std::string expand_home(const std::string& path) {
    if (!path.starts_with('~')) {
        return path;
    }
    // Example: "~" and "~/x" give an empty user (the count is slash - 1, which is 0 for "~/x"),
    // while "~bob/x" gives user bob and rest "/x".
    const std::size_t slash = path.find('/');
    const std::string user = path.substr(1, slash == std::string::npos ? slash : slash - 1);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash);
    if (user.empty()) {
        return platform::home_folder().string() + rest;
    }
    const auto home = platform::home_folder_of(user);
    return home ? home->string() + rest : path;
}

std::string normal_form(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The loop runs once more at start == size so the last segment is taken; empty segments
    // between adjacent slashes are skipped. Example: "/a//b/./" gives "/a/b", and "/" stays "/".
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        std::string segment = path.substr(start, slash - start);
        if (!segment.empty() && segment != ".") {
            segments.push_back(std::move(segment));
        }
        start = slash + 1;
    }
    std::string normal = path.starts_with('/') ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        normal += (i == 0 ? "" : "/") + segments[i];
    }
    // A relative path with nothing left, such as "./", becomes ".".
    return normal.empty() ? "." : normal;
}

std::string resolve_data_path(const std::string& path) {
    const std::string expanded = expand_home(path);
    if (expanded.starts_with('/')) {
        return normal_form(expanded);
    }
    return normal_form(platform::home_folder().string() + "/" + expanded);
}

std::string without_outer_blanks(const std::string& text) {
    constexpr const char* blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::string> get_saved_data_path(const fs::path& bootstrap_file) {
    std::error_code ec;
    if (!fs::exists(bootstrap_file, ec)) {
        return std::nullopt;
    }
    std::string saved = without_outer_blanks(read_whole_file(bootstrap_file, bootstrap_size_limit));
    if (saved.empty()) {
        return std::nullopt;
    }
    return saved;
}

fs::path choose_data_dir(const std::optional<std::string>& from_command_line,
                         const std::optional<std::string>& saved, const fs::path& default_dir) {
    // An empty command-line value counts as none and lets the saved path decide.
    if (from_command_line && !from_command_line->empty()) {
        return resolve_data_path(*from_command_line);
    }
    // An empty saved string would resolve to the home folder itself; get_saved_data_path never
    // returns one.
    if (saved) {
        return resolve_data_path(*saved);
    }
    // The default is neither home-expanded nor anchored at the home folder; it is only normalised.
    return normal_form(default_dir.string());
}

} // namespace quillora
