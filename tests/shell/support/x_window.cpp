/*
 * Finds the top-level window of a process on the X display by walking the window tree for a
 * `_NET_WM_PID` equal to that process id. It then reads the window's title, geometry, minimum
 * size, maximised state and pixels, or acts on it the way a window manager or the user would. Each
 * public call opens its own display connection through `open_display` and closes it on return.
 * `with_window` does the search, runs the action and then calls XSync so that the action's
 * requests are carried out before the connection closes. `covering_window` is the exception: it
 * keeps its connection for as long as it lives.
 */
#include "x_window.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace quillora::shell::testing {

namespace {

using display_handle = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

// Windows come and go while the tree is walked (WebKit's, a previous shell's); a request about
// one just gone fails, which says nothing about the window looked for.
int ignore_error(Display*, XErrorEvent*) {
    // Returning here lets the program carry on; Xlib's default handler would print the error and
    // end the whole test process.
    return 0;
}

display_handle open_display() {
    // The handler applies to the whole process and is set again on every open. A null Display
    // means $DISPLAY can't be reached, which callers see through the handle's bool test.
    XSetErrorHandler(ignore_error);
    return {XOpenDisplay(nullptr), XCloseDisplay};
}

std::optional<long> window_pid(Display* display, Window window) {
    // With only_if_exists set to True, the atom is None when no client has ever interned it, and
    // then no window can carry it.
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Asks for one item of type CARDINAL. Xlib hands format-32 data back as longs in memory, hence
    // the long read below. A window without the property yields no data and so nullopt.
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    // Any count other than one gives -1, which matches no process id being searched for.
    const long pid = count == 1 ? *reinterpret_cast<long*>(data) : -1;
    XFree(data);
    return pid;
}

// IsViewable means the window and all of its ancestors are mapped. If the window has vanished, the
// attributes request fails and this gives false.
bool is_viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The first mapped window below `parent` that carries `pid`.
std::optional<Window> find_window(Display* display, Window parent, pid_t pid) {
    Window root = 0, parent_of = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parent_of, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    // Depth-first, bottom of the stack first, stopping at the first hit. A window that carries the
    // pid but isn't viewable is descended into rather than taken, and a client window wrapped in a
    // window manager's frame is reached through this recursion.
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (window_pid(display, children[i]) == pid && is_viewable(display, children[i])) {
            found = children[i];
        } else {
            found = find_window(display, children[i], pid);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Runs `act` on the window of `pid`; false when there is no display or no such window.
bool with_window(pid_t pid, const std::function<void(Display*, Window)>& act) {
    const display_handle display = open_display();
    if (!display) {
        return false;
    }
    const auto window = find_window(display.get(), DefaultRootWindow(display.get()), pid);
    if (!window) {
        return false;
    }
    act(display.get(), *window);
    // Waits until the server has processed the action's requests, such as a move, a ClientMessage
    // or faked keys, so their effect is in place when the call returns. Any errors they cause go
    // to `ignore_error`.
    XSync(display.get(), False);
    return true;
}

// Every child of `parent`, bottom of the stack first; none when the tree can't be read.
std::vector<Window> children_of(Display* display, Window parent) {
    Window root = 0, parent_of = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parent_of, &children, &count) == 0) {
        return {};
    }
    // Copies the list out of Xlib's buffer, which has to be freed with XFree.
    std::vector<Window> listed(children, children + count);
    if (children != nullptr) {
        XFree(children);
    }
    return listed;
}

std::vector<Atom> atoms_of(Display* display, Window window, const char* property) {
    std::vector<Atom> atoms;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms (the length counts 32-bit units), so any atoms beyond that are not
    // seen. Passing False creates the named atom if it doesn't exist yet.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &left, &data) == Success &&
        data != nullptr) {
        const auto* values = reinterpret_cast<const Atom*>(data);
        atoms.assign(values, values + count);
        XFree(data);
    }
    return atoms;
}

bool is_maximized(Display* display, Window window) {
    const std::vector<Atom> state = atoms_of(display, window, "_NET_WM_STATE");
    const auto holds = [&](const char* name) {
        return std::find(state.begin(), state.end(), XInternAtom(display, name, False)) !=
               state.end();
    };
    // The window counts as maximised only when both states are present; one of them alone, as in a
    // vertical-only maximise, gives false.
    return holds("_NET_WM_STATE_MAXIMIZED_VERT") && holds("_NET_WM_STATE_MAXIMIZED_HORZ");
}

std::string window_title(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string title;
    // Reads only a UTF8_STRING `_NET_WM_NAME` of up to 1024 units (4096 bytes). With format 8,
    // `count` is the byte count, so no terminating NUL is relied on. A window without this
    // property has an empty title here.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &left, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

} // namespace

std::optional<window_facts> window_of(pid_t pid) {
    std::optional<window_facts> facts;
    with_window(pid, [&](Display* display, Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        XSizeHints hints{};
        long supplied = 0;
        // The minimum size is taken only when `hints.flags` has PMinSize; otherwise the facts
        // report 0.
        XGetWMNormalHints(display, window, &hints, &supplied);
        int x = 0, y = 0;
        Window child = 0;
        // Translating the window's origin to the root gives screen coordinates even inside a
        // frame, whereas `attributes.x` is relative to the parent.
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        facts = window_facts{window_title(display, window),
                             attributes.width,
                             attributes.height,
                             (hints.flags & PMinSize) != 0 ? hints.min_width : 0,
                             (hints.flags & PMinSize) != 0 ? hints.min_height : 0,
                             x,
                             y,
                             is_maximized(display, window)};
    });
    return facts;
}

