// shot_driver.cpp: an example run headless to the frame its screenshot shows.
//
// Every example is built a second time with its main renamed example_main and
// linked with this driver (tests/examples/CMakeLists.txt). The driver replaces
// the frame loop's seams: a virtual clock, so a frame takes no real time, and
// an event source that plays the example's script of stylus, key, typing and
// pad events frame by frame, as a person's window would deliver them. No sound
// device is opened, so the voices and the music keep the virtual clock's time. At the pump of
// frame SHOT_FRAME the ScreenBuffer holds that frame, just composed: the
// driver saves it (--write FILE) or compares it pixel for pixel with the
// golden picture (--check FILE; what it saw goes to --seen FILE when they
// differ), then queues a quit request as the close box would, and the example
// ends through the process exit with the verdict as its status.
//
// The script (SHOT_INPUT) is steps separated by commas, "<frame> <what> ...":
//   F tap X Y                 the stylus down at (X, Y) in frame F, up in F + 1
//   F down X Y, F move X Y    the stylus pressed at, or moved to, (X, Y)
//   F up                      the stylus lifted where it is
//   F drag X0 Y0 X1 Y1 ... N  down at (X0, Y0) in frame F, moved a step a frame
//                             to (X1, Y1) in N steps, then on to each further
//                             point in N steps more, up in the frame after
//   F key NAME                a key pressed in frame F, released in F + 1: left,
//                             right, up, down, return, space, backspace, lshift,
//                             a letter a..z, a digit 0..9 or f1..f12; it types
//                             nothing (a game's key, not a typed character)
//   F hold NAME, F let NAME   the key pressed, or released, in frame F
//   F type TEXT               the rest of the step (ASCII, no comma) typed a
//                             character a frame from F: each press carries its
//                             character (Event::text) on the key a US keyboard
//                             has it on (a letter's, a digit's, Space's, else no
//                             key), a capital with left Shift held around it
//   F pad P add, F pad P remove        pad P (the engine reads 0..3) came, or went
//   F pad P press B                    its button B down in F, up in F + 1
//   F pad P hold B, F pad P let B      its button B down, or up, in F
//   F pad P axis A V                   its axis A at V (-32768..32767)
//   F pad P hat DIRS                   its d-pad at DIRS: up, down, left and
//                                      right joined by '+' (up+left), or centre
// The save folder is a fresh folder of its own (XDG_DATA_HOME), removed at the
// end, so a shot never depends on what an earlier run saved.
#undef main  // the example's main is renamed on the command line; this file's is the program's

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <handheld/handheld.h>

int example_main();

namespace {

using namespace handheld;

// Exit statuses: the picture matched or was written, or why not.
constexpr int SHOT_DIFFERENT = 1;
constexpr int SHOT_FAILED = 2;
constexpr int FRAMES_AFTER_QUIT = 10;  // an example that ignores the quit request is ended this much later

struct Shot {
    std::string write_path, check_path, seen_path;
    std::map<int, std::deque<Event>> events;  // by frame
    int frame = 0;                            // frames pumped so far
    int verdict = SHOT_FAILED;
    uint64_t now_us = 0;
    int16_t x = 0, y = 0;  // where the stylus is
    std::string data_home;
};

Shot shot;

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "shot: %s%s\n", what, detail.c_str());
    std::exit(SHOT_FAILED);
}

void finish(int status) {
    if (!shot.data_home.empty()) std::filesystem::remove_all(shot.data_home);
    std::exit(status);
}

uint32_t ticks() {
    shot.now_us += 5;
    return static_cast<uint32_t>(shot.now_us / 1000);
}
void delay(uint32_t ms) { shot.now_us += static_cast<uint64_t>(ms) * 1000 + 100; }
void exit_process(int) { finish(shot.verdict); }

void queue(int frame, uint8_t kind, int16_t x, int16_t y, uint16_t key = KEY_NONE, uint32_t text = 0) {
    Event e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    e.button = MOUSE_BUTTON_LEFT;
    e.text = text;
    shot.events[frame].push_back(e);
}

void queue_pad(int frame, uint8_t kind, uint8_t pad, uint8_t control = 0, int16_t value = 0) {
    Event e{};
    e.kind = kind;
    e.pad = pad;
    e.button = control;
    e.value = value;
    shot.events[frame].push_back(e);
}

