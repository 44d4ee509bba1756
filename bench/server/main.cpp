// server_bench: throughput, latency and memory of the built quillora-server on generated
// journal data. Every answer is checked, so a broken server cannot look fast.
#include "canned_server.hpp"
#include "fixtures.hpp"
#include "http_client.hpp"
#include "measure.hpp"
#include "report.hpp"
#include "server_process.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t large_table_rows = 10'000;
constexpr std::size_t small_table_rows = 100;
constexpr std::size_t log_count = 1'000;
constexpr std::size_t page_bytes = 5 * 1024;
constexpr std::size_t max_posts_per_phase = 500;
constexpr const char* csv_header =
    "title,author,year,my_rating,date_finished,recommended_by,id,summary_path\r\n";
constexpr std::string_view gemini_path = "/v1beta/models/gemini-2.0-flash-lite:generateContent";
constexpr std::string_view relay_key = "bench-key";
// What the page sends for a reaction, and what the server must make of the stand-in's answer.
constexpr std::string_view relay_request =
    R"({"model":"claude-sonnet-4-20250514","max_tokens":300,)"
    R"("messages":[{"role":"user","content":"Write a reaction."}]})";
constexpr std::string_view relay_answer = R"({"content": [{"text": "A short reaction."}]})";
// The request the server sends the provider for `relay_request`, for the direct run.
constexpr std::string_view gemini_request =
    R"({"contents":[{"role":"user","parts":[{"text":"User: Write a reaction.\n\n"}]}]})";

struct options {
    fs::path server = QUILLORA_SERVER_BINARY;
    std::optional<fs::path> out;
    seconds duration{2.0};
    seconds warm_up{0.5};
    unsigned clients = 4;
    std::set<std::string> only;
    std::vector<std::string> wrapper;
    std::string commit;
    bool keep = false;
};

void print_usage(std::ostream& out) {
    out << "usage: server_bench [--server PATH] [--out FILE] [--duration S] [--warm-up S]\n"
           "                    [--clients N] [--scenario KEY[,KEY...]] [--wrap 'CMD ARGS']\n"
           "                    [--commit TEXT] [--keep]\n\n"
           "Scenario keys: books-100, books-10k, post-10k, logs-1k, static, empty, config-get,\n"
           "               config-post, relay, floor\n";
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

std::optional<options> read_options(int argc, char* argv[]) {
    options parsed;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            print_usage(std::cout);
            std::exit(0);
        }
        if (name == "--keep") {
            parsed.keep = true;
            continue;
        }
        if (i + 1 >= argc) {
            print_usage(std::cerr);
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (name == "--server") {
            parsed.server = fs::absolute(value);
        } else if (name == "--out") {
            parsed.out = value;
        } else if (name == "--duration") {
            parsed.duration = seconds(std::stod(value));
        } else if (name == "--warm-up") {
            parsed.warm_up = seconds(std::stod(value));
        } else if (name == "--clients") {
            parsed.clients = static_cast<unsigned>(std::max(1, std::stoi(value)));
        } else if (name == "--scenario") {
            for (const std::string& key : split(value, ',')) {
                parsed.only.insert(key);
            }
        } else if (name == "--wrap") {
            parsed.wrapper = split(value, ' ');
        } else if (name == "--commit") {
            parsed.commit = value;
        } else {
            print_usage(std::cerr);
            return std::nullopt;
        }
    }
    return parsed;
}

void on_interrupt(int) {
    interrupted = true;
}

std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

[[noreturn]] void wrong(const std::string& what) {
    throw std::runtime_error("wrong answer: " + what);
}

void expect_ok(const reply& answer) {
    if (answer.status != 200) {
        // The status line, and the body where it was kept: an error answer says what failed.
        wrong("status " + std::to_string(answer.status) + " instead of 200" +
              (answer.head.empty()
                   ? " (no answer)"
                   : ": " + answer.head.substr(0, answer.head.find("\r\n")) +
                         (answer.body.empty() ? "" : " " + answer.body.substr(0, 200))));
    }
}

