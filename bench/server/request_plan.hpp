// One row of the results as requests: the data it needs, the request it makes and what a
// right answer looks like.
#pragma once

#include "answer_checks.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace bench {

struct request_plan {
    std::string name; // the row's name in the report
    // Writes the data the server starts on into its data directory.
    std::function<void(const std::filesystem::path& data_dir)> prepare{};
    std::function<std::string(unsigned short port, std::uint64_t serial)> request{};
    answer_validator validate{};
    // Runs before each phase, e.g. to reset a table the requests change.
    std::function<void(const std::filesystem::path& data_dir)> before_phase{};
    // Runs after each phase with its number of requests, e.g. to check what they changed.
    std::function<void(const std::filesystem::path& data_dir, std::size_t requests)> after_phase{};
    std::size_t max_requests_per_phase = 1'000'000;
    // A line for the report's notes, given the requests of the sequential and concurrent runs.
    std::function<std::string(std::size_t sequential, std::size_t concurrent)> note{};
    // Variables set for this row's server.
    std::map<std::string, std::string> environment{};
};

// A plan whose every request is GET `target`.
std::function<std::string(unsigned short, std::uint64_t)> get_each_time(std::string target);

} // namespace bench
