/*
 * Gathers the contents of every conflict copy into one JSON text for a merge. It finds the copies
 * and sums the bytes they would read, and refuses above the budget before opening any of them.
 * Otherwise it appends each table's rows and each log's texts straight into one growing string.
 * conflict_readers runs this on its single worker thread, turns the outcome or refusal into a
 * result, and trims the heap before the completion gets it.
 */
#include "sync/conflict_contents.hpp"

#include "store/log_store.hpp"
#include "store/table_store.hpp"
#include "sync/conflict_list.hpp"
#include "text/json_text.hpp"

#include <malloc.h>
#include <optional>
#include <system_error>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr std::uintmax_t mebibyte = 1024 * 1024;

// A file that is gone or can't be stat'ed counts as zero bytes; reading it later puts an "error"
// member on its item instead.
std::uintmax_t size_or_zero(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

std::uintmax_t bytes_to_read(const conflict_copies_found& found) {
    std::uintmax_t total = 0;
    for (const table_conflict_copy& copy : found.tables) {
        total += size_or_zero(copy.copy);
    }
    for (const log_conflict_copy& copy : found.logs) {
        total += size_or_zero(copy.copy) + size_or_zero(copy.original);
    }
    return total;
}

// A table copy's rows are written straight after its other members, so that they are never
// held as a JSON tree nor copied once made.
void append_table_copy(std::string& out, const table_conflict_copy& copy) {
    json item = describe_table_copy(copy);
    std::optional<csv_table> table;
    try {
        table = load_csv(copy.copy);
    } catch (const std::exception& error) {
        // A table copy that fails to load keeps its description, with "error" in place of "rows".
        item["error"] = error.what();
        out += to_json_text(item);
        return;
    }
    std::string members = to_json_text(item);
    // Dropping the brace lets "rows" be appended as one more member of the same object, and the
    // brace is restored after it.
    members.pop_back(); // the closing brace
    out += members;
    out += ", \"rows\": ";
    append_rows_json(out, *table);
    out += '}';
}

json log_copy_item(const log_conflict_copy& copy, const fs::path& data_dir,
                   const fs::path& real_logs_root) {
    json item = describe_log_copy(copy, data_dir);
    try {
        item["content"] = read_log_text(copy.copy, real_logs_root);
        std::error_code ec;
        // symlink_status does not follow a link, so a link beside the copy counts as present; a
        // status error reads as absent and gives null.
        item["current"] = fs::exists(fs::symlink_status(copy.original, ec))
                              ? json(read_log_text(copy.original, real_logs_root))
                              : json(nullptr);
    } catch (const std::exception& error) {
        // A failure in either read drops the content already set, so the item holds only its
        // description and the error.
        item.erase("content");
        item["error"] = error.what();
    }
    return item;
}

template <class Copy, class Append>
void append_list(std::string& out, const std::vector<Copy>& copies, Append append_one) {
    out += '[';
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        append_one(copies[i]);
    }
    out += ']';
}

std::string in_mebibytes(std::uintmax_t bytes) {
    // Rounds up to whole mebibytes: 1 byte gives "1 MiB", and 64 MiB plus one byte gives "65 MiB".
    return std::to_string((bytes + mebibyte - 1) / mebibyte) + " MiB";
}

} // namespace

std::string read_conflict_contents(const fs::path& data_dir, std::uintmax_t budget) {
    const conflict_copies_found found = find_conflict_copies(data_dir);
    const std::uintmax_t total = bytes_to_read(found);
    if (total > budget) {
        throw conflict_budget_exceeded(
            "The conflict copies hold " + in_mebibytes(total) + " together, more than the " +
            in_mebibytes(budget) +
            " that can be compared at once. Move some of them out of the data folder and merge "
            "the others first.");
    }
    std::string out = "{\"tables\": ";
    append_list(out, found.tables,
                [&out](const table_conflict_copy& copy) { append_table_copy(out, copy); });
    out += ", \"logs\": ";
    // Each log item is built as a JSON object and then written as text; reads are limited to the
    // resolved logs root found while listing.
    append_list(out, found.logs, [&](const log_conflict_copy& copy) {
        out += to_json_text(log_copy_item(copy, data_dir, found.real_logs_root));
    });
    out += '}';
    return out;
}

void conflict_readers::read(const fs::path& data_dir, completion done) {
    // data_dir is captured by value, because the work runs on another thread after read has
    // returned.
    workers_.run(
        [data_dir] {
            result answer;
            try {
                // The budget refusal must be caught before std::exception, which also matches it;
                // over_budget is what sets it apart from other failures.
                answer = {true, false, read_conflict_contents(data_dir)};
            } catch (const conflict_budget_exceeded& refusal) {
                answer = {false, true, refusal.what()};
            } catch (const std::exception& error) {
                answer = {false, false, error.what()};
            }
            // The rows read from the copies took many times their size, in this thread's own
            // arena; the server keeps freed memory for reuse (see startup), which here would
            // hold it long after the merge.
            ::malloc_trim(0);
            return answer;
        },
        std::move(done));
}

} // namespace quillora