uint16_t key_named(const std::string& name) {
    static const std::map<std::string, uint16_t> KEYS = {
        {"left", KEY_LEFT},     {"right", KEY_RIGHT},  {"up", KEY_UP},   {"down", KEY_DOWN},
        {"return", KEY_RETURN}, {"space", KEY_SPACE},  {"backspace", KEY_BACKSPACE}, {"lshift", KEY_LSHIFT}};
    if (KEYS.count(name)) return KEYS.at(name);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<uint16_t>(KEY_A + name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<uint16_t>(KEY_0 + name[0] - '0');
    for (int f = 1; f <= 12; ++f)
        if (name == std::string("f") + std::to_string(f)) return static_cast<uint16_t>(KEY_F1 + f - 1);
    fail("no key named ", name);
    return KEY_NONE;
}

// The rest of the step typed from frame f, a character a frame.
void type(int f, std::istringstream& in) {
    std::string text;
    std::getline(in, text);
    if (text.size() < 2 || text[0] != ' ') fail("nothing to type in: ", in.str());
    for (size_t i = 1; i < text.size(); ++i, ++f) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) fail("a character the script cannot type in: ", in.str());
        const bool capital = c >= 'A' && c <= 'Z';
        const int lower = capital ? c - 'A' + 'a' : c;
        const uint16_t key = lower >= 'a' && lower <= 'z' ? static_cast<uint16_t>(KEY_A + lower - 'a')
                             : c >= '0' && c <= '9'      ? static_cast<uint16_t>(KEY_0 + c - '0')
                             : c == ' '                  ? KEY_SPACE
                                                         : KEY_NONE;
        if (capital) queue(f, EVENT_KEY_DOWN, 0, 0, KEY_LSHIFT);
        queue(f, EVENT_KEY_DOWN, 0, 0, key, c);
        queue(f + 1, EVENT_KEY_UP, 0, 0, key);
        if (capital) queue(f + 1, EVENT_KEY_UP, 0, 0, KEY_LSHIFT);
    }
}

// The hat's bits from "up+left" or "centre".
int16_t hat_named(const std::string& dirs, const std::string& step) {
    static const std::map<std::string, int16_t> DIRS = {
        {"up", PAD_HAT_UP}, {"down", PAD_HAT_DOWN}, {"left", PAD_HAT_LEFT}, {"right", PAD_HAT_RIGHT}};
    if (dirs == "centre") return 0;
    int16_t bits = 0;
    std::istringstream parts(dirs);
    for (std::string part; std::getline(parts, part, '+');) {
        if (!DIRS.count(part)) fail("a hat direction that cannot be read: ", step);
        bits = static_cast<int16_t>(bits | DIRS.at(part));
    }
    return bits;
}

// "pad P ..." steps: what the window system reports of a gamepad.
void pad_step(int f, std::istringstream& in, const std::string& step) {
    int p = -1, control = 0, value = 0;
    std::string what, dirs;
    if (!(in >> p >> what) || p < 0 || p > 255) fail("a pad step needs a pad and what it does: ", step);
    const auto pad = static_cast<uint8_t>(p);
    if (what == "add") {
        queue_pad(f, EVENT_PAD_ADDED, pad);
    } else if (what == "remove") {
        queue_pad(f, EVENT_PAD_REMOVED, pad);
    } else if ((what == "press" || what == "hold" || what == "let") && in >> control && control >= 0 && control < 256) {
        const auto button = static_cast<uint8_t>(control);
        queue_pad(f, what == "let" ? EVENT_PAD_BUTTON_UP : EVENT_PAD_BUTTON_DOWN, pad, button);
        if (what == "press") queue_pad(f + 1, EVENT_PAD_BUTTON_UP, pad, button);
    } else if (what == "axis" && in >> control >> value && control >= 0 && control < 256 && value >= -32768 &&
               value <= 32767) {
        queue_pad(f, EVENT_PAD_AXIS, pad, static_cast<uint8_t>(control), static_cast<int16_t>(value));
    } else if (what == "hat" && in >> dirs) {
        queue_pad(f, EVENT_PAD_HAT, pad, 0, hat_named(dirs, step));
    } else {
        fail("a pad step that cannot be read: ", step);
    }
}

// A drag through the points, N steps from each to the next, a step a frame.
void drag(int f, std::istringstream& in, const std::string& step) {
    std::vector<int> numbers;
    for (int n = 0; in >> n;) numbers.push_back(n);
    const int steps = numbers.empty() ? 0 : numbers.back();
    if (numbers.size() < 5 || numbers.size() % 2 == 0 || steps <= 0) fail("a drag needs points and a step count: ", step);
    queue(f, EVENT_MOUSE_MOTION, static_cast<int16_t>(numbers[0]), static_cast<int16_t>(numbers[1]));
    queue(f, EVENT_MOUSE_BUTTON_DOWN, static_cast<int16_t>(numbers[0]), static_cast<int16_t>(numbers[1]));
    for (size_t p = 2; p + 1 < numbers.size(); p += 2) {
        const int x0 = numbers[p - 2], y0 = numbers[p - 1], x1 = numbers[p], y1 = numbers[p + 1];
        for (int i = 1; i <= steps; ++i)
            queue(++f, EVENT_MOUSE_MOTION, static_cast<int16_t>(x0 + (x1 - x0) * i / steps),
                  static_cast<int16_t>(y0 + (y1 - y0) * i / steps));
    }
    queue(f + 1, EVENT_MOUSE_BUTTON_UP, -1, -1);
}

