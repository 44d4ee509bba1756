#include "text/bounded_json.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillora {

using json = nlohmann::ordered_json;

namespace {

// Up to this many members an object's names are searched one by one, as the ordered map
// itself does; beyond it they are indexed, so that a wide object costs linear time.
constexpr std::size_t searched_members = 16;

// Builds the value from nlohmann's SAX events, checking every bound before the event's
// value is made. The open arrays and objects are a stack of pointers, so nothing recurses.
class bounded_builder {
public:
    bounded_builder(json& root, const json_bounds& bounds) : root_(root), bounds_(bounds) {}

    bool null() { return place(json(nullptr)); }
    bool boolean(bool value) { return place(json(value)); }
    bool number_integer(json::number_integer_t value) { return place(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return place(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) {
        return place(json(value));
    }
    bool string(json::string_t& value) {
        check_text(value);
        return place(json(std::move(value)));
    }
    bool binary(json::binary_t& value) { return place(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool key(json::string_t& name) {
        check_text(name);
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error; // as parse does: the type nlohmann gave it, e.g. parse_error
    }

private:
    struct open_value {
        json* value;
        // Member name -> position, once the object has more than `searched_members`.
        std::unordered_map<std::string, std::size_t> index;
    };

    void check_text(const std::string& text) const {
        if (text.size() > bounds_.text_bytes) {
            throw json_out_of_bounds("has a text longer than " +
                                     std::to_string(bounds_.text_bytes) + " bytes");
        }
    }

    bool open(json&& empty) {
        if (open_.size() >= bounds_.depth) {
            throw json_out_of_bounds("nests arrays and objects deeper than " +
                                     std::to_string(bounds_.depth) + " levels");
        }
        json* const value = put(std::move(empty));
        open_.push_back({value, {}});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    bool place(json&& value) {
        put(std::move(value));
        return true;
    }

    // Puts `value` where the text has it: the whole value, the next element of the open
    // array, or the member of the open object named by the last key.
    json* put(json&& value) {
        if (++values_ > bounds_.values) {
            throw json_out_of_bounds("has more than " + std::to_string(bounds_.values) + " values");
        }
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        open_value& parent = open_.back();
        if (parent.value->is_array()) {
            auto& elements = parent.value->get_ref<json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // The map's own insertion would search every name again; its plain sequence is used
        // instead, the search done by find_member.
        auto& members =
            static_cast<json::object_t::Container&>(parent.value->get_ref<json::object_t&>());
        if (const auto at = find_member(parent, members)) {
            json& member = members[*at].second;
            member = std::move(value);
            return &member;
        }
        if (members.size() >= bounds_.members) {
            throw json_out_of_bounds("has an object of more than " +
                                     std::to_string(bounds_.members) + " members");
        }
        if (!parent.index.empty() || members.size() == searched_members) {
            if (parent.index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i) {
                    parent.index.emplace(members[i].first, i);
                }
            }
            parent.index.emplace(key_, members.size());
        }
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    std::optional<std::size_t> find_member(const open_value& parent,
                                           const json::object_t::Container& members) const {
        if (!parent.index.empty()) {
            const auto found = parent.index.find(key_);
            return found == parent.index.end() ? std::nullopt
                                               : std::optional<std::size_t>(found->second);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == key_) {
                return i;
            }
        }
        return std::nullopt;
    }

    json& root_;
    const json_bounds& bounds_;
    std::vector<open_value> open_;
    std::string key_;
    std::size_t values_ = 0;
};

} // namespace

json parse_bounded_json(std::string_view text, const json_bounds& bounds) {
    json value;
    bounded_builder builder(value, bounds);
    json::sax_parse(text, &builder);
    return value;
}

} // namespace quillora
