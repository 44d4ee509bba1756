// The start procedure with a stand-in server program: the three records, the child's working
// folder, arguments and output lines, the fatal failures, and the slot's stop.
#include "supervisor/start_procedure.hpp"

#include "test_files.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace quillora::shell {
namespace {

namespace fs = std::filesystem;

using testing::read_text;

// The file's text once it is there (written whole, by a rename), within five seconds.
std::string wait_for(const fs::path& file) {
    testing::wait_for_text(file, "\n", std::chrono::seconds(5));
    return read_text(file);
}

class start_procedure : public ::testing::Test {
private:
    // Declared before the paths below because members are initialised in declaration order, and
    // those paths read root_.path().
    testing::temporary_folder root_;

protected:
    // A resource folder whose name needs escapes in the log.
    const fs::path resources = root_.path() / "res \"q\" \\b";
    const fs::path page = resources / "frontend";
    const fs::path program = page / "quillora-server";
    std::vector<std::string> records;
    std::vector<std::string> output; // the child's lines, in the order they were read
    int attempts = 0;

    // The program is a shell script made executable for its owner only; it runs with the page
    // folder as its working folder, so the files it writes appear there.
    void write_program(const std::string& script) {
        fs::create_directories(page);
        std::ofstream(program) << "#!/bin/sh\n" << script;
        fs::permissions(program, fs::perms::owner_all);
    }

    // The probe answers ours only on the attempt whose count equals ready_at, so ready_at 0 is
    // never reached and the probe gives up. The pause hook calls next at once, so the whole probe
    // runs inside start_server.
    supervisor_io io(int ready_at) {
        return {[this] { return resources; },
                [this](const std::string& record) { records.push_back(record); },
                [this, ready_at](std::function<void(probe_answer)> answered) {
                    answered(++attempts == ready_at ? probe_answer::ours
                                                    : probe_answer::nothing_listening);
                },
                [](auto, std::function<void()> next) { next(); }};
    }

    // The start, with the probe's pauses ended at once.
    server_start start(const std::vector<std::string>& arguments, server_process& slot,
                       int ready_at) {
        // The answer callback has already run when start_server returns, because no pause waits;
        // an empty optional means the probe never ended.
        std::optional<server_start> answer;
        start_server({arguments,
                      {{"QUILLORA_LAUNCH_SECRET", "s3cret"}},
                      nullptr,
                      [this](const std::string& line) { output.push_back(line); }},
                     slot, io(ready_at), [&answer](const server_start& start) { answer = start; });
        // EXPECT rather than ASSERT because this helper returns a value; a default server_start is
        // handed back on failure.
        EXPECT_TRUE(answer) << "the probe never ended";
        return answer.value_or(server_start{});
    }
};

TEST_F(start_procedure, StartsTheServerInThePageFolderAndWaitsForIt) {
    // Each file is written under a temporary name and renamed, so wait_for never reads half a
    // file. The readlink line shows what standard output and error are connected to, and exec
    // sleep keeps the child alive so the slot still holds it.
    write_program("printf '%s|%s|%s\\n' \"$0\" \"$*\" \"$QUILLORA_LAUNCH_SECRET\" > started.tmp\n"
                  "streams=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)\n"
                  "echo \"$streams\" > streams.tmp\n"
                  "mv started.tmp started; mv streams.tmp streams\n"
                  "echo 'said on standard output'; echo 'said on standard error' >&2\n"
                  "exec sleep 30\n");
    server_process slot;
    // Ready on the third probe attempt, which the last record reports as 200ms.
    const server_start answer = start({"--port", "9123"}, slot, 3);

    EXPECT_EQ(answer.end, probe_end::ready);
    EXPECT_EQ(answer.program, program);
    // The secret goes through the environment, never the command line.
    EXPECT_EQ(wait_for(page / "started"), program.string() + "|--port 9123|s3cret\n");
    const std::string streams = wait_for(page / "streams");
    // Both descriptors must be pipes: the first line starts with pipe: and so does a later one.
    EXPECT_TRUE(streams.starts_with("pipe:") && streams.find("\npipe:") != std::string::npos)
        << streams;
    // The lines arrive on the main loop, in either order across the two streams.
    while (output.size() < 2) {
        g_main_context_iteration(nullptr, TRUE);
    }
    // Sorted because the order across the two streams is not fixed.
    std::sort(output.begin(), output.end());
    EXPECT_EQ(output,
              (std::vector<std::string>{"said on standard error", "said on standard output"}));
    ASSERT_EQ(records.size(), 3u);
    // Built from the parent folder so only the escaped last part is spelled out by hand.
    EXPECT_EQ(records[0],
              "Starting Python server from: \"" +
                  (resources.parent_path() / R"(res \"q\" \\b/frontend/quillora-server)").string() +
                  "\"");
    ASSERT_TRUE(records[1].starts_with("Python server started with PID: "));
    EXPECT_EQ(records[2], "Server ready after 200ms");

    // The PID is the text after the last space of the second record.
    const pid_t pid = std::stoi(records[1].substr(records[1].rfind(' ') + 1));
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd"), page);
    ASSERT_TRUE(slot.holds_child());

    slot.stop();
    int status = 0;
    // Reaping succeeds here, so the child killed by stop was still waiting to be collected.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(slot.holds_child());
    // A second stop finds the slot empty and changes nothing.
    slot.stop();
    EXPECT_FALSE(slot.holds_child());
}

TEST_F(start_procedure, AServerThatNeverAnswersIsNoError) {
    // The script exits at once, yet the start still ends normally once the probe gives up.
    write_program("exit 3\n");
    server_process slot;
    EXPECT_EQ(start({}, slot, 0).end, probe_end::gave_up);
    // With ready_at 0 no attempt answers ours, so the probe runs all 50 attempts.
    EXPECT_EQ(attempts, 50);
    // Only the starting and PID records; no ready record is written.
    EXPECT_EQ(records.size(), 2u);
    EXPECT_TRUE(slot.holds_child());
    slot.stop();
}

TEST_F(start_procedure, FailuresThatStopTheStartCarryTheirFixedTexts) {
    server_process slot;
    supervisor_io unresolvable = io(1);
    // The resolver's message is kept after a fixed prefix in the fatal error.
    unresolvable.resolve_resource_folder = []() -> fs::path {
        throw std::runtime_error("no executable path");
    };
    try {
        start_server({}, slot, unresolvable, [](const server_start&) {});
        FAIL() << "started without a resource folder";
    } catch (const fatal_error& error) {
        EXPECT_STREQ(error.what(), "failed to get resource dir: no executable path");
    }
    // Nothing is logged before the resource folder is known.
    EXPECT_TRUE(records.empty());

    // The folder exists but holds no program, so launching fails with the system's error text.
    fs::create_directories(page);
    try {
        start({}, slot, 1);
        FAIL() << "started a missing program";
    } catch (const fatal_error& error) {
        const std::string message = error.what();
        EXPECT_TRUE(message.starts_with("failed to start Python server: ")) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
    // Only the starting record is written, and no probe is made.
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(attempts, 0);
    EXPECT_FALSE(slot.holds_child());
}

} // namespace
} // namespace quillora::shell
