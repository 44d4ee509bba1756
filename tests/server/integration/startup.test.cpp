// Start-up: command line, the choice of the data directory, the two start lines, and the
// ways start-up fails.
#include "data_files.hpp"
#include "expected_answers.hpp"
#include "server_process.hpp"

#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillora::testing {
namespace {

namespace fs = std::filesystem;

// Starts a server with `arguments` and --port on a free port.
std::unique_ptr<server_process> start_with(std::vector<std::string> arguments,
                                           server_options options = {}) {
    options.port = free_port();
    options.arguments = std::move(arguments);
    options.arguments.push_back("--port");
    options.arguments.push_back(std::to_string(*options.port));
    return std::make_unique<server_process>(std::move(options));
}

void write_bootstrap_file(const fs::path& home, const std::string& content) {
    const fs::path folder = home / ".config" / "com.quillora.mediajournal";
    fs::create_directories(folder);
    std::ofstream(folder / "config", std::ios::binary) << content;
}

// A copy of the server in a resource folder of the test's own, so that the default data
// directory beside its page folder is created there and not in the build.
fs::path copy_server_into(const fs::path& resources) {
    const fs::path binary = resources / "frontend" / "quillora-server";
    fs::create_directories(binary.parent_path());
    fs::copy_file(server_binary(), binary);
    return binary;
}

TEST(Startup, PrintsTheTwoStartLinesAndServes) {
    server_process server;
    EXPECT_EQ(server.output(), start_lines(server.port(), server.data_dir().string()));
    EXPECT_TRUE(fs::is_directory(server.data_dir()));
    EXPECT_EQ(get(server.port(), "/api/books").status, 200);
}

TEST(Startup, DataDirectoryFromTheCommandLine) {
    // {S} stands for a scratch folder, {HOME} for the server's home.
    const struct {
        std::vector<std::string> arguments;
        std::string printed;
        std::string offered; // to setup, and not made before it
    } cases[] = {
        {{"--data-dir", "{S}/a"}, "{S}/a", "{S}/a"},
        {{"--data-dir={S}/b"}, "{S}/b", "{S}/b"},
        {{"--data", "{S}/c"}, "{S}/c", "{S}/c"},
        {{"--data-d={S}/d"}, "{S}/d", "{S}/d"},
        {{"serve", "--verbose", "--data-dir", "{S}/e", "-x", "--colour=no", "extra"},
         "{S}/e",
         "{S}/e"},
        {{"--data-dir", "{S}//f/./g//"}, "{S}/f/g", "{S}/f/g"},
        {{"--data-dir", "{S}/new/parents/h"}, "{S}/new/parents/h", "{S}/new/parents/h"},
        {{"--data-dir", "{S}/i/../j"}, "{S}/i/../j", "{S}/j"},
        {{"--data-dir", "~/journal"}, "{HOME}/journal", "{HOME}/journal"},
        // Relative to the home folder, as with `~/`: never inside the page folder it serves.
        {{"--data-dir", "relative//k/."}, "{HOME}/relative/k", "{HOME}/relative/k"},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const auto fill = [&](std::string text, const server_process* server) {
            text = replace_all(std::move(text), "{S}", scratch.path().string());
            if (server != nullptr) {
                text = replace_all(std::move(text), "{HOME}", server->home().string());
            }
            return text;
        };
        std::vector<std::string> arguments;
        for (const std::string& argument : test.arguments) {
            arguments.push_back(fill(argument, nullptr));
        }
        const auto server = start_with(arguments);
        EXPECT_EQ(server->output(), start_lines(server->port(), fill(test.printed, server.get())))
            << test.arguments.front();
        EXPECT_FALSE(fs::exists(fill(test.offered, server.get()))) << test.offered;
    }
}

TEST(Startup, DataDirectoryFromTheBootstrapFileElseBesideThePageFolder) {
    // {S} stands for a scratch folder, {HOME} for the server's home; "default" for the
    // folder quillora_data beside the page folder.
    const struct {
        std::optional<std::string> bootstrap;
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {"  {S}/saved \n", {}, "{S}/saved"},
        {"~/from-config\n", {}, "{HOME}/from-config"},
        {"{S}//x/./y/", {}, "{S}/x/y"},
        {"{S}/saved", {"--data-dir", "{S}/given"}, "{S}/given"},
        {"{S}/saved", {"--data-dir="}, "{S}/saved"},
        {"{S}/saved", {"--data="}, "{S}/saved"},
        {"{S}/saved", {"--data-dir", ""}, "{S}/saved"},
        {" \n\t \r\n", {}, "default"},
        {"", {}, "default"},
        {std::nullopt, {}, "default"},
        {std::nullopt, {"--data-dir="}, "default"},
    };
    for (const auto& test : cases) {
        temporary_folder scratch;
        const std::string s = scratch.path().string();
        server_options options;
        options.binary = copy_server_into(scratch.path() / "resources");
        if (test.bootstrap) {
            const std::string content = replace_all(*test.bootstrap, "{S}", s);
            options.prepare_home = [content](const fs::path& home) {
                write_bootstrap_file(home, content);
            };
        }
        std::vector<std::string> arguments;
        for (const std::string& argument : test.arguments) {
            arguments.push_back(replace_all(argument, "{S}", s));
        }
        const auto server = start_with(arguments, options);
        const std::string expected = test.expected == "default"
                                         ? s + "/resources/quillora_data"
                                         : replace_all(replace_all(test.expected, "{S}", s),
                                                       "{HOME}", server->home().string());
        EXPECT_EQ(server->output(), start_lines(server->port(), expected))
            << test.bootstrap.value_or("(no file)");
        // A saved folder that is missing is never made anew; another is made by setup.
        EXPECT_FALSE(fs::exists(expected)) << expected;
    }
}

TEST(Startup, HelpPrintsUsageAndEndsWithoutServing) {
    temporary_folder home;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-h"},
          {"--help"},
          {"--data-dir", (home.path() / "not-made").string(), "--help"}}) {
        const finished_run run = run_to_end(arguments, home.path());
        EXPECT_EQ(run.exit_status, 0) << arguments.front();
        EXPECT_NE(run.out.find("Quillora Server"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Path to data directory"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("running at"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(home.path() / "not-made"));
}

TEST(Startup, DataDirOptionWithoutValueIsAUsageError) {
    temporary_folder home;
    const finished_run run = run_to_end({"--data-dir"}, home.path());
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("running at"), std::string::npos) << run.out;
}

TEST(Startup, ADataDirectoryThatCannotBeCreatedFailsTheFirstWriteNamingIt) {
    temporary_folder scratch;
    std::ofstream(scratch.path() / "a-file") << "in the way";
    const fs::path data_dir = scratch.path() / "a-file" / "data";
    const auto server = start_with({"--data-dir", data_dir.string()});
    EXPECT_EQ(server->output(), start_lines(server->port(), data_dir.string()));
    const http_reply reply = post(server->port(), "/api/config", R"({"AI_PROVIDER": "gemini"})");
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(reply.body.find(data_dir.string()), std::string::npos) << reply.body;
}

TEST(Startup, FailsWhenTheBootstrapFileCannotBeRead) {
    temporary_folder home;
    // A folder in the file's place exists but can't be read as a file, even by root.
    fs::create_directories(home.path() / ".config" / "com.quillora.mediajournal" / "config");
    const finished_run run = run_to_end(
        {"--data-dir", (home.path() / "data").string(), "--port", std::to_string(free_port())},
        home.path());
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.err.find("config"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

// A listening socket that holds a port of 127.0.0.1 (or ::1) for the length of a test.
class port_holder {
public:
    explicit port_holder(bool ipv6 = false)
        : fd_(::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_storage address{};
        socklen_t length = 0;
        if (ipv6) {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
            v6.sin6_family = AF_INET6;
            v6.sin6_addr = in6addr_loopback;
            length = sizeof v6;
        } else {
            auto& v4 = reinterpret_cast<sockaddr_in&>(address);
            v4.sin_family = AF_INET;
            v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof v4;
        }
        auto* named = reinterpret_cast<sockaddr*>(&address);
        if (::bind(fd_, named, length) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, named, &length) != 0) {
            throw std::runtime_error("cannot hold a port");
        }
        port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                           : reinterpret_cast<sockaddr_in&>(address).sin_port);
    }
    port_holder(const port_holder&) = delete;
    port_holder& operator=(const port_holder&) = delete;
    ~port_holder() { ::close(fd_); }
    unsigned short port() const { return port_; }

private:
    int fd_;
    unsigned short port_ = 0;
};

// The window asks for localhost, which may lead to ::1 as well as 127.0.0.1: the server holds
// the port on both, and another program on either ends it with its own status (3), which
// the shell reads, and one line.
TEST(Startup, TakenPortEndsTheServerWithOneLineNamingThePort) {
    for (const bool ipv6 : {false, true}) {
        temporary_folder home;
        const port_holder taken(ipv6);
        // The folder another Quillora on the port may be serving, in the middle of a write.
        const fs::path data_dir = home.path() / "data";
        const fs::path write_in_progress = data_dir / ".books.csv.quillora-tmp-a1b2c3";
        write_file(data_dir / "books.csv", "title\r\n");
        write_file(write_in_progress, "title\r\n");
        const finished_run run = run_to_end(
            {"--data-dir", data_dir.string(), "--port", std::to_string(taken.port())}, home.path());
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.out, "") << "a server without its port said it was running";
        EXPECT_TRUE(fs::exists(write_in_progress)) << "another server's write was taken away";
        EXPECT_FALSE(fs::exists(data_dir / ".stignore"));
        EXPECT_EQ(run.err, "quillora-server: port " + std::to_string(taken.port()) + " on " +
                               (ipv6 ? "::1" : "127.0.0.1") +
                               " is already in use by another program\n");
    }
}

