/*
 * Checks an entry's my_rating against a table's rating scale. The value is read as a JSON number
 * or as decimal text that must parse in full, then counted in steps of the scale. It is taken when
 * it is 0, or a whole number of steps from one step up to the top; anything else throws, naming
 * where, the value and the scale.
 */
#include "store/entry_rating.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace quillora {

namespace {

std::optional<double> number_of(const nlohmann::ordered_json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    double number = 0;
    // from_chars must consume every byte: "4.5" gives 4.5, while "4.5 " or "4,5" gives nothing and
    // is then refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Books {5, 2}: 4.5 is 9 steps, whole and within 1 to 10, so it is taken; 4.25 is 8.5 steps and is
// refused. Films {10, 1}: 7 is 7 steps.
bool is_on_scale(double rating, const rating_scale& scale) {
    const double steps = rating * scale.steps_per_point;
    return steps >= 1 && steps <= scale.top * scale.steps_per_point && steps == std::floor(steps);
}

std::string scale_text(const rating_scale& scale) {
    const std::string top = std::to_string(scale.top);
    // Only steps_per_point 2 is worded as half stars; every other scale reads as whole numbers.
    return scale.steps_per_point == 2 ? "a number of half stars from 0.5 to " + top
                                      : "a whole number from 1 to " + top;
}

} // namespace

void require_rating_on_scale(const rating_scale& scale, const nlohmann::ordered_json& entry,
                             std::string_view where) {
    const auto member = entry.find("my_rating");
    // Absent, null or empty-text ratings mean not rated and are accepted before any parsing.
    if (member == entry.end() || member->is_null() ||
        (member->is_string() && member->get_ref<const std::string&>().empty())) {
        return;
    }
    const std::optional<double> rating = number_of(*member);
    if (rating && (*rating == 0 || is_on_scale(*rating, scale))) {
        return;
    }
    throw std::runtime_error(std::string(where) + ": the rating " + member->dump() + " is not " +
                             scale_text(scale) + " (empty or 0: not rated)");
}

} // namespace quillora