void expect_json(const reply& answer, char open, char close) {
    expect_ok(answer);
    const std::string type = header_value(answer.head, "Content-Type");
    if (type != "application/json") {
        wrong("Content-Type '" + type + "'");
    }
    if (answer.body.size() < 2 || answer.body.front() != open || answer.body.back() != close) {
        wrong("body is not a JSON " + std::string(open == '[' ? "array" : "object") + ": " +
              answer.body.substr(0, 80));
    }
}

// A folder removed with everything in it unless asked to keep it.
class work_folder {
public:
    explicit work_folder(bool keep) : keep_(keep) {
        std::string pattern = (fs::temp_directory_path() / "quillora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder: " +
                                     std::string(std::strerror(errno)));
        }
        path_ = pattern;
    }
    work_folder(const work_folder&) = delete;
    work_folder& operator=(const work_folder&) = delete;
    ~work_folder() {
        if (keep_) {
            std::cerr << "kept " << path_.string() << "\n";
            return;
        }
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool keep_;
};

// One row of the results: the data it needs, the request it makes and what a right answer
// looks like.
struct scenario {
    std::string key;
    std::string name;
    std::function<void(const fs::path& data_dir)> prepare{};
    std::function<std::string(unsigned short port, std::uint64_t serial)> request{};
    // Thorough check of one whole answer; returns the body size every later answer must have.
    std::function<std::size_t(const reply&)> validate{};
    // Runs before each phase, e.g. to reset a table the requests change.
    std::function<void(const fs::path& data_dir)> before_phase{};
    // Runs after each phase with its number of requests, e.g. to check what they changed.
    std::function<void(const fs::path& data_dir, std::size_t requests)> after_phase{};
    std::size_t max_requests_per_phase = 1'000'000;
    // A line for the report's notes, given the requests of the sequential and concurrent runs.
    std::function<std::string(std::size_t sequential, std::size_t concurrent)> note{};
    // Variables set for this scenario's server (name, value).
    std::vector<std::pair<std::string, std::string>> environment{};
};

struct fixtures {
    std::string large_csv;
    std::string small_csv;
    std::string large_first_id;
    std::string small_first_id;
    std::vector<std::pair<std::string, std::string>> logs; // path under data dir, text
    std::size_t log_bytes = 0;
    std::string page;
    settings_list settings;
};

fixtures make_fixtures() {
    fixtures made;
    const std::vector<book_row> rows = make_books(large_table_rows, 1);
    made.large_csv = books_csv(rows);
    made.large_first_id = rows.front().id;
    const std::vector<book_row> small(rows.begin(),
                                      rows.begin() + static_cast<std::ptrdiff_t>(small_table_rows));
    made.small_csv = books_csv(small);
    made.small_first_id = small.front().id;
    for (std::size_t i = 0; i < rows.size() && made.logs.size() < log_count; ++i) {
        if (!rows[i].summary_path.empty()) {
            std::string text = log_markdown(rows[i], static_cast<std::uint32_t>(i));
            made.log_bytes += text.size();
            made.logs.emplace_back(rows[i].summary_path, std::move(text));
        }
    }
    if (made.logs.size() != log_count) {
        throw std::logic_error("too few rows with a log");
    }
    made.page = page_html(page_bytes);
    made.settings = make_settings(1);
    return made;
}

std::size_t csv_rows(const fs::path& file) {
    return count_of(read_file(file), "\r\n") - 1;
}

// The `key=value` lines of a settings file, in order.
settings_list read_env(const fs::path& file) {
    settings_list settings;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (!line.starts_with('#') && equals != std::string::npos) {
            settings.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return settings;
}

// The settings with `key` set to `value`, or left out when `value` is empty.
settings_list with_setting(settings_list settings, std::string_view key, std::string_view value) {
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [&](const auto& setting) { return setting.first == key; });
    if (value.empty()) {
        settings.erase(found);
    } else {
        found->second = value;
    }
    return settings;
}

// Checks a JSON object answer whose body must be exactly `expected`.
std::function<std::size_t(const reply&)> object_body_validator(std::string_view expected) {
    return [expected](const reply& answer) {
        expect_json(answer, '{', '}');
        if (answer.body != expected) {
            wrong("body " + answer.body.substr(0, 160));
        }
        return answer.body.size();
    };
}

