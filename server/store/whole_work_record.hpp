// A record in the data folder of a piece of work that must land whole: a restore or a bulk
// import writes many files, and a server killed among their renames would leave the journal
// part old and part new. The record is written before the first file is staged (the work
// has begun), rewritten with every staged file once all are flushed (the work can only go
// forward now), and removed once every file is in place. At the next start a record that is
// still there is finished or rolled back, and says which in a notice for the page.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quillora {

class whole_work_record {
public:
    // Records that the work `description` (e.g. "The restore of snapshot X") begins, in a
    // file of `folder` of its own. Throws std::runtime_error naming the file.
    whole_work_record(const std::filesystem::path& folder, std::string description);
    whole_work_record(const whole_work_record&) = delete;
    whole_work_record& operator=(const whole_work_record&) = delete;
    // Removes the record when the work ended without removing it (it failed while the
    // server ran on, and what it left is what its error said).
    ~whole_work_record();

    // Every file is staged and flushed: from now on the work goes forward. Each pair is a
    // temporary file and the target it replaces.
    void commit_to(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>&
                       temporary_and_target);

    // Every file is in place.
    void finished();

private:
    std::filesystem::path file_;
    std::string description_;
};

// What became of one piece of work a killed server left, told to the user.
struct work_notice {
    enum class outcome { completed, undone, failed };
    outcome what;
    std::string text;
};

// Finishes or rolls back the work whose record a killed server left in `folder`: a committed
// one gets the renames it lacked, one that never committed is left to the removal of
// temporary files (nothing of it was put in place). Returns a notice for each. Call before
// the temporary files are removed.
std::vector<work_notice> finish_interrupted_work(const std::filesystem::path& folder);

} // namespace quillora
