// Covers and posters through the real server, with local stand-ins for the two catalogues'
// image hosts: downloaded once into covers/, refused unless they are images from those hosts
// within the limits, and served back only from inside that folder.
#include "data_files.hpp"
#include "server_process.hpp"
#include "stand_in_provider.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using steady = std::chrono::steady_clock;

// Image bytes as the formats begin, NUL bytes and all, with some body after the signature.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + std::string(300, 'j');
// The length is passed because the bytes hold NULs, which would end a string built from a plain C
// string.
const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(200, 'p');
const std::string webp = std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(100, 'w');

// The content type defaults to image/jpeg, so a test can send bytes of one format under another
// format's type.
scripted_answer image(const std::string& bytes, const std::string& type = "image/jpeg") {
    return {200, bytes, type};
}

std::string cover_request(const std::string& url) {
    return json{{"url", url}}.dump();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The answer's `error` text, checked to be the answer's only member.
std::string error_text(const http_reply& reply) {
    // Every error answer from the covers routes must be JSON.
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    // Parsing with exceptions turned off yields a discarded value for a body that is not JSON, so
    // the check below fails instead of the test throwing.
    const json body = json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.size() == 1 && body.contains("error")) << reply.body;
    // When the body is not an object this returns an empty string, and callers that look for text
    // in the error then fail.
    return body.is_object() ? body.value("error", "") : "";
}

// Each test gets a server whose two catalogue image hosts are redirected to local providers, so
// the requests the server makes can be scripted and counted.
class Covers : public ::testing::Test {
protected:
    // The providers answer a JPEG and a PNG by default; a test changes this through answer_with.
    stand_in_provider open_library{image(jpeg)};
    stand_in_provider tmdb{image(png, "image/png")};
    std::unique_ptr<server_process> server;

    void SetUp() override { start(); }

    // time_limit is a count of seconds as text; the errors report it as "no image within 1
    // seconds". Calling start again replaces the server held in the fixture.
    void start(const std::string& time_limit = "1") {
        server_options options;
        options.environment = {{"QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL", open_library.base_url()},
                               {"QUILLORA_TMDB_IMAGES_BASE_URL", tmdb.base_url()},
                               {"QUILLORA_COVER_TIME_LIMIT", time_limit}};
        server = std::make_unique<server_process>(std::move(options));
    }

    http_reply keep(const std::string& url, const std::string& extra_headers = "") {
        // extra_headers are raw header lines, each ending in CRLF, as the Origin line below is.
        return post(server->port(), "/api/covers", cover_request(url), extra_headers);
    }

    fs::path covers() const { return server->data_dir() / "covers"; }

    // Counts the requests that reached either provider, so 0 means the server fetched nothing.
    std::size_t downloads() const {
        return open_library.requests().size() + tmdb.requests().size();
    }