// The request the relay must send the provider: its path and the key of the settings.
bool is_gemini_request(std::string_view head) {
    return head.starts_with("POST " + std::string(gemini_path) + " HTTP/1.1\r\n") &&
           header_value(head, "x-goog-api-key") == relay_key;
}

// `provider_port`: the stand-in provider the relay scenario's server is sent to.
std::vector<scenario> make_scenarios(const fixtures& data, unsigned short provider_port) {
    const auto get = [](std::string target) {
        return [target](unsigned short port, std::uint64_t) { return get_request(port, target); };
    };
    const auto table_validator = [](std::size_t rows, std::string first_id) {
        return [rows, first_id](const reply& answer) {
            expect_json(answer, '[', ']');
            if (const std::size_t got = count_of(answer.body, "{\"title\": "); got != rows) {
                wrong(std::to_string(got) + " rows instead of " + std::to_string(rows));
            }
            if (answer.body.find("\"id\": \"" + first_id + "\"") == std::string::npos) {
                wrong("the first row's id is missing");
            }
            // Each row has over 100 bytes of member names alone.
            if (answer.body.size() < rows * 120) {
                wrong("body of " + std::to_string(answer.body.size()) + " bytes is too short");
            }
            return answer.body.size();
        };
    };
    const auto write_books = [](const std::string* csv) {
        return [csv](const fs::path& dir) { write_file(dir / "books.csv", *csv); };
    };
    const auto write_env = [](const settings_list& settings) {
        return [text = env_text(settings)](const fs::path& dir) { write_file(dir / ".env", text); };
    };
    const auto success_validator = [](const reply& answer) {
        expect_json(answer, '{', '}');
        if (answer.body != "{\"success\": true}") {
            wrong("body " + answer.body.substr(0, 80));
        }
        return answer.body.size();
    };

    std::vector<scenario> all;
    all.push_back({"books-100", "GET /api/books, 100 rows", write_books(&data.small_csv),
                   get("/api/books"), table_validator(small_table_rows, data.small_first_id),
                   nullptr, nullptr});
    all.push_back({"books-10k", "GET /api/books, 10,000 rows", write_books(&data.large_csv),
                   get("/api/books"), table_validator(large_table_rows, data.large_first_id),
                   nullptr, nullptr});
    all.push_back({"post-10k", "POST /api/books add, 10,000 rows", write_books(&data.large_csv),
                   [](unsigned short port, std::uint64_t serial) {
                       const std::string body = "{\"book\": " + book_json(make_new_book(serial)) +
                                                ", \"action\": \"add\"}";
                       return post_request(port, "/api/books", body);
                   },
                   success_validator, write_books(&data.large_csv),
                   [](const fs::path& dir, std::size_t requests) {
                       const std::size_t rows = csv_rows(dir / "books.csv");
                       if (rows != large_table_rows + requests) {
                           wrong("books.csv has " + std::to_string(rows) + " rows after " +
                                 std::to_string(requests) + " adds to " +
                                 std::to_string(large_table_rows));
                       }
                   },
                   max_posts_per_phase,
                   [](std::size_t sequential, std::size_t concurrent) {
                       return "books.csv is reset to " + format_count(large_table_rows) +
                              " rows before each phase and grows by one row per request within "
                              "it (at most " +
                              std::to_string(max_posts_per_phase) + "; this run: +" +
                              std::to_string(sequential) + " sequential, +" +
                              std::to_string(concurrent) + " concurrent).";
                   }});
    all.push_back(
        {"logs-1k", "GET /api/logs, 1,000 logs",
         [&data](const fs::path& dir) {
             fs::create_directories(dir / "logs" / "books");
             for (const auto& [path, text] : data.logs) {
                 write_file(dir / path, text);
             }
         },
         get("/api/logs"),
         [&data](const reply& answer) {
             expect_json(answer, '{', '}');
             if (const std::size_t got = count_of(answer.body, "\"logs/books/"); got != log_count) {
                 wrong(std::to_string(got) + " logs instead of " + std::to_string(log_count));
             }
             if (answer.body.find("\"" + data.logs.front().first + "\": \"# ") ==
                 std::string::npos) {
                 wrong("the first log is missing");
             }
             if (answer.body.size() < data.log_bytes) {
                 wrong("body is smaller than the logs it holds");
             }
             return answer.body.size();
         },
         nullptr, nullptr});
    all.push_back(
        {"static", "GET /page.html (5 kB file)", [](const fs::path&) {}, get("/page.html"),
         [&data](const reply& answer) {
             expect_ok(answer);
             if (answer.body != data.page) {
                 wrong("page.html differs from the file");
             }
             if (header_value(answer.head, "Content-Length") != std::to_string(data.page.size())) {
                 wrong("Content-Length " + header_value(answer.head, "Content-Length"));
             }
             if (!header_value(answer.head, "Content-Type").starts_with("text/html")) {
                 wrong("Content-Type " + header_value(answer.head, "Content-Type"));
             }
             return answer.body.size();
         },
         nullptr, nullptr});
    all.push_back({"empty", "GET /api/books, empty table",
                   [](const fs::path& dir) { write_file(dir / "books.csv", csv_header); },
                   get("/api/books"),
                   [](const reply& answer) {
                       expect_json(answer, '[', ']');
                       if (answer.body != "[]") {
                           wrong("body " + answer.body.substr(0, 80));
                       }
                       return answer.body.size();
                   },
                   nullptr, nullptr});
    all.push_back({
        .key = "config-get",
        .name = "GET /api/config, 7 settings",
        .prepare = write_env(data.settings),
        .request = get("/api/config"),
        .validate =
            [expected = settings_json(data.settings)](const reply& answer) {
                expect_json(answer, '{', '}');
                if (answer.body != expected) {
                    wrong("body " + answer.body.substr(0, 120) + " instead of " +
                          expected.substr(0, 120));
                }
                return answer.body.size();
            },
    });
    // Every request changes a setting the phase starts without, so the check after it shows
    // that the requests reached the file.
    const settings_list before_post = with_setting(data.settings, "AI_PROVIDER", "anthropic");
    all.push_back({
        .key = "config-post",
        .name = "POST /api/config, 1 setting",
        .prepare = write_env(before_post),
        .request =
            [](unsigned short port, std::uint64_t) {
                return post_request(port, "/api/config", R"({"AI_PROVIDER": "gemini"})");
            },
        .validate = success_validator,
        .before_phase = write_env(before_post),
        .after_phase =
            [expected = data.settings](const fs::path& dir, std::size_t) {
                if (read_env(dir / ".env") != expected) {
                    wrong(".env after the POSTs:\n" + read_file(dir / ".env"));
                }
            },
        .note =
            [](std::size_t, std::size_t) {
                return std::string(".env (the seven settings) is reset to AI_PROVIDER=anthropic "
                                   "before each phase; every request sets it to gemini, and the "
                                   "server rewrites the whole file each time.");
            },
    });
    all.push_back({
        .key = "relay",
        .name = "POST /api/messages, relayed",
        .prepare = write_env(
            with_setting(with_setting(data.settings, "GEMINI_API_KEY", std::string(relay_key)),
                         "AI_PROVIDER", "")),
        .request = [](unsigned short port,
                      std::uint64_t) { return post_request(port, "/api/messages", relay_request); },
        .validate = object_body_validator(relay_answer),
        .note =
            [](std::size_t, std::size_t) {
                return std::string(
                    "the server relays each request to a stand-in Gemini provider inside the "
                    "benchmark that answers at once; the next row is the same client posting "
                    "the server's provider request straight to the stand-in, and the relay "
                    "overhead is the difference of their p50. The server loads its HTTPS "
                    "library on the first relay request, before the measurement: hence the "
                    "higher peak RSS.");
            },
        .environment = {{"QUILLORA_GEMINI_BASE_URL",
                         "http://127.0.0.1:" + std::to_string(provider_port)},
                        // A proxy of the user's would otherwise sit between server and stand-in.
                        {"no_proxy", "127.0.0.1"}},
    });
    return all;
}