// The shell proves that the server on the port is the one it started: the secret it handed
// over in the environment comes back on the readiness route, and only then.
TEST(Startup, ReadinessRouteAnswersTheSecretFromTheEnvironment) {
    const struct {
        std::map<std::string, std::string> environment;
        std::string body;
    } cases[] = {
        {{{"QUILLORA_LAUNCH_SECRET", "3f9a0c"}}, R"({"ready": true, "secret": "3f9a0c"})"},
        {{}, R"({"ready": true})"},
        {{{"QUILLORA_LAUNCH_SECRET", ""}}, R"({"ready": true})"},
    };
    for (const auto& test : cases) {
        server_options options;
        options.environment = test.environment;
        server_process server(std::move(options));
        const http_reply reply = get(server.port(), "/api/ready");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, test.body);
    }
}

TEST(Startup, NewServerBindsAtOnceWhereAKilledOneServed) {
    temporary_folder scratch;
    const unsigned short port = free_port();
    server_options options;
    options.port = port;
    options.arguments = {"--data-dir", (scratch.path() / "data").string(), "--port",
                         std::to_string(port)};
    {
        server_process first(options);
        // The server closes first, so its side of these connections lingers in TIME_WAIT.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(get(port, "/api/books").answered);
        }
    }
    server_process second(options);
    EXPECT_EQ(get(port, "/api/books").status, 200);
}

} // namespace
} // namespace quillora::testing
