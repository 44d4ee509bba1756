#include "store/table_store.hpp"

#include "store/file_io.hpp"
#include "text/json_text.hpp"
#include "text/stored_text.hpp"
#include "text/utf8.hpp"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace quillora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Index of the header column a member name reads from. Like a mapping built from the
// header, a repeated name takes the value of its last column.
std::optional<std::size_t> column_of(const csv_table& table, std::string_view name) {
    const auto& header = table.header();
    for (std::size_t i = header.size(); i-- > 0;) {
        if (header[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

// A stored cell, or nothing when the record is too short to reach the column.
std::optional<std::string_view> stored_cell(const csv_table& table, std::size_t row,
                                            std::optional<std::size_t> column) {
    if (!column || *column >= table.cell_count(row)) {
        return std::nullopt;
    }
    return table.cell(row, *column);
}

bool id_matches(const std::optional<std::string_view>& stored_id, const json& entry) {
    const auto id = entry.find("id");
    if (id == entry.end() || id->is_null()) {
        return !stored_id.has_value();
    }
    return id->is_string() && stored_id && *stored_id == id->get_ref<const std::string&>();
}

// One row of the table to write: a stored row by index, or an entry from the request.
using pending_row = std::variant<std::size_t, const json*>;

// A column of the written table and the stored column its cells come from, if any.
struct written_column {
    std::string_view name;
    std::optional<std::size_t> stored;
};

bool carries(const pending_row& row, std::string_view member) {
    const auto* entry = std::get_if<const json*>(&row);
    if (entry == nullptr) {
        return false;
    }
    const auto value = (*entry)->find(member);
    return value != (*entry)->end() && !stored_text(*value).empty();
}

// The known fields in their order, then the stored file's other columns in the order they
// first appear, then each optional column that is new and that a written entry carries. A
// column once in the file stays there, so nothing a person or another program keeps in it
// is lost, and files without the optional columns stay as they were until first needed.
std::vector<written_column> written_columns(const table_kind& kind, const csv_table& table,
                                            const std::vector<pending_row>& rows) {
    std::vector<written_column> columns;
    const auto listed = [&columns](std::string_view name) {
        return std::any_of(columns.begin(), columns.end(),
                           [name](const written_column& column) { return column.name == name; });
    };
    for (const std::string_view field : kind.fields) {
        columns.push_back({field, column_of(table, field)});
    }
    for (const std::string& name : table.header()) {
        if (!listed(name)) {
            columns.push_back({name, column_of(table, name)});
        }
    }
    for (const std::string_view name : optional_fields) {
        if (!listed(name) && std::any_of(rows.begin(), rows.end(), [name](const pending_row& row) {
                return carries(row, name);
            })) {
            columns.push_back({name, std::nullopt});
        }
    }
    // Columns another program added elsewhere arrive with a whole table (a merged conflict
    // copy, a backup) and stay, in the order first met; a single entry is refused them before.
    for (const pending_row& row : rows) {
        const auto* entry = std::get_if<const json*>(&row);
        if (entry == nullptr) {
            continue;
        }
        for (const auto& member : (*entry)->items()) {
            const std::string_view name = member.key();
            const bool in_log =
                std::find(log_members.begin(), log_members.end(), name) != log_members.end();
            if (!in_log && !listed(name) && carries(row, name)) {
                columns.push_back({name, std::nullopt});
            }
        }
    }
    return columns;
}

bool kept(const table_kind& kind, const csv_table& table, std::string_view member) {
    const auto named = [member](const auto& names) {
        return std::find(names.begin(), names.end(), member) != names.end();
    };
    return named(kind.fields) || named(optional_fields) || named(log_members) ||
           named(table.header());
}

// Refuses the entry's first member that the table would not keep.
void require_kept_members(const table_kind& kind, const csv_table& table, const json& entry) {
    for (const auto& member : entry.items()) {
        if (!kept(kind, table, member.key())) {
            throw unstored_member("'" + std::string(kind.entry_member) + "' member '" +
                                  member.key() + "' is no column of " +
                                  std::string(kind.file_name) + " and not kept in a log");
        }
    }
}

std::string render_table(const table_kind& kind, const csv_table& table,
                         const std::vector<pending_row>& rows) {
    const std::vector<written_column> columns = written_columns(kind, table, rows);
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += i > 0 ? "," : "";
        append_csv_value(out, columns[i].name);
    }
    out += csv_line_end;
    for (const pending_row& row : rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            out += i > 0 ? "," : "";
            if (const auto* stored = std::get_if<std::size_t>(&row)) {
                append_csv_value(out, stored_cell(table, *stored, columns[i].stored).value_or(""));
            } else {
                const json& entry = *std::get<const json*>(row);
                const auto member = entry.find(columns[i].name);
                append_csv_value(out, member == entry.end() ? "" : stored_text(*member));
            }
        }
        out += csv_line_end;
    }
    return out;
}

// The rows to write after `action`; the stored rows a delete leaves out are added to `removed`.
std::vector<pending_row> apply_action(const csv_table& table, const json& entry, const json& action,
                                      std::vector<std::size_t>& removed) {
    std::vector<pending_row> rows;
    rows.reserve(table.row_count() + 1);
    const bool add = action.is_string() && (action == "add" || action == "restore");
    const bool update = action.is_string() && action == "update";
    const bool remove = action.is_string() && action == "delete";
    if (add) {
        rows.emplace_back(&entry);
    }
    const auto id_column = column_of(table, "id");
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        const bool matches =
            (update || remove) && id_matches(stored_cell(table, row, id_column), entry);
        if (matches && remove) {
            removed.push_back(row);
            continue;
        }
        rows.emplace_back(matches ? pending_row(&entry) : pending_row(row));
    }
    return rows;
}

std::vector<pending_row> imported_rows(const table_kind& kind, const json& body) {
    const auto list = body.find(kind.list_member);
    const std::string name(kind.list_member);
    if (list == body.end() || !list->is_array()) {
        throw std::runtime_error("'" + name + "' must be an array");
    }
    std::vector<pending_row> rows;
    rows.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        if (!entry.is_object()) {
            throw std::runtime_error("'" + name + "' item " + std::to_string(i) +
                                     " must be an object");
        }
        require_rating_on_scale(kind.ratings, entry, "'" + name + "' item " + std::to_string(i));
        rows.emplace_back(&entry);
    }
    return rows;
}