struct scenario_outcome {
    scenario_result result;
    std::vector<std::string> notes;
};

// Validation, warm-up, the sequential run and the concurrent run against `port`. With no
// `server` (the floor), server CPU and memory are left unknown.
scenario_outcome measure(const scenario& plan, unsigned short port, const options& settings,
                         const fs::path& data_dir, server_process* server) {
    scenario_outcome outcome;
    scenario_result& result = outcome.result;
    result.name = plan.name;

    std::size_t expected_bytes = 0;
    workload work;
    work.request = [&](std::uint64_t serial) { return plan.request(port, serial); };
    work.check = [&](const reply& answer) {
        expect_ok(answer);
        if (answer.body_bytes != expected_bytes) {
            wrong(std::to_string(answer.body_bytes) + " bytes instead of " +
                  std::to_string(expected_bytes));
        }
    };
    work.max_requests = plan.max_requests_per_phase;
    const auto phase = [&](auto&& body) {
        if (plan.before_phase) {
            plan.before_phase(data_dir);
        }
        const std::size_t requests = body();
        if (plan.after_phase) {
            plan.after_phase(data_dir, requests);
        }
        if (server != nullptr && !server->running()) {
            throw std::runtime_error("the server exited: " + server->errors());
        }
        return requests;
    };

    phase([&] {
        const reply first = exchange(port, work.request(work.next_serial++), true);
        expected_bytes = plan.validate(first);
        result.answer_bytes = expected_bytes;
        return std::size_t{1};
    });
    phase([&] { return run_sequential(port, work, settings.warm_up, 5).latencies_us.size(); });
    sequential_run latency;
    phase([&] {
        latency = run_sequential(port, work, settings.duration, 30);
        return latency.latencies_us.size();
    });
    result.latency_samples = latency.latencies_us.size();
    result.p50_us = percentile(latency.latencies_us, 0.50);
    result.p99_us = percentile(latency.latencies_us, 0.99);
    result.single_client_rps = static_cast<double>(result.latency_samples) / latency.seconds;

    const cpu_use cpu_before = server != nullptr ? server->cpu() : cpu_use{};
    concurrent_run load;
    phase([&] {
        load = run_concurrent(port, work, settings.duration, settings.clients);
        return load.requests;
    });
    result.concurrent_rps = static_cast<double>(load.requests) / load.seconds;
    if (server != nullptr) {
        const cpu_use cpu_after = server->cpu();
        const double per_request = 1e6 / static_cast<double>(load.requests);
        result.server_user_us_per_request =
            (cpu_after.user_seconds - cpu_before.user_seconds) * per_request;
        result.server_system_us_per_request =
            (cpu_after.system_seconds - cpu_before.system_seconds) * per_request;
        result.peak_rss_kib = server->memory().peak_kib;
    }
    if (plan.note) {
        outcome.notes.push_back(plan.name + ": " +
                                plan.note(result.latency_samples, load.requests));
    }
    return outcome;
}