    // Everything in covers/, temporary files included.
    std::vector<std::string> stored_names() const {
        // A missing covers/ folder gives an empty list rather than an error, since refused
        // downloads may never create it.
        std::vector<std::string> names;
        if (fs::exists(covers())) {
            for (const auto& entry : fs::directory_iterator(covers())) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Sorted so that comparisons do not depend on the order the directory is read in.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Covers, ImagesAreStoredUnderNamesFromTheirAddressAndServedBackOnce) {
    // host is a reference, so answer_with scripts the provider that this URL is sent to.
    const struct {
        stand_in_provider& host;
        scripted_answer answer;
        std::string url;
        std::string asked_path;
        std::string name;
        std::string media_type;
    } cases[] = {
        {open_library, image(jpeg), "https://covers.openlibrary.org/b/id/12345-M.jpg",
         "/b/id/12345-M.jpg", "openlibrary-12345-M.jpg", "image/jpeg"},
        {tmdb, image(png, "image/png"), "https://image.tmdb.org/t/p/w300/abc_D-9.png",
         "/t/p/w300/abc_D-9.png", "tmdb-w300-abc_D-9.png", "image/png"},
        {tmdb, image(jpeg), "https://image.tmdb.org/t/p/original/abc.jpg", "/t/p/original/abc.jpg",
         "tmdb-original-abc.jpg", "image/jpeg"},
        // The bytes, not the address, say what the file is.
        {tmdb, image(webp, "image/webp"), "https://image.tmdb.org/t/p/w92/xyz.jpg",
         "/t/p/w92/xyz.jpg", "tmdb-w92-xyz.webp", "image/webp"},
    };
    for (const auto& c : cases) {
        // The provider now gives this case's answer for the request that follows.
        c.host.answer_with(c.answer);
        // Counted before the two requests, so the check after them sees exactly how many reached
        // the provider.
        const std::size_t asked_before = c.host.requests().size();
        // The answer says whether this request stored the file, so that a cancelled form
        // takes back only what it brought.
        for (const char* stored_now : {"true", "false"}) {
            // The first pass downloads and answers "new": true; the second finds the file already
            // in covers/ and answers false.
            const http_reply reply = keep(c.url);
            EXPECT_EQ(reply.status, 200) << c.url << reply.body;
            EXPECT_EQ(reply.body,
                      R"({"path": "covers/)" + c.name + R"(", "new": )" + stored_now + "}")
                << c.url;
        }
        // The second request found the file and asked nobody.
        const auto asked = c.host.requests();
        // Only the first of the two requests reached the provider, and it asked for the path of
        // the catalogue URL, for example /t/p/w300/abc_D-9.png.
        ASSERT_EQ(asked.size(), asked_before + 1) << c.url;
        EXPECT_EQ(asked.back().method, "GET");
        EXPECT_EQ(asked.back().target, c.asked_path);
        EXPECT_EQ(read_file(covers() / c.name), c.answer.body) << c.url;

        const http_reply served = get(server->port(), "/api/covers/" + c.name);
        EXPECT_EQ(served.status, 200) << c.name;
        EXPECT_EQ(served.body, c.answer.body) << c.name;
        // The media type comes from the stored bytes, so the WebP bytes fetched from an address
        // ending .jpg are served as image/webp.
        EXPECT_EQ(served.header("Content-Type"), c.media_type) << c.name;
        EXPECT_EQ(served.header("Content-Length"), std::to_string(c.answer.body.size()));
        EXPECT_EQ(served.header("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(served.header("Cache-Control"), "no-cache");
    }
    // Exactly the four images are left, so no temporary file from a download remains in covers/.
    EXPECT_EQ(stored_names(),
              (std::vector<std::string>{"openlibrary-12345-M.jpg", "tmdb-original-abc.jpg",
                                        "tmdb-w300-abc_D-9.png", "tmdb-w92-xyz.webp"}));
}

TEST_F(Covers, AddressesOtherThanTheCatalogueImagesAre400AndAskNobody) {
    // Each address breaks a rule the server checks: https only; no query, fragment, user or port;
    // the exact host; the /b/id/<number>-<S|M|L> or /t/p/<size>/<name> path; no dot segments,
    // encoded or not; a known size; an image extension.
    for (const std::string url : {
             "https://example.com/b/id/1-M.jpg",
             "http://covers.openlibrary.org/b/id/1-M.jpg",
             "https://covers.openlibrary.org/b/id/1-M.jpg?x=1",
             "https://covers.openlibrary.org/b/id/1-M.jpg#top",
             "https://user@covers.openlibrary.org/b/id/1-M.jpg",
             "https://covers.openlibrary.org:8443/b/id/1-M.jpg",
             "https://covers.openlibrary.org.example.com/b/id/1-M.jpg",
             "https://covers.openlibrary.org/b/isbn/9780140328721-M.jpg",
             "https://covers.openlibrary.org/b/id/1-X.jpg",
             "https://covers.openlibrary.org/b/id/../../1-M.jpg",
             "https://image.tmdb.org/t/p/w300/../x.jpg",
             "https://image.tmdb.org/t/p/w300/a%2e.jpg",
             "https://image.tmdb.org/t/p/w300/a.svg",
             "https://image.tmdb.org/t/p/huge/a.jpg",
             "file:///etc/passwd",
             "",
         }) {
        const http_reply reply = keep(url);
        EXPECT_EQ(reply.status, 400) << url;
        const std::string error = error_text(reply);
        // The error quotes the address as it was sent, the empty one included.
        EXPECT_TRUE(contains(error, "The address " + url + " is not")) << error;
    }
    // A missing, numeric or null url is refused before the address is checked.
    for (const std::string body : {R"({})", R"({"url": 5})", R"({"url": null})"}) {
        const http_reply reply = post(server->port(), "/api/covers", body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(error_text(reply), "'url' must be text") << body;
    }
    // A page elsewhere may not have the server fetch anything either.
    const http_reply foreign =
        keep("https://covers.openlibrary.org/b/id/1-M.jpg", "Origin: https://evil.example\r\n");
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(downloads(), 0u);
    // No refused request may even create the covers/ folder.
    EXPECT_FALSE(fs::exists(covers()));
}

TEST_F(Covers, FailedDownloadsAre502AndStoreNothing) {
    scripted_answer too_big = image(jpeg);
    // 11 MiB is above the 10 MiB limit the error names.
    too_big.body.resize(11 * 1024 * 1024, 'x');
    scripted_answer slow = image(jpeg);
    // The 3 s delay is longer than the 1 s limit this fixture starts the server with.
    slow.delay = 3s;
    // A redirect to a host that would answer with an image: it must not be followed.
    scripted_answer moved{301, "", "text/html"};
    // The Location points at the TMDB provider, which would answer with a PNG; the request count
    // checked after the loop shows it was never asked.
    moved.location = tmdb.base_url() + "/t/p/w300/p.png";
    const struct {
        const char* what;
        scripted_answer answer;
        std::string reason;
    } cases[] = {
        {"too big", too_big, "the image is larger than 10 MiB"},
        {"a page, not an image",
         {200, "<!DOCTYPE html><html><body>Hi</body></html>", "text/html"},
         "not a JPEG, PNG, WebP or GIF image"},
        {"not found", {404, "Not Found", "text/plain"}, "status 404"},
        {"moved elsewhere", moved, "status 301"},
        {"slower than the limit", slow, "no image within 1 seconds"},
    };
    for (const auto& c : cases) {
        open_library.answer_with(c.answer);
        const auto began = steady::now();
        const http_reply reply = keep("https://covers.openlibrary.org/b/id/7-L.jpg");
        EXPECT_EQ(reply.status, 502) << c.what;
        const std::string error = error_text(reply);
        EXPECT_TRUE(
            contains(error, "The cover could not be downloaded from covers.openlibrary.org: "))
            << error;
        EXPECT_TRUE(contains(error, c.reason)) << c.what << ": " << error;
        // Each refusal comes within 2.5 s, so the slow answer is cut off near the 1 s limit rather
        // than waited out for 3 s.
        EXPECT_LT(steady::now() - began, 2500ms) << c.what;
        // Nothing is left in covers/, temporary files included.
        EXPECT_EQ(stored_names(), std::vector<std::string>{}) << c.what;
    }
    EXPECT_EQ(tmdb.requests().size(), 0u);

    // Nothing is expected to listen on this port, so the download fails to connect.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(free_port());
    // The fixture's server is stopped before a new one starts, pointed at the unreachable address.
    server.reset();
    server_options options;
    options.environment = {{"QUILLORA_OPEN_LIBRARY_COVERS_BASE_URL", nowhere}};
    server = std::make_unique<server_process>(std::move(options));
    const http_reply unreachable = keep("https://covers.openlibrary.org/b/id/7-L.jpg");
    EXPECT_EQ(unreachable.status, 502);
    EXPECT_TRUE(contains(error_text(unreachable), "from covers.openlibrary.org: "));
}

TEST_F(Covers, ASlowDownloadHoldsNoOtherRequest) {
    // A 10 s limit, so the 2 s delay below ends in success rather than a timeout.
    start("10");
    scripted_answer slow = image(jpeg);
    slow.delay = 2s;
    open_library.answer_with(slow);
    auto pending = std::async(std::launch::async,
                              [&] { return keep("https://covers.openlibrary.org/b/id/3-S.jpg"); });
    // Waits until the download is under way at the provider, so the requests below run while it is
    // still pending.
    ASSERT_TRUE(open_library.wait_for_requests(1, 5s));

    const auto asked = steady::now();
    EXPECT_EQ(get(server->port(), "/api/books").status, 200);
    EXPECT_EQ(keep("https://image.tmdb.org/t/p/w300/p.png").status, 200);
    // Both the table read and a second cover download finish within 1 s while the first download
    // waits out its 2 s delay.
    EXPECT_LT(steady::now() - asked, 1s);

    const http_reply reply = pending.get();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"path": "covers/openlibrary-3-S.jpg", "new": true})");
}

TEST_F(Covers, OnlyImagesInsideTheCoversFolderAreServed) {
    write_file(covers() / "good.jpg", jpeg);
    write_file(server->data_dir() / "outside.png", png);
    // The link lies inside covers/ but points out of it, so it must not be served; the link at the
    // next line stays inside and is served.
    fs::create_symlink("../outside.png", covers() / "leaves.png");
    fs::create_symlink("good.jpg", covers() / "stays.jpg");
    // A FIFO named like an image; reading it would block, so the name must be refused.
    ASSERT_EQ(::mkfifo((covers() / "fifo.jpg").c_str(), 0600), 0);
    fs::create_directory(covers() / "folder.jpg");
    // A .jpg name with bytes that are not an image is refused, so a page cannot be served as a
    // cover.
    write_file(covers() / "page.jpg", "<script>alert(1)</script>");
    write_file(covers() / ".hidden.jpg", jpeg);

    const http_reply inside = get(server->port(), "/api/covers/stays.jpg");
    EXPECT_EQ(inside.status, 200);
    EXPECT_EQ(inside.body, jpeg);
    // Every name gets 404 with a JSON error: ways out of the folder, encoded or not; empty and
    // hidden names; a link that leaves; things that are not regular image files; a missing file;
    // and a query string.
    for (const std::string name : {
             "../outside.png",
             "%2e%2e/outside.png",
             "..%2foutside.png",
             "..",
             "",
             ".hidden.jpg",
             "leaves.png",
             "fifo.jpg",
             "folder.jpg",
             "page.jpg",
             "missing.jpg",
             "good.jpg?v=1",
         }) {
        const http_reply reply = get(server->port(), "/api/covers/" + name);
        EXPECT_EQ(reply.status, 404) << name;
        EXPECT_FALSE(error_text(reply).empty()) << name;
    }
}

TEST_F(Covers, ACoverNoEntryNamesCanBeDiscardedAndOneInUseStays) {
    write_file(covers() / "kept.jpg", jpeg);
    write_file(covers() / "cancelled.jpg", jpeg);
    // The movie row names covers/kept.jpg in its cover column, so that file is in use.
    write_file(server->data_dir() / "movies.csv",
               "title,director,year,my_rating,date_watched,recommended_by,id,summary_path,cover\r\n"
               "Heat,Michael Mann,1995,5,2026-01-02,,m1,,covers/kept.jpg\r\n");
    const auto discard = [this](const std::string& path) {
        return post(server->port(), "/api/covers/discard", json{{"path", path}}.dump());
    };
    const struct {
        std::string path;
        std::string answer;
    } cases[] = {
        {"covers/kept.jpg", R"({"discarded": false})"},
        {"covers/cancelled.jpg", R"({"discarded": true})"},
        {"covers/cancelled.jpg", R"({"discarded": false})"},
    };
    for (const auto& c : cases) {
        const http_reply reply = discard(c.path);
        EXPECT_EQ(reply.status, 200) << c.path << reply.body;
        EXPECT_EQ(reply.body, c.answer) << c.path;
    }
    EXPECT_EQ(stored_names(), std::vector<std::string>{"kept.jpg"});

    // Paths that are not a plain file name under covers/ are refused with 400, and the error
    // quotes the path as sent.
    for (const std::string path : {"covers/../movies.csv", "movies.csv", "covers/", "covers/.x"}) {
        const http_reply reply = discard(path);
        EXPECT_EQ(reply.status, 400) << path;
        EXPECT_NE(error_text(reply).find(path), std::string::npos) << reply.body;
    }
    // The traversal to movies.csv deleted nothing.
    EXPECT_TRUE(fs::exists(server->data_dir() / "movies.csv"));
}

} // namespace
} // namespace quillora::testing
