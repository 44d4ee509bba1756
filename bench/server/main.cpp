// server_bench: throughput, latency and memory of the built quillora-server on generated
// journal data. Every answer is checked, so a broken server cannot look fast.
#include "journal_fixtures.hpp"
#include "options.hpp"
#include "report.hpp"
#include "run_description.hpp"
#include "scenario.hpp"
#include "targets.hpp"
#include "temporary_folder.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

namespace bench {

namespace fs = std::filesystem;

namespace {

void print_usage(std::ostream& out) {
    out << "usage: server_bench [--server PATH] [--out FILE] [--duration S] [--warm-up S]\n"
           "                    [--clients N] [--scenario KEY[,KEY...]] [--wrap 'CMD ARGS']\n"
           "                    [--commit TEXT] [--keep]\n\n"
           "Scenario keys: books-100, books-10k, post-10k, logs-1k, static, empty, config-get,\n"
           "               config-post, relay, floor\n";
}

// Empty pieces are dropped, so "a,,b" gives {"a", "b"}, and doubled or trailing spaces in `--wrap`
// add no empty arguments.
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

// Every flag except `--help` and `--keep` takes the next argument as its value. A flag with no
// value, or an unknown flag, prints usage and returns nullopt, which main turns into exit code 2.
// Non-numeric values make std::stod or std::stoi throw, and main turns that into exit code 1.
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
            // The path is resolved against the current directory while the options are parsed.
            parsed.server = fs::absolute(value);
        } else if (name == "--out") {
            parsed.out = value;
        } else if (name == "--duration") {
            parsed.duration = seconds(std::stod(value));
        } else if (name == "--warm-up") {
            parsed.warm_up = seconds(std::stod(value));
        } else if (name == "--clients") {
            // The clamp is applied to the int before the cast, so "--clients 0" or "--clients -3"
            // gives 1 client instead of a negative number wrapping to a huge unsigned value.
            parsed.clients = static_cast<unsigned>(std::max(1, std::stoi(value)));
        } else if (name == "--scenario") {
            // Keys collect in a set, so `--scenario` may be given more than once and duplicate
            // keys collapse.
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

// The handler only sets the atomic flag. The measuring loops read it before each request and throw
// "interrupted", which reaches main's catch.
void on_interrupt(int) {
    interrupted = true;
}

// Returns 1 when the server binary is missing, 2 for an unknown scenario key and 0 once the report
// is out. Both checks run before any fixtures are generated.
int run(const options& settings) {
    if (!fs::exists(settings.server)) {
        std::cerr << "server_bench: no server at " << settings.server << "\n";
        return 1;
    }
    // Every requested key is checked against the known scenarios first, so a mistyped key fails at
    // once instead of after other scenarios have been measured.
    for (const std::string& key : settings.only) {
        if (std::none_of(all_scenarios().begin(), all_scenarios().end(),
                         [&](const scenario& known) { return known.key == key; })) {
            std::cerr << "server_bench: no scenario '" << key << "'\n";
            print_usage(std::cerr);
            return 2;
        }
    }
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);

    quillora::testing::temporary_folder root;
    if (settings.keep) {
        root.keep();
        std::cerr << "keeping " << root.path().string() << "\n";
    }
    const journal_fixtures data = make_journal_fixtures();
    // All scenarios share one page folder under the work folder.
    const run_context context{settings, data, root.path(), root.path() / "page"};
    fs::create_directories(context.page_dir);
    write_file(context.page_dir / "page.html", data.page);
    // The server serves only the files the page folder's list names; the built page's list
    // names about thirty.
    std::string page_files = "page.html\n";
    // Adds 30 entries, fonts/face-0.woff2 through fonts/face-29.woff2. Only page.html is actually
    // written; the font files are only listed.
    for (int font = 0; font < 30; ++font) {
        page_files += "fonts/face-" + std::to_string(font) + ".woff2\n";
    }
    write_file(context.page_dir / "page-files.txt", page_files);

    run_facts facts = describe_run(settings, root.path(), data);
    std::vector<measured_row> rows;
    // Scenarios run in the order of all_scenarios(), not the order given on the command line. One
    // scenario may yield several rows, and every row's notes are gathered into the report facts.
    for (const scenario& chosen : all_scenarios()) {
        if (settings.only.empty() || settings.only.contains(chosen.key)) {
            for (measured_row& row : chosen.run(context)) {
                facts.notes.insert(facts.notes.end(), row.notes.begin(), row.notes.end());
                rows.push_back(std::move(row));
            }
        }
    }
    std::vector<scenario_result> results;
    for (const measured_row& row : rows) {
        results.push_back(row.result);
    }
    // The targets are checked on the full measured rows, while the table only gets their results.
    const std::string report = render_report(facts, results, check_targets(rows));
    std::cout << "\n" << report;
    if (settings.out) {
        // Missing parent folders of `--out` are created first, so a path into a folder that does
        // not exist yet still works.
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

// Any exception, including the one an interrupt raises inside a measuring loop, ends the program
// with code 1 and its message.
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