scenario_outcome run_scenario(const scenario& plan, const options& settings, const fs::path& root,
                              const fs::path& page_dir) {
    const fs::path base = root / plan.key;
    const server_folders folders{base / "data", page_dir, base / "home", base};
    fs::create_directories(folders.data);
    fs::create_directories(folders.home);
    plan.prepare(folders.data);

    server_process server(settings.server, folders, settings.wrapper, plan.environment);
    // Let start-up finish touching its pages before idle memory is read.
    std::this_thread::sleep_for(300ms);
    const long idle_kib = server.memory().rss_kib;
    scenario_outcome outcome = measure(plan, server.port(), settings, folders.data, &server);
    outcome.result.idle_rss_kib = idle_kib;

    const std::string log = server.errors();
    if (const std::size_t at = log.find(" error: "); at != std::string::npos) {
        const std::size_t newline = log.rfind('\n', at);
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        const std::size_t end = log.find('\n', at);
        throw std::runtime_error("the server logged an error: " +
                                 log.substr(start, end == std::string::npos ? end : end - start));
    }
    server.stop();
    return outcome;
}

scenario floor_scenario() {
    return {"floor",
            "Floor: minimal answerer in the benchmark",
            nullptr,
            [](unsigned short port, std::uint64_t) { return get_request(port, "/api/books"); },
            [](const reply& answer) {
                expect_json(answer, '[', ']');
                return answer.body.size();
            },
            nullptr,
            nullptr};
}

scenario stand_in_scenario() {
    return {
        .key = "relay-direct",
        .name = "Stand-in provider, direct POST",
        .request =
            [](unsigned short port, std::uint64_t) {
                return post_request(port, gemini_path, gemini_request,
                                    "x-goog-api-key: " + std::string(relay_key) + "\r\n");
            },
        .validate = object_body_validator(gemini_body),
    };
}

