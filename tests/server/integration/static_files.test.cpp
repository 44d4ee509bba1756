// File answers from the page folder: only the listed files, lookup, folders, media types,
// dates, HEAD, escapes.
#include "data_files.hpp"
#include "server_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

// Sets a file's modification time, seconds and nanoseconds since the epoch.
void set_modified(const fs::path& file, std::time_t seconds, long nanoseconds = 0) {
    // utimensat takes two timestamps, access time first and modification time second. Both are set
    // to the same value. Flag 0 follows a symbolic link to its target.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// 1994-11-06 08:49:37 UTC, the example date of the HTTP standard.
constexpr std::time_t example_time = 784111777;
const std::string example_date = "Sun, 06 Nov 1994 08:49:37 GMT";

const std::string index_html = "<!DOCTYPE html><title>Quillora</title>\n";
// The length of 18 is passed explicitly so that the embedded NUL bytes stay in the string rather
// than ending it at the first one.
const std::string png_bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\xff", 18);

class StaticFiles : public ::testing::Test {
protected:
    // Each fixture file is written first and the served-file list last. A file on disk is only
    // reachable when its relative path also appears in page-files.txt.
    void SetUp() override {
        const fs::path& page = server_.page_dir();
        write_file(page / "index.html", index_html);
        write_file(page / "quillora_img.png", png_bytes);
        write_file(page / "style.css", "body{}");
        write_file(page / "app.js", "run();");
        write_file(page / "font.woff2", "wOF2");
        write_file(page / "data.unknownext", "?");
        write_file(page / "LICENSE", "text without extension");
        write_file(page / "with space & more.txt", "spaced");
        write_file(page / "caf\xC3\xA9.txt", "accented");
        write_file(page / "sub" / "index.html", "sub index");
        write_file(page / "sub" / "note.txt", "note");
        // Outside the page folder, beside it: must never be served.
        write_file(page.parent_path() / "secret.txt", "secret");
        write_file(page / "page-files.txt", listed_files);
    }

    // The list also names files that only single tests create (big.bin, out.txt,
    // out_dir/secret.txt, in.txt, in_dir/note.txt), so those tests need not rewrite it. The
    // sub/index.html line ends in CRLF, yet /sub/ still serves "sub index", so a trailing carriage
    // return is tolerated.
    static constexpr const char* listed_files =
        "index.html\nquillora_img.png\nstyle.css\napp.js\nfont.woff2\ndata.unknownext\n"
        "LICENSE\nwith space & more.txt\ncaf\xC3\xA9.txt\nsub/index.html\r\nsub/note.txt\n"
        "big.bin\nout.txt\nout_dir/secret.txt\nin.txt\nin_dir/note.txt\n";

    // Forwards to the free function with this fixture's server port; extra_headers is passed
    // through unchanged for conditional-request tests.
    http_reply get(const std::string& target, const std::string& extra_headers = "") {
        return testing::get(server_.port(), target, extra_headers);
    }
    // Builds the raw request by hand because HEAD has no helper; the Host header comes from the
    // running server.
    http_reply head(const std::string& target) {
        return exchange(server_.port(),
                        "HEAD " + target + " HTTP/1.1\r\nHost: " + server_.host() + "\r\n\r\n");
    }

    server_process server_;
};

TEST_F(StaticFiles, RootAnswersTheIndexPageWithItsLengthAndDate) {
    set_modified(server_.page_dir() / "index.html", example_time);
    // "/" maps to index.html in the page folder.
    const http_reply reply = get("/");
    // The reply's status line is HTTP/1.0 even though head sends an HTTP/1.1 request.
    EXPECT_EQ(reply.status_line, "HTTP/1.0 200 OK");
    EXPECT_EQ(reply.header("Content-Type"), "text/html");
    // Content-Length is the byte count of index_html, 39 here.
    EXPECT_EQ(reply.header("Content-Length"), std::to_string(index_html.size()));
    EXPECT_EQ(reply.header("Last-Modified"), example_date);
    EXPECT_EQ(reply.body, index_html);
}

// Files with an unknown extension, or with none at all (LICENSE), fall back to
// application/octet-stream.
TEST_F(StaticFiles, MediaTypeFollowsTheExtension) {
    const struct {
        const char* target;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html"},
        {"/quillora_img.png", "image/png"},
        {"/style.css", "text/css"},
        {"/app.js", "text/javascript"},
        {"/font.woff2", "font/woff2"},
        {"/data.unknownext", "application/octet-stream"},
        {"/LICENSE", "application/octet-stream"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(get(test.target).header("Content-Type"), test.type) << test.target;
    }
    const http_reply image = get("/quillora_img.png");
    EXPECT_EQ(image.body, png_bytes); // binary bytes, NULs included, unchanged
    EXPECT_EQ(image.header("Content-Length"), std::to_string(png_bytes.size()));
}

TEST_F(StaticFiles, LargeFileArrivesWhole) {
    // Three mebibytes plus 7 bytes gives 3145735, which is not a whole number of mebibytes, so a
    // dropped or duplicated final chunk changes the length.
    std::string big(3 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The pattern repeats every 251 bytes, out of step with power-of-two block sizes, so a
        // misplaced block changes the content. For example, i = 9 gives 279 % 251 = 28.
        big[i] = static_cast<char>(i * 31 % 251);
    }
    write_file(server_.page_dir() / "big.bin", big);
    const http_reply reply = get("/big.bin");
    EXPECT_EQ(reply.header("Content-Length"), std::to_string(big.size()));
    // EXPECT_TRUE reports only the failed comparison instead of printing both multi-megabyte
    // strings.
    EXPECT_TRUE(reply.body == big);
}

// A nullptr body means only the status is checked. Both %2F and lowercase hex are decoded before
// lookup. Repeated slashes and "." segments collapse.
TEST_F(StaticFiles, QueryAndFragmentAreCutAndEscapesDecoded) {
    const struct {
        const char* target;
        const char* body;
    } cases[] = {
        {"/quillora_img.png?v=3", nullptr}, {"/sub/note.txt#top", "note"},
        {"/sub/note.txt?a=1#b", "note"},    {"/with%20space%20%26%20more.txt", "spaced"},
        {"/caf%C3%A9.txt", "accented"},     {"/caf%c3%a9.txt", "accented"},
        {"/sub%2Fnote.txt", "note"},        {"/%73ub/note.txt", "note"},
        {"//sub///note.txt", "note"},       {"/./sub/./note.txt", "note"},
        {"/sub/../index.html", nullptr},
    };
    for (const auto& test : cases) {
        const http_reply reply = get(test.target);
        EXPECT_EQ(reply.status, 200) << test.target;
        if (test.body != nullptr) {
            EXPECT_EQ(reply.body, test.body) << test.target;
        }
    }
    // ".." is resolved before lookup, so /sub/../index.html gives the top index and not "sub
    // index".
    EXPECT_EQ(get("/sub/../index.html").body, index_html);
}

TEST_F(StaticFiles, DotSegmentsNeverLeaveThePageFolder) {
    // Each target uses a plain or percent-encoded ".." to climb above the page folder, or encoded
    // leading slashes. Each must be 404 with no byte of secret.txt in the body.
    for (const std::string target :
         {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/..%2fsecret.txt",
          "/sub/../../secret.txt", "/sub/%2e%2e/%2e%2e/secret.txt", "/./../secret.txt",
          "/../../../../../../../../etc/hostname", "/%2Fetc%2Fhostname"}) {
        const http_reply reply = get(target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << target;
    }
    // Climbing above the root stops at the root.
    EXPECT_EQ(get("/../index.html").body, index_html);
    // "/../" collapses to "/", which serves the index page.
    EXPECT_EQ(get("/../").body, index_html);
}

// out.txt and out_dir are on the served list, yet they must be refused because their link targets
// resolve outside the page folder.
TEST_F(StaticFiles, SymbolicLinksAreServedOnlyWhenTheyStayInside) {
    const fs::path& page = server_.page_dir();
    fs::create_symlink(page.parent_path() / "secret.txt", page / "out.txt");
    fs::create_directory_symlink(page.parent_path(), page / "out_dir");
    fs::create_symlink(page / "sub" / "note.txt", page / "in.txt");
    // The relative target "sub" resolves from the link's own folder, so it points inside the page
    // folder.
    fs::create_directory_symlink("sub", page / "in_dir");

    EXPECT_EQ(get("/out.txt").status, 404);
    EXPECT_EQ(get("/out_dir/secret.txt").status, 404);
    // A folder reached through an outside link is 404 rather than a redirect or an index page.
    EXPECT_EQ(get("/out_dir/").status, 404);
    EXPECT_EQ(head("/out.txt").status, 404);

    EXPECT_EQ(get("/in.txt").body, "note");
    EXPECT_EQ(get("/in_dir/note.txt").body, "note");
}

// Location keeps the target's path as sent, with ".." and escapes left unresolved, and adds "/"
// before any query. Leading slashes and backslashes shrink to one "/", so the value cannot start
// with "//" and name a host.
TEST_F(StaticFiles, FolderWithoutSlashIsRedirected) {
    const struct {
        const char* target;
        const char* location;
    } cases[] = {
        {"/sub", "/sub/"},
        {"/sub?x=1", "/sub/?x=1"},
        {"/sub/../sub", "/sub/../sub/"},
        // Never a Location that names another host.
        {"//sub", "/sub/"},
        {"//evil.example/%2e%2e/sub", "/evil.example/%2e%2e/sub/"},
        {"/\\evil.example/%2e%2e/sub", "/evil.example/%2e%2e/sub/"},
    };
    for (const auto& test : cases) {
        const http_reply reply = get(test.target);
        EXPECT_EQ(reply.status_line, "HTTP/1.0 301 Moved Permanently") << test.target;
        // all() collects every Location header, so this also proves there is exactly one.
        EXPECT_EQ(reply.all("Location"), std::vector<std::string>{test.location}) << test.target;
        EXPECT_EQ(reply.body, "") << test.target;
    }
    // HEAD is redirected just like GET.
    EXPECT_EQ(head("/sub").status, 301);
    EXPECT_EQ(get("/sub/").body, "sub index");
}

// The page folder may hold more than the page: the server's program, a journal put there by
// a relative path, files another program left. None of it is served, listed or not.
TEST(StaticFilesOfThePage, NothingButTheListedFilesIsServed) {
    // The test uses its own folder so the data folder can sit inside the page folder.
    temporary_folder root;
    const fs::path page = root.path() / "page";
    const fs::path journal = page / "relative" / "journal";
    write_file(page / "index.html", "page");
    // The literal is split so that the hex escape ends after 7f instead of consuming the hex
    // digits E and F that follow it.
    write_file(page / "quillora-server", "\x7f"
                                         "ELF");
    write_file(page / ".hidden", "dot");
    write_file(page / "notes.txt", "not built");
    write_file(page / "list" / "b.txt", "in a folder without index");
    write_file(journal / "books.csv", "title,author\r\nDune,Frank Herbert\r\n");
    write_file(journal / "logs" / "books" / "dune.md", "# Dune");
    write_file(journal / ".env", "GEMINI_API_KEY=secret-key\n");
    // A list naming what no build writes: those names are passed over.
    write_file(page / "page-files.txt",
               "index.html\n.hidden\n../page/notes.txt\n/etc/hostname\nrelative/journal/.env\n"
               "list/./b.txt\n\n");
    server_options options;
    options.data_dir = journal;
    options.page_dir = page;
    server_process server(options);

    EXPECT_EQ(get(server.port(), "/").body, "page");
    for (const std::string target :
         {"/relative/journal/.env", "/relative/journal/books.csv",
          "/relative/journal/logs/books/dune.md", "/relative/journal/", "/relative/journal",
          "/relative/", "/quillora-server", "/.hidden", "/notes.txt", "/list/", "/list/b.txt",
          "/page-files.txt", "/index.htm"}) {
        const http_reply reply = get(server.port(), target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.body.find("secret-key"), std::string::npos) << target;
    }

    // A page rebuilt while the server runs is served as its new list says.
    write_file(page / "page-files.txt", "index.html\nnotes.txt\n");
    EXPECT_EQ(get(server.port(), "/notes.txt").body, "not built");
    fs::remove(page / "page-files.txt");
    // With no list at all, even the index page is 404.
    EXPECT_EQ(get(server.port(), "/").status, 404);
}

TEST_F(StaticFiles, MissingFilesAndFilesWithATrailingSlashAre404Pages) {
    for (const std::string target :
         {"/missing.html", "/index.html/", "/sub/note.txt/", "/sub/missing/", "/%00index.html"}) {
        const http_reply reply = get(target);
        EXPECT_EQ(reply.status_line, "HTTP/1.0 404 Not Found") << target;
        EXPECT_EQ(reply.header("Content-Type"), "text/html; charset=utf-8") << target;
        EXPECT_NE(reply.body.find("404"), std::string::npos) << target;
        // The 404 page's Content-Length matches its actual body length.
        EXPECT_EQ(reply.header("Content-Length"), std::to_string(reply.body.size())) << target;
    }
}

TEST_F(StaticFiles, IfModifiedSinceAnswers304WhenUnchangedToTheSecond) {
    const fs::path file = server_.page_dir() / "style.css";
    // Half a second past the date: the comparison is to the second, so still unchanged.
    set_modified(file, example_time, 500'000'000);
    const struct {
        std::string headers;
        int status;
    } cases[] = {
        {"If-Modified-Since: " + example_date + "\r\n", 304},
        {"If-Modified-Since: Sun, 06 Nov 1994 09:49:37 GMT\r\n", 304},
        {"If-Modified-Since: Sunday, 06-Nov-94 08:49:37 GMT\r\n", 304},
        {"If-Modified-Since: Sun Nov  6 08:49:37 1994\r\n", 304},
        {"If-Modified-Since: Sun, 06 Nov 1994 08:49:36 GMT\r\n", 200},
        {"If-Modified-Since: " + example_date + "\r\nIf-None-Match: \"x\"\r\n", 200},
        {"If-Modified-Since: yesterday\r\n", 200},
        {"", 200},
    };
    for (const auto& test : cases) {
        const http_reply reply = get("/style.css", test.headers);
        EXPECT_EQ(reply.status, test.status) << test.headers;
        // A 304 reply carries no body.
        EXPECT_EQ(reply.body, test.status == 304 ? "" : "body{}") << test.headers;
        // Exactly one Access-Control-Allow-Origin header is sent on both 304 and 200 replies.
        EXPECT_EQ(reply.all("Access-Control-Allow-Origin").size(), 1u) << test.headers;
    }
}

TEST_F(StaticFiles, HeadAnswersTheHeadersOfGetWithoutTheBody) {
    // A fixed modification time makes Last-Modified comparable to example_date.
    set_modified(server_.page_dir() / "quillora_img.png", example_time);
    const http_reply full = get("/quillora_img.png");
    const http_reply headed = head("/quillora_img.png");
    EXPECT_EQ(headed.status_line, "HTTP/1.0 200 OK");
    EXPECT_EQ(headed.body, "");
    for (const char* name : {"Content-Type", "Content-Length", "Last-Modified"}) {
        EXPECT_EQ(headed.header(name), full.header(name)) << name;
    }
    EXPECT_EQ(headed.header("Last-Modified"), example_date);

    // HEAD on a missing file gives 404 with an empty body, though GET sends a 404 page.
    const http_reply missing = head("/missing.html");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "");
}

} // namespace
} // namespace quillora::testing
