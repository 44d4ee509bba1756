// Prints the server's definition of an entry's fields as JSON, for the test that compares it
// with the page's.
#include "store/entry_fields.hpp"

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Copies any range of names convertible to string_view into owned strings, so the JSON array keeps
// the list's order.
template <class Names> nlohmann::ordered_json names(const Names& list) {
    std::vector<std::string> out;
    for (const std::string_view name : list) {
        out.emplace_back(name);
    }
    return out;
}

} // namespace

int main() {
    // ordered_json keeps keys in insertion order, so the output follows entry_tables and each
    // object's members stay as written, giving a stable text to compare.
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (const quillora::table_kind* kind : quillora::entry_tables) {
        tables[std::string(kind->list_member)] = {
            {"file", kind->file_name},
            {"entryMember", kind->entry_member},
            {"fields", names(kind->fields)},
            {"ratings",
             {{"top", kind->ratings.top}, {"stepsPerPoint", kind->ratings.steps_per_point}}}};
    }
    // Printed with a two-space indent and a trailing newline, and main returns 0 implicitly.
    std::cout << nlohmann::ordered_json{{"tables", tables},
                                        {"optional", names(quillora::optional_fields)},
                                        {"log", names(quillora::log_members)}}
                     .dump(2)
              << '\n';
}