std::string first_line_of(const fs::path& file, std::string_view prefix) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

std::string filesystem_name(const fs::path& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) {
        return "unknown";
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    case 0x794C7630:
        return "overlayfs";
    default:
        char text[32];
        std::snprintf(text, sizeof text, "type 0x%lx", static_cast<unsigned long>(info.f_type));
        return text;
    }
}

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + ", " + five + ", " + fifteen;
}

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

run_facts describe_run(const options& settings, const fs::path& root, const fixtures& data) {
    utsname system{};
    ::uname(&system);
    run_facts facts;
    facts.clients = settings.clients;
    std::string server = settings.server.string();
    if (!settings.commit.empty()) {
        server += " (commit " + settings.commit + ")";
    }
    if (!settings.wrapper.empty()) {
        std::string command;
        for (const std::string& word : settings.wrapper) {
            command += (command.empty() ? "" : " ") + word;
        }
        server += " run under `" + command + "`";
    }
    char method[512];
    std::snprintf(method, sizeof method,
                  "one new connection per request, answer read until the server closes; "
                  "%.1f s warm-up, then %.1f s sequential (latency and 1-client rate), then "
                  "%.1f s with %u concurrent clients; a fresh server per scenario",
                  settings.warm_up.count(), settings.duration.count(), settings.duration.count(),
                  settings.clients);
    facts.items = {
        {"Date", utc_now()},
        {"Load average at start", load_average()},
        {"Machine", first_line_of("/proc/cpuinfo", "model name") + ", " +
                        std::to_string(std::thread::hardware_concurrency()) + " CPUs, " +
                        std::string(system.sysname) + " " + system.release},
        {"Server", server + ", " + QUILLORA_BUILD_TYPE + " build"},
        {"Data folder", filesystem_name(root) + " (POST writes are flushed with fsync)"},
        {"Method", method},
        {"Fixtures", format_count(large_table_rows) + "-row books.csv of " +
                         format_bytes(data.large_csv.size()) + ", " + format_count(log_count) +
                         " logs of " + format_bytes(data.log_bytes / log_count) + " on average, " +
                         format_bytes(data.page.size()) + " page.html, a .env of " +
                         std::to_string(data.settings.size()) + " settings"},
    };
    double recent_load = 0;
    std::ifstream("/proc/loadavg") >> recent_load;
    if (recent_load > 0.5) {
        facts.notes.push_back(
            "Other work was running when the benchmark started (load average " + load_average() +
            "): the machine's CPUs are shared, so latencies are pessimistic. Rerun on an idle "
            "machine for figures to compare.");
    }
    facts.notes.insert(
        facts.notes.end(),
        {
            "req/s, 1 client is the sequential run's rate; client and server share the machine's "
            "CPUs, so the concurrent rate is bounded by both.",
            "Server CPU/req: the server's user + system time during the concurrent run divided by "
            "its requests (clock-tick resolution), and the kernel's share of it.",
            "Idle RSS: VmRSS shortly after start, before any request. Peak RSS: VmHWM at the end "
            "of the scenario.",
            "Floor: the same client against a trivial answerer inside the benchmark (same "
            "connection pattern, no work); what is above it is the server's own time.",
        });
    return facts;
}