void write_table(const fs::path& file, const std::string& text) {
    require_size_within(text.size(), table_size_limit, file);
    replace_file_atomically(file, text);
}

} // namespace

csv_table load_csv(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (ec) {
            throw std::runtime_error("cannot check " + file.string() + ": " + ec.message());
        }
        return {};
    }
    std::string text = read_whole_file(file, table_size_limit);
    require_utf8(text, file.string());
    // Spreadsheet programs often start a saved file with a byte-order mark; it is no part of
    // the first column's name.
    if (std::string_view(text).starts_with(byte_order_mark)) {
        text.erase(0, byte_order_mark.size());
    }
    return csv_table::parse(std::move(text));
}

namespace {

// Appends the rows of `table` at the indices `rows` as a JSON array of row objects named by the
// file's own header.
template <class Rows>
void append_selected_rows_json(std::string& out, const csv_table& table, const Rows& rows) {
    // Member names in header order, each once, valued from its last column. Their JSON text
    // is made once, since every row repeats it.
    std::vector<std::pair<std::string, std::size_t>> members;
    const auto& header = table.header();
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (std::find(header.begin(), header.begin() + i, header[i]) == header.begin() + i) {
            std::string key = members.empty() ? "{" : ", ";
            append_json_string(key, header[i]);
            key += ": ";
            members.emplace_back(std::move(key), *column_of(table, header[i]));
        }
    }
    json_sink sink(out);
    std::size_t keys_size = 0;
    for (const auto& member : members) {
        keys_size += member.first.size() + 2; // with the value's quotes
    }
    sink.reserve(table.text_size() + table.row_count() * (keys_size + 3) + 2);
    sink.raw("[");
    bool first = true;
    for (const std::size_t row : rows) {
        sink.raw(first ? "" : ", ");
        first = false;
        sink.raw(members.empty() ? "{" : "");
        for (const auto& [key, column] : members) {
            sink.raw(key);
            if (const auto cell = stored_cell(table, row, column)) {
                sink.string(*cell);
            } else {
                sink.raw("null");
            }
        }
        sink.raw("}");
    }
    sink.raw("]");
}

} // namespace

void append_rows_json(std::string& out, const csv_table& table) {
    std::vector<std::size_t> every_row(table.row_count());
    std::iota(every_row.begin(), every_row.end(), std::size_t{0});
    append_selected_rows_json(out, table, every_row);
}

std::string empty_table_text(const table_kind& kind) {
    return render_table(kind, csv_table{}, {});
}

std::string change_table(const fs::path& data_dir, const table_kind& kind, const json& body) {
    const fs::path file = data_dir / kind.file_name;
    const csv_table table = load_csv(file);
    const auto entry = body.find(kind.entry_member);
    const auto action_member = body.find("action");
    const json action = action_member == body.end() ? json("add") : *action_member;
    std::vector<std::size_t> removed;
    if (action == "import") {
        write_table(file, render_table(kind, table, imported_rows(kind, body)));
    } else {
        const bool known_action = action.is_string() && (action == "add" || action == "update" ||
                                                         action == "delete" || action == "restore");
        if (known_action && (entry == body.end() || !entry->is_object())) {
            throw std::runtime_error("'" + std::string(kind.entry_member) + "' must be an object");
        }
        // A restored row is one a delete just answered, cell for cell: what the file held,
        // whatever its rating, comes back as it was.
        if (known_action && action != "delete" && action != "restore") {
            require_rating_on_scale(kind.ratings, *entry,
                                    std::string("'").append(kind.entry_member).append("'"));
        }
        static const json no_entry = json::object();
        const json& entry_value = known_action ? *entry : no_entry;
        if (action != "delete") {
            require_kept_members(kind, table, entry_value);
        }
        write_table(file,
                    render_table(kind, table, apply_action(table, entry_value, action, removed)));
    }
    std::string removed_json;
    append_selected_rows_json(removed_json, table, removed);
    return removed_json;
}

} // namespace quillora