// One step of the script into the event table.
void script_step(const std::string& step) {
    std::istringstream in(step);
    int f = 0;
    std::string what;
    if (!(in >> f >> what)) fail("a script step needs a frame and a kind: ", step);
    int16_t x0 = 0, y0 = 0;
    if (what == "tap" && in >> x0 >> y0) {
        queue(f, EVENT_MOUSE_MOTION, x0, y0);
        queue(f, EVENT_MOUSE_BUTTON_DOWN, x0, y0);
        queue(f + 1, EVENT_MOUSE_BUTTON_UP, x0, y0);
    } else if ((what == "down" || what == "move") && in >> x0 >> y0) {
        queue(f, EVENT_MOUSE_MOTION, x0, y0);
        if (what == "down") queue(f, EVENT_MOUSE_BUTTON_DOWN, x0, y0);
    } else if (what == "up") {
        queue(f, EVENT_MOUSE_BUTTON_UP, -1, -1);  // at the stylus, wherever the steps before left it
    } else if (what == "drag") {
        drag(f, in, step);
    } else if (what == "key" && in >> what) {
        queue(f, EVENT_KEY_DOWN, 0, 0, key_named(what));
        queue(f + 1, EVENT_KEY_UP, 0, 0, key_named(what));
    } else if (std::string name; (what == "hold" || what == "let") && in >> name) {
        queue(f, what == "hold" ? EVENT_KEY_DOWN : EVENT_KEY_UP, 0, 0, key_named(name));
    } else if (what == "type") {
        type(f, in);
    } else if (what == "pad") {
        pad_step(f, in, step);
    } else {
        fail("a script step that cannot be read: ", step);
    }
}

// Whether the ScreenBuffer shows the golden picture, pixel for pixel.
bool screen_matches(const char* path) {
    Image* golden = image_load(path);
    if (!golden) fail("no golden picture at ", std::string(path) + " (" + load_failure_reason() + ")");
    const bool sized = golden->format != IMAGE_INDEXED && golden->width == SCREEN_WIDTH && golden->height == screen_height;
    if (!sized) std::fprintf(stderr, "shot: %s is no %d x %d screenshot\n", path, SCREEN_WIDTH, screen_height);
    const auto* pixels = static_cast<const uint16_t*>(golden->pixels);
    uint32_t differing = 0, first = 0;
    for (uint32_t i = 0; sized && i < golden->width * golden->height; ++i)
        if (pixels[i] != ScreenBuffer[i] && differing++ == 0) first = i;
    if (differing)
        std::fprintf(stderr, "shot: %u pixels differ from %s, the first at (%u, %u): %04X where it has %04X\n", differing,
                     path, first % SCREEN_WIDTH, first / SCREEN_WIDTH, ScreenBuffer[first], pixels[first]);
    image_free(golden);
    return sized && differing == 0;
}

// The frame of the screenshot: save it or compare it.
void take_shot() {
    if (!shot.write_path.empty()) {
        shot.verdict = screen_save_png(shot.write_path.c_str()) ? 0 : SHOT_FAILED;
        return;
    }
    shot.verdict = screen_matches(shot.check_path.c_str()) ? 0 : SHOT_DIFFERENT;
    if (shot.verdict && !shot.seen_path.empty() && screen_save_png(shot.seen_path.c_str()))
        std::fprintf(stderr, "shot: the frame shown is in %s\n", shot.seen_path.c_str());
}

bool pumping = false;

int poll_event(Event* e) {
    if (!pumping) {
        pumping = true;
        ++shot.frame;
        if (shot.frame == SHOT_FRAME) {
            take_shot();
            queue(shot.frame, EVENT_QUIT, 0, 0);
        }
        if (shot.frame > SHOT_FRAME + FRAMES_AFTER_QUIT) finish(shot.verdict);
    }
    std::deque<Event>& now = shot.events[shot.frame];
    if (now.empty()) {
        pumping = false;
        return 0;
    }
    *e = now.front();
    now.pop_front();
    if (e->kind == EVENT_MOUSE_BUTTON_UP && e->x < 0) {
        e->x = shot.x;
        e->y = shot.y;
    } else if (e->kind == EVENT_MOUSE_MOTION || e->kind == EVENT_MOUSE_BUTTON_DOWN) {
        shot.x = static_cast<int16_t>(e->x);
        shot.y = static_cast<int16_t>(e->y);
    }
    return 1;
}

void read_arguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--write") shot.write_path = argv[i + 1];
        else if (option == "--check") shot.check_path = argv[i + 1];
        else if (option == "--seen") shot.seen_path = argv[i + 1];
        else fail("unknown option ", option);
    }
    if (shot.write_path.empty() == shot.check_path.empty())
        fail("usage: ", std::string(argv[0]) + " --write FILE | --check FILE [--seen FILE]");
}

// A save folder of the run's own.
void make_data_home() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/example_shot_XXXXXX";
    if (!mkdtemp(folder.data())) fail("no temporary folder in ", folder);
    shot.data_home = folder;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    read_arguments(argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // No sound driver of that name: audio_open fails as on a machine without a
    // device, and the voices keep the virtual clock's time unheard.
    setenv("SDL_AUDIODRIVER", "none", 1);
    std::istringstream script(SHOT_INPUT);
    for (std::string step; std::getline(script, step, ',');)
        if (step.find_first_not_of(' ') != std::string::npos) script_step(step);
    make_data_home();
    frame_seams = {ticks, delay, poll_event, exit_process, nullptr, nullptr};
    example_main();
    finish(shot.verdict);  // an example that returned before its frame
}