std::optional<window_facts> wait_for_window_of(pid_t pid, std::chrono::milliseconds timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks before checking the clock, so a window that is already mapped is returned at once,
        // and one final attempt is still made after the deadline has passed.
        if (auto facts = window_of(pid); facts || std::chrono::steady_clock::now() > give_up) {
            return facts;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<window_image> image_of(pid_t pid, int top) {
    std::optional<window_image> captured;
    with_window(pid, [&](Display* display, Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        // The capture covers rows `top` through the last row: for example, top 40 on a
        // 600-pixel-high window gives 560 rows, while a `top` at or past the height captures
        // nothing.
        if (attributes.height <= top) {
            return;
        }
        XImage* image = XGetImage(display, window, 0, top, attributes.width,
                                  attributes.height - top, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return;
        }
        // Only 32-bit pixels are converted; any other depth leaves `captured` empty, though the
        // image is still destroyed below.
        if (image->bits_per_pixel == 32) {
            captured = window_image{image->width, image->height, {}};
            captured->pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
            for (int y = 0; y < image->height; ++y) {
                // Rows are located by `bytes_per_line`, which can be larger than width times four
                // because of padding.
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
                for (int x = 0; x < image->width; ++x) {
                    // The mask keeps the low 24 bits and drops the top byte.
                    captured->pixels.push_back(row[x] & 0xffffff);
                }
            }
        }
        XDestroyImage(image);
    });
    return captured;
}

int windows_titled(const std::string& title) {
    const display_handle display = open_display();
    if (!display) {
        return 0;
    }
    int count = 0;
    // The lambda is a std::function so that it can call itself. A viewable window with the title
    // is counted and not searched further, while any other window is searched, so clients inside
    // frames are counted once each.
    const std::function<void(Window)> visit = [&](Window parent) {
        for (const Window child : children_of(display.get(), parent)) {
            if (is_viewable(display.get(), child) && window_title(display.get(), child) == title) {
                ++count;
            } else {
                visit(child);
            }
        }
    };
    visit(DefaultRootWindow(display.get()));
    return count;
}

bool is_on_top(pid_t pid) {
    const display_handle display = open_display();
    if (!display) {
        return false;
    }
    // The root's children come bottom of the stack first, so scanning in reverse finds the topmost
    // viewable one.
    const std::vector<Window> stack = children_of(display.get(), DefaultRootWindow(display.get()));
    const auto top = std::find_if(stack.rbegin(), stack.rend(), [&](Window window) {
        return is_viewable(display.get(), window);
    });
    // That topmost window belongs to `pid` if it carries the pid itself or holds the pid's window
    // somewhere below it, as a frame does. A `covering_window` mapped above it makes this false.
    return top != stack.rend() && (window_pid(display.get(), *top) == pid ||
                                   find_window(display.get(), *top, pid).has_value());
}

// Keeping the Xlib types in this struct keeps them out of the header.
struct covering_window::state {
    explicit state(display_handle opened) : display(std::move(opened)) {}
    display_handle display;
    Window window = 0;
};

covering_window::covering_window() : state_(std::make_unique<state>(open_display())) {
    Display* display = state_->display.get();
    // Without a display no window is made, and the destructor then has nothing to destroy.
    if (display == nullptr) {
        return;
    }
    const Window root = DefaultRootWindow(display);
    // A 400×300 window at the root's origin, with no border and background pixel 0.
    state_->window = XCreateSimpleWindow(display, root, 0, 0, 400, 300, 0, 0, 0);
    // Mapping it raised puts it on top of the stack, and the sync makes sure it is on screen
    // before the constructor returns, so an `is_on_top` check that follows already sees it.
    XMapRaised(display, state_->window);
    XSync(display, False);
}

covering_window::~covering_window() {
    if (state_->display && state_->window != 0) {
        // Destroying the window and syncing makes it go away at this point rather than whenever
        // the connection closes.
        XDestroyWindow(state_->display.get(), state_->window);
        XSync(state_->display.get(), False);
    }
}

bool place_window(pid_t pid, int x, int y, int width, int height) {
    return with_window(pid, [&](Display* display, Window window) {
        XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    });
}

bool request_close(pid_t pid) {
    // Sends the ICCCM WM_PROTOCOLS message carrying WM_DELETE_WINDOW in `l[0]`. With no event
    // mask, the event goes to the client that created the window, which treats it like a press of
    // the close button.
    return with_window(pid, [](Display* display, Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    });
}

namespace {

// Presses the keys named (X key symbol names, e.g. "Control_L", "q") together and lets them go
// in the reverse order.
bool press_keys(pid_t pid, const std::vector<std::string>& names) {
    return with_window(pid, [&names](Display* display, Window window) {
        // Real key presses through XTest: GTK ignores synthetic (XSendEvent) key events. With
        // no window manager the test gives the window the focus itself.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        std::vector<KeyCode> keys;
        for (const std::string& name : names) {
            // Keys go down in the order named and come up in reverse: for {"Control_L", "q"} that
            // is Control down, q down, q up, Control up.
            keys.push_back(XKeysymToKeycode(display, XStringToKeysym(name.c_str())));
            XTestFakeKeyEvent(display, keys.back(), True, CurrentTime);
        }
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            XTestFakeKeyEvent(display, *key, False, CurrentTime);
        }
    });
}

} // namespace

bool press_control_key(pid_t pid, char key) {
    // The char becomes a one-character key symbol name, e.g. 'q' gives "q".
    return press_keys(pid, {"Control_L", std::string(1, key)});
}

bool press_key(pid_t pid, const std::string& key, bool with_control) {
    // With `with_control`, Control_L is pressed first and held around the named key.
    return with_control ? press_keys(pid, {"Control_L", key}) : press_keys(pid, {key});
}

} // namespace quillora::shell::testing
