// The Debian package: scripts/package.sh makes quillora_<version>_<arch>.deb from this build
// folder; its control fields, its files, the desktop entry, the metainfo and the manual page
// pass their validators and lintian finds no error (its other tags are printed); unpacked into
// a temporary root, the packaged shell tells its version and reaches its first screen.
#include "installed_copy.hpp"
#include "x_window.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace quillora::shell::testing {
namespace {

namespace fs = std::filesystem;

struct command_result {
    int status = -1;    // the exit status, or -1 when the command did not end normally
    std::string output; // standard output and error
};

command_result run_command(const std::string& command) {
    command_result result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The path in single quotes, for a shell command (the test's paths hold no quote).
std::string quoted(const fs::path& path) {
    std::string text = "'";
    text.append(path.string()).push_back('\'');
    return text;
}

// The value of `name` in the build folder's packaging/release (NAME=value lines).
std::string release_value(const std::string& name) {
    std::istringstream lines(read_text(build_folder() / "packaging" / "release"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name + "=")) {
            return line.substr(name.size() + 1);
        }
    }
    return "";
}

// A field of `dpkg-deb --info`'s control part (" Name: value").
std::string control_field(const std::string& info, const std::string& name) {
    const std::string key = "\n " + name + ": ";
    const std::size_t at = info.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + key.size();
    return info.substr(start, info.find('\n', start) - start);
}

// The lines of `text` that start with `prefix`.
std::string lines_starting(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) {
            found += line + "\n";
        }
    }
    return found;
}

// How many colours the window shows below its menu bar, once it has drawn anything.
std::size_t colours_of(const window_image& image) {
    return std::set<std::uint32_t>(image.pixels.begin(), image.pixels.end()).size();
}

// Named and described by the project; depends on what dpkg-shlibdeps found.
void check_control(const fs::path& package) {
    const std::string version = release_value("QUILLORA_VERSION");
    const std::string architecture = run_command("dpkg --print-architecture").output;
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(package.filename(), "quillora_" + version + "_" +
                                      architecture.substr(0, architecture.find('\n')) + ".deb");

    const command_result info = run_command("dpkg-deb --info " + quoted(package));
    ASSERT_EQ(info.status, 0) << info.output;
    std::cout << info.output;
    EXPECT_EQ(control_field(info.output, "Package"), "quillora");
    EXPECT_EQ(control_field(info.output, "Version"), version);
    EXPECT_EQ(control_field(info.output, "Architecture"), "amd64");
    EXPECT_EQ(control_field(info.output, "Section"), "misc");
    EXPECT_EQ(control_field(info.output, "Priority"), "optional");
    EXPECT_NE(control_field(info.output, "Maintainer"), "");
    EXPECT_NE(control_field(info.output, "Description"), "");
    const std::string depends = control_field(info.output, "Depends");
    for (const char* library :
         {"libgtk-3-0 (>= ", "libwebkit2gtk-4.1-0 (>= ", "libc6 (>= ", "libstdc++6 (>= "}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }
}

// The programs, the page and the desktop files, under /usr.
void check_contents(const fs::path& package, const fs::path& root) {
    const command_result contents = run_command("dpkg-deb --contents " + quoted(package));
    ASSERT_EQ(contents.status, 0) << contents.output;
    for (const char* file : {
             " ./usr/bin/quillora\n",
             " ./usr/lib/quillora/frontend/quillora-server\n",
             " ./usr/lib/quillora/frontend/index.html\n",
             " ./usr/lib/quillora/frontend/quillora.js\n",
             " ./usr/share/applications/com.quillora.mediajournal.desktop\n",
             " ./usr/share/metainfo/com.quillora.mediajournal.metainfo.xml\n",
             " ./usr/share/icons/hicolor/32x32/apps/com.quillora.mediajournal.png\n",
             " ./usr/share/icons/hicolor/256x256/apps/com.quillora.mediajournal.png\n",
             " ./usr/share/man/man1/quillora.1.gz\n",
             " ./usr/share/doc/quillora/copyright\n",
             " ./usr/share/doc/quillora/changelog.gz\n",
         }) {
        EXPECT_NE(contents.output.find(file), std::string::npos) << file << contents.output;
    }
    // Nothing outside /usr, and every file owned by root.
    std::istringstream lines(contents.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" ./") || line.find(" ./usr/") != std::string::npos) << line;
    }

    // The programs are stripped of their symbols.
    for (const char* program : {"usr/bin/quillora", "usr/lib/quillora/frontend/quillora-server"}) {
        const command_result sections = run_command("readelf -S --wide " + quoted(root / program));
        ASSERT_EQ(sections.status, 0) << sections.output;
        EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << program;
        EXPECT_EQ(sections.output.find(".debug_"), std::string::npos) << program;
    }
}

