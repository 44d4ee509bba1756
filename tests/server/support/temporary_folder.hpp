// A fresh folder for one test's files, removed with everything in it.
#pragma once

#include <filesystem>

namespace quillora::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class temporary_folder {
public:
    temporary_folder();
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
    ~temporary_folder();
    const std::filesystem::path& path() const { return path_; }
    // Leaves the folder and everything in it in place when the object goes away, to be
    // looked at afterwards.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

} // namespace quillora::testing
