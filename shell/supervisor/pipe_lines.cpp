/*
 * Reads a pipe asynchronously in 4096-byte chunks, passing each completed line to the sink and
 * chaining one read after another. Ownership of the pipe_reader travels with the read: read_next
 * releases it into the callback's data and on_read takes it back. So one read is in flight at a
 * time, and the reader, its stream and the fd are freed when on_read returns without starting
 * another.
 */
#include "supervisor/pipe_lines.hpp"

#include "supervisor/output_lines.hpp"

#include <gio/gio.h>
#include <gio/gunixinputstream.h>
#include <memory>

namespace quillora::shell {

namespace {

constexpr gsize read_size = 4096;

// Owned by the read in flight; freed with the stream, which closes the pipe, after the last.
struct pipe_reader {
    std::unique_ptr<GInputStream, decltype(&g_object_unref)> stream;
    line_splitter splitter;
    line_sink line;
    std::function<void()> ended;
};

void read_next(std::unique_ptr<pipe_reader> reader);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<pipe_reader> reader(static_cast<pipe_reader*>(data));
    GError* raw_error = nullptr;
    const std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes(
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error),
        g_bytes_unref);
    // A failed read ends the output as its end would: nothing more can come from the pipe.
    g_clear_error(&raw_error);
    gsize size = 0;
    const auto* data_read =
        bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
    // Zero bytes means end of file, or a failed read whose bytes are null; the unfinished last
    // line is passed on before ended runs.
    if (size == 0) {
        if (const std::optional<std::string> last = reader->splitter.finish()) {
            reader->line(*last);
        }
        if (reader->ended) {
            reader->ended();
        }
        return;
    }
    for (const std::string& line : reader->splitter.feed(std::string_view(data_read, size))) {
        reader->line(line);
    }
    // The reader goes to the next read only after this chunk's lines are delivered, which keeps
    // them in order.
    read_next(std::move(reader));
}

void read_next(std::unique_ptr<pipe_reader> reader) {
    GInputStream* stream = reader->stream.get();
    g_input_stream_read_bytes_async(stream, read_size, G_PRIORITY_DEFAULT, nullptr, on_read,
                                    reader.release());
}

} // namespace

void read_lines(int fd, line_sink line, std::function<void()> ended) {
    read_next(std::unique_ptr<pipe_reader>(new pipe_reader{
        {g_unix_input_stream_new(fd, TRUE), g_object_unref},
        line_splitter(),
        std::move(line),
        std::move(ended),
    }));
}

} // namespace quillora::shell