// The desktop entry, the metainfo and the manual page pass their checks.
void check_desktop_files(const fs::path& root) {
    const command_result desktop =
        run_command("desktop-file-validate " +
                    quoted(root / "usr/share/applications/com.quillora.mediajournal.desktop"));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << desktop.output;

    // appstreamcli ends with a failure for warnings too; only errors (E:) fail this test.
    const command_result metainfo =
        run_command("appstreamcli validate --no-net --no-color " +
                    quoted(root / "usr/share/metainfo/com.quillora.mediajournal.metainfo.xml"));
    std::cout << metainfo.output;
    EXPECT_EQ(lines_starting(metainfo.output, "E: "), "") << metainfo.output;
    EXPECT_TRUE(metainfo.status == 0 || lines_starting(metainfo.output, "W: ") != "")
        << metainfo.output;
    const std::string xml =
        read_text(root / "usr/share/metainfo/com.quillora.mediajournal.metainfo.xml");
    EXPECT_NE(xml.find("<release version=\"" + release_value("QUILLORA_VERSION") + "\" date=\"" +
                       release_value("QUILLORA_RELEASE_DATE") + "\""),
              std::string::npos)
        << xml;

    // The manual page formats without a warning and names the options and the folders.
    const fs::path page = root / "usr/share/man/man1/quillora.1.gz";
    const command_result warnings =
        run_command("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                    quoted(page) + " > /dev/null");
    EXPECT_EQ(warnings.status, 0) << warnings.output;
    EXPECT_EQ(warnings.output, "") << warnings.output;
    const command_result text = run_command("zcat " + quoted(page));
    for (const char* part :
         {".SH FILES", ".SH ENVIRONMENT", "DATA FOLDER", "SUPPORT FOLDER", "\\-\\-port",
          "\\-\\-version", "\\-\\-help", "com.quillora.mediajournal", "Quillora.log"}) {
        EXPECT_NE(text.output.find(part), std::string::npos) << part;
    }
}

void check_lintian(const fs::path& package) {
    // Lintian's warnings and notes are printed, not failed on; an error, or a lintian that
    // cannot run, fails.
    const command_result lintian =
        run_command("lintian --fail-on error --display-info " + quoted(package));
    std::cout << "lintian (exit status " << lintian.status << "):\n" << lintian.output;
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lines_starting(lintian.output, "E: "), "");
}

// The unpacked shell tells its version and reaches its first screen.
void check_unpacked_shell(const fs::path& root) {
    const fs::path shell_program = root / "usr/bin/quillora";
    const command_result version = run_command(quoted(shell_program) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, "Quillora " + release_value("QUILLORA_VERSION") + "\n");
    const command_result help = run_command(quoted(shell_program) + " --help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;

    // A fresh HOME: the real page opens on its first screen.
    shell_run shell({.page_html = "<p>unused</p>"});
    ASSERT_TRUE(
        starts_installed_server(shell, shell_program, root / "usr/lib/quillora", seconds(60)));

    const auto window = wait_for_window_of(shell.pid(), std::chrono::seconds(30));
    ASSERT_TRUE(window) << shell.log() << shell.errors();
    EXPECT_EQ(window->title, "Quillora");

    // The first screen: the web view shows the page's text and pictures (hundreds of colours
    // where an empty view has one), in two looks half a second apart; a caret may blink, so
    // the pixels need not stay still.
    int rich_looks = 0;
    std::size_t colours = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (rich_looks < 2 && std::chrono::steady_clock::now() < give_up) {
        const auto image = image_of(shell.pid(), 40);
        colours = image ? colours_of(*image) : 0;
        rich_looks = colours >= 200 ? rich_looks + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(rich_looks, 2) << "colours: " << colours << "\n" << shell.log() << shell.errors();
    EXPECT_EQ(shell.log().find("Error page shown"), std::string::npos) << shell.log();

    ASSERT_TRUE(request_close(shell.pid()));
    const auto status = shell.wait_for_exit();
    ASSERT_TRUE(status) << shell.log();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST(ShellPackage, PackageOfTheBuildPassesItsChecksAndItsShellStarts) {
    const temporary_folder folder;
    const command_result made =
        run_command("bash " + quoted(fs::path(QUILLORA_SOURCE_FOLDER) / "scripts/package.sh") +
                    " --no-build --build " + quoted(build_folder()) + " --out " +
                    quoted(folder.path() / "out"));
    std::cout << made.output;
    ASSERT_EQ(made.status, 0) << made.output;
    // The script's last line is the package's path.
    const std::string output = made.output.substr(0, made.output.find_last_not_of('\n') + 1);
    const fs::path package = output.substr(output.find_last_of('\n') + 1);
    ASSERT_TRUE(fs::is_regular_file(package)) << package;
    ASSERT_EQ(package.parent_path(), folder.path() / "out");

    const fs::path root = folder.path() / "root";
    const command_result unpack =
        run_command("dpkg-deb -x " + quoted(package) + " " + quoted(root));
    ASSERT_EQ(unpack.status, 0) << unpack.output;

    {
        SCOPED_TRACE("control");
        check_control(package);
    }
    {
        SCOPED_TRACE("contents");
        check_contents(package, root);
    }
    {
        SCOPED_TRACE("desktop entry, metainfo, manual page");
        check_desktop_files(root);
    }
    {
        SCOPED_TRACE("lintian");
        check_lintian(package);
    }
    {
        SCOPED_TRACE("the unpacked shell");
        check_unpacked_shell(root);
    }
}

} // namespace
} // namespace quillora::shell::testing
