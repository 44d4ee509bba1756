/*
 * Maps request targets to files below the page folder and builds their answers. path_for_target
 * turns a target into a path that cannot climb above the root. serve_file then applies the folder
 * index rule, checks the name against the page's file list and that the symlink-resolved file
 * stays inside the root, and hands off to file_answer, which opens and stats the file and gives a
 * 304, a header-only HEAD answer or the file itself.
 */
#include "http/static_files.hpp"

#include "http/http_date.hpp"
#include "http/media_types.hpp"

#include <cctype>
#include <sys/stat.h>
#include <vector>

namespace quillora {

namespace fs = std::filesystem;

namespace {

// Everything before the first ? or #; with neither, npos as the count keeps the whole target.
std::string_view path_part(std::string_view target) {
    return target.substr(0, target.find_first_of("?#"));
}

// The value of one hex digit in either case, or -1 for any other character.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes %XX escapes; a malformed escape is kept as it is.
std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign: "%41" at the end still decodes (0 + 2 < 3),
        // while a trailing "%4" or "%" is copied as is. A decoded %2F becomes a real slash and so
        // splits segments later.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Symbolic links inside the page folder may point anywhere; only what stays inside it is
// served.
bool stays_inside(const fs::path& path, const fs::path& root) {
    // Both sides are resolved through symbolic links before comparing; a path or root that can't
    // be resolved, for example one that does not exist, counts as outside.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) {
        return false;
    }
    const fs::path real_root = fs::canonical(root, ec);
    if (ec) {
        return false;
    }
    // A first element of ".." means the real file lies above the root, e.g. a link resolving to
    // /etc/passwd from root /pages gives ../etc/passwd; an empty result means no relative path
    // exists between them.
    const fs::path inside = real.lexically_relative(real_root);
    return !inside.empty() && *inside.begin() != "..";
}

answer redirect_to_folder(std::string_view target, std::string_view origin) {
    const std::string_view path = path_part(target);
    // A Location that starts with two slashes, or a slash and a backslash (which browsers
    // read alike), would send the browser to another host; one slash keeps it on this one.
    const std::size_t first = path.find_first_not_of("/\\");
    // Example: target "//evil.com/x?q=1" has path "//evil.com/x", rest "evil.com/x", and Location
    // "/evil.com/x/?q=1"; the query and fragment are carried over after the added slash.
    const std::string_view rest = first == std::string_view::npos ? "" : path.substr(first);
    auto response = start_response<http::empty_body>(http::status::moved_permanently, origin);
    std::string location = "/";
    location.append(rest).append("/").append(target.substr(path.size()));
    response.set(http::field::location, location);
    response.set(http::field::content_length, "0");
    return {http::status::moved_permanently, http::message_generator(std::move(response))};
}

bool not_modified_since(const request_header& request, std::time_t modified) {
    const auto since = request.find(http::field::if_modified_since);
    // With If-None-Match present the date is not used at all, so a request carrying both always
    // gets the full file.
    if (since == request.end() || request.find(http::field::if_none_match) != request.end()) {
        return false;
    }
    const auto time = parse_http_date(since->value());
    // A date that can't be parsed gives a full answer; a file modified at or before the given time
    // counts as unchanged.
    return time && modified <= *time;
}

answer file_answer(const request_header& request, const fs::path& file, std::string_view origin,
                   bool head) {
    http::file_body::value_type body;
    boost::beast::error_code ec;
    body.open(file.c_str(), boost::beast::file_mode::scan, ec);
    struct stat info;
    // Either failure, opening or stat, yields 404; the size comes from the opened file and the
    // time from stat.
    if (ec || ::stat(file.c_str(), &info) != 0) {
        return error_page(http::status::not_found, "File not found", origin, head);
    }
    const std::time_t modified = info.st_mtime;
    if (not_modified_since(request, modified)) {
        // The 304 carries only what start_response sets, none of the file headers below.
        auto response = start_response<http::empty_body>(http::status::not_modified, origin);
        return {http::status::not_modified, http::message_generator(std::move(response))};
    }
    const auto size = body.size();
    const auto fill_headers = [&](auto& response) {
        response.set(http::field::content_type, media_type_for(file.filename().string()));
        response.content_length(size);
        response.set(http::field::last_modified, format_http_date(modified));
    };
    if (head) {
        // HEAD sends the same Content-Length as the full answer but no body; the opened file is
        // dropped.
        auto response = start_response<http::empty_body>(http::status::ok, origin);
        fill_headers(response);
        return {http::status::ok, http::message_generator(std::move(response))};
    }
    auto response = start_response<http::file_body>(http::status::ok, origin);
    response.body() = std::move(body);
    fill_headers(response);
    return {http::status::ok, http::message_generator(std::move(response))};
}

} // namespace

std::optional<fs::path> path_for_target(std::string_view target, const fs::path& root) {
    const std::string decoded = percent_decode(path_part(target));
    if (decoded.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> segments;
    std::string_view rest = decoded;
    // Example: "/a/./b/../c//" leaves segments a and c; a ".." at the top, as in "/../x", is
    // dropped rather than climbing, so the result is root/x.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    fs::path path = root;
    for (const std::string_view segment : segments) {
        path /= segment;
    }
    return path;
}

answer serve_file(const request_header& request, page_files& pages, std::string_view origin,
                  bool head) {
    const std::string_view target = request.target();
    const auto path = path_for_target(target, pages.root());
    if (!path) {
        return error_page(http::status::not_found, "File not found", origin, head);
    }
    // The root itself comes back as ".", which is cleared so it reads as the top folder.
    std::string relative = path->lexically_relative(pages.root()).generic_string();
    if (relative == ".") {
        relative.clear();
    }
    const std::string index = relative.empty() ? "index.html" : relative + "/index.html";
    // Read once per request: the list is checked for the folder's index and for the file.
    const auto& listed = pages.current();
    std::string name = relative;
    // A target ending in a slash, or the root, serves the folder's index; a slashless target whose
    // index is listed, like /docs with docs/index.html, is redirected to /docs/ instead.
    if (path_part(target).ends_with('/') || relative.empty()) {
        name = index;
    } else if (listed.contains(index)) {
        return redirect_to_folder(target, origin);
    }
    const fs::path file = pages.root() / name;
    std::error_code ec;
    // The file must be on the page's list, resolve inside the root and be a regular file; each
    // failure gives the same 404, so the answer does not tell which check refused.
    if (!listed.contains(name) || !stays_inside(file, pages.root()) ||
        !fs::is_regular_file(file, ec)) {
        return error_page(http::status::not_found, "File not found", origin, head);
    }
    return file_answer(request, file, origin, head);
}

} // namespace quillora