std::vector<target_check> check_targets(const std::vector<scenario_result>& results,
                                        const std::vector<std::string>& keys) {
    std::vector<target_check> checks;
    const auto latency_target = [&](const std::string& key, const std::string& label,
                                    double limit_us) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                // Microseconds shown, so that a figure at the limit reads as over or under it.
                char measured[32];
                std::snprintf(measured, sizeof measured, "%.3f ms", results[i].p50_us / 1000);
                checks.push_back({label + " p50 < " + format_latency(limit_us), measured,
                                  results[i].p50_us < limit_us});
            }
        }
    };
    latency_target("books-10k", "GET /api/books, 10,000 rows:", 3000);
    latency_target("static", "GET /page.html (5 kB):", 200);
    latency_target("empty", "GET /api/books, empty table:", 200);
    const auto p50_of = [&](const std::string& key) -> std::optional<double> {
        const auto found = std::find(keys.begin(), keys.end(), key);
        return found == keys.end() ? std::nullopt
                                   : std::optional(results[found - keys.begin()].p50_us);
    };
    if (const auto relay = p50_of("relay"), direct = p50_of("relay-direct"); relay && direct) {
        const double added = *relay - *direct;
        char measured[64];
        std::snprintf(measured, sizeof measured, "%.3f ms (%.3f − %.3f)", added / 1000,
                      *relay / 1000, *direct / 1000);
        checks.push_back(
            {"Relay overhead: p50 added < " + format_latency(2000), measured, added < 2000});
    }
    long idle = -1;
    for (const scenario_result& result : results) {
        idle = std::max(idle, result.idle_rss_kib);
    }
    if (idle >= 0) {
        checks.push_back(
            {"Idle RSS < 8 MiB (highest of all scenarios)", format_mib(idle), idle < 8 * 1024});
    }
    return checks;
}

int run(const options& settings) {
    if (!fs::exists(settings.server)) {
        std::cerr << "server_bench: no server at " << settings.server << "\n";
        return 1;
    }
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);

    work_folder root(settings.keep);
    const fixtures data = make_fixtures();
    const fs::path page_dir = root.path() / "page";
    fs::create_directories(page_dir);
    write_file(page_dir / "page.html", data.page);

    const auto selected = [&](const std::string& key) {
        return settings.only.empty() || settings.only.contains(key);
    };
    // Started first: the relay scenario's server is given its address. One thread per
    // request in flight, from the server's relay threads or from the direct run's clients.
    std::optional<canned_server> provider;
    if (selected("relay")) {
        provider.emplace(gemini_answer(), std::max(4u, settings.clients), is_gemini_request);
    }
    const std::vector<scenario> plans = make_scenarios(data, provider ? provider->port() : 0);
    for (const std::string& key : settings.only) {
        const bool known = key == floor_scenario().key ||
                           std::any_of(plans.begin(), plans.end(),
                                       [&](const scenario& plan) { return plan.key == key; });
        if (!known) {
            std::cerr << "server_bench: no scenario '" << key << "'\n";
            print_usage(std::cerr);
            return 2;
        }
    }

    run_facts facts = describe_run(settings, root.path(), data);
    std::vector<scenario_result> results;
    std::vector<std::string> keys;
    for (const scenario& plan : plans) {
        if (!selected(plan.key)) {
            continue;
        }
        std::cerr << "measuring " << plan.name << " ..." << std::endl;
        scenario_outcome outcome = run_scenario(plan, settings, root.path(), page_dir);
        results.push_back(outcome.result);
        keys.push_back(plan.key);
        facts.notes.insert(facts.notes.end(), outcome.notes.begin(), outcome.notes.end());
        if (plan.key == "relay") {
            // The provider alone: what is above it in the relay row is the server's share.
            const scenario direct = stand_in_scenario();
            std::cerr << "measuring " << direct.name << " ..." << std::endl;
            results.push_back(
                measure(direct, provider->port(), settings, root.path(), nullptr).result);
            keys.push_back(direct.key);
        }
    }
    if (const scenario plan = floor_scenario(); selected(plan.key)) {
        std::cerr << "measuring " << plan.name << " ..." << std::endl;
        const canned_server floor{std::string(floor_answer)};
        results.push_back(measure(plan, floor.port(), settings, root.path(), nullptr).result);
        keys.push_back(plan.key);
    }
    const std::string report = render_report(facts, results, check_targets(results, keys));
    std::cout << "\n" << report;
    if (settings.out) {
        if (settings.out->has_parent_path()) {
            fs::create_directories(settings.out->parent_path());
        }
        write_file(*settings.out, report);
        std::cout << "\nWritten to " << settings.out->string() << "\n";
    }
    return 0;
}

} // namespace

} // namespace bench

int main(int argc, char* argv[]) {
    try {
        const auto settings = bench::read_options(argc, argv);
        if (!settings) {
            return 2;
        }
        return bench::run(*settings);
    } catch (const std::exception& error) {
        std::cerr << "server_bench: " << error.what() << "\n";
        return 1;
    }
}
