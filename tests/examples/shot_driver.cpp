// shot_driver.cpp: an example run headless to the frame its screenshot shows.
//
// Every example is built a second time with its main renamed example_main and
// linked with this driver (tests/examples/CMakeLists.txt). The driver replaces
// the frame loop's seams: a virtual clock, so a frame takes no real time, and
// an event source that plays the example's script of stylus and key events
// frame by frame, as a person's window would deliver them. At the pump of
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
//   F key NAME                a key (left, right, up, down, return, space or a
//                             letter a..z) pressed in frame F, released in F + 1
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

void queue(int frame, uint8_t kind, int16_t x, int16_t y, uint16_t key = KEY_NONE) {
    Event e{};
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.key = key;
    e.button = MOUSE_BUTTON_LEFT;
    shot.events[frame].push_back(e);
}

uint16_t key_named(const std::string& name) {
    static const std::map<std::string, uint16_t> KEYS = {{"left", KEY_LEFT},     {"right", KEY_RIGHT},
                                                         {"up", KEY_UP},         {"down", KEY_DOWN},
                                                         {"return", KEY_RETURN}, {"space", KEY_SPACE}};
    if (KEYS.count(name)) return KEYS.at(name);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<uint16_t>(KEY_A + name[0] - 'a');
    fail("no key named ", name);
    return KEY_NONE;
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
