// The CSV reader on any well-formed UTF-8 text, as a table file is read: every table reads
// into JSON rows, and a table written back in the server's own quoting reads the same.
#include "fuzz_check.hpp"
#include "store/csv.hpp"
#include "store/table_store.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillora;

void append_record(std::string& out, const std::vector<std::string_view>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += i > 0 ? "," : "";
        append_csv_value(out, cells[i]);
    }
    out += csv_line_end;
}

std::vector<std::vector<std::string_view>> records_of(const csv_table& table) {
    std::vector<std::vector<std::string_view>> records;
    records.emplace_back(table.header().begin(), table.header().end());
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        auto& record = records.emplace_back();
        for (std::size_t column = 0; column < table.cell_count(row); ++column) {
            record.push_back(table.cell(row, column));
        }
    }
    return records;
}

// A record of one empty cell is written as an empty line, which reads as no record; the
// tables the server writes have eight cells a record, so it never writes one.
bool has_blank_record(const std::vector<std::vector<std::string_view>>& records) {
    return std::any_of(records.begin(), records.end(), [](const auto& record) {
        return record.size() == 1 && record.front().empty();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (find_invalid_utf8(text) != std::string::npos) {
        return -1; // refused before parsing
    }
    const csv_table table = csv_table::parse(std::move(text));

    std::string rows;
    append_rows_json(rows, table);
    const auto parsed = nlohmann::ordered_json::parse(rows, nullptr, false);
    fuzz::require(parsed.is_array() && parsed.size() == table.row_count(),
                  "the rows are no JSON array of the table's rows");

    const auto records = records_of(table);
    if (table.header().empty() || has_blank_record(records)) {
        return 0;
    }
    std::string written;
    for (const auto& record : records) {
        append_record(written, record);
    }
    fuzz::require(records_of(csv_table::parse(written)) == records,
                  "a table written back reads differently");
    return 0;
}
