// tour_player.h: the scripted player of game_player.h driving the engine tour.
//
// A TourScript is a list of actions by frame number; run() plays the tour
// under it on the virtual clock, with the save folder under a temporary
// XDG_DATA_HOME, and quits (as the close box would) after the last action.
//
//   TourScript s;
//   s.at(5, [](GamePlayer& p) { p.press_key(KEY_RIGHT); });
//   s.stroke(10, {{60, 40}, {60, 140}});   // pressed, moved a frame a point, lifted
//   s.run();                               // 1000: the tour ended with status 0
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <handheld/platform/event.h>

#include <handheld/platform/input.h>
#include "game_player.h"
#include "tour/tour.h"

using namespace handheld;
using namespace tour;

class TourScript {
public:
    using Action = std::function<void(GamePlayer&)>;
    const char* folder = nullptr;  // the picture browser's folder, or none
    std::function<void()> before_quit;  // looks at the tour on its last frame
    int last = 0;                  // the frame of the last action

    TourScript& at(int frame, Action action) {
        actions.emplace(frame, std::move(action));
        if (frame > last) last = frame;
        return *this;
    }

    // A stroke with the stylus: down at the first point on frame `frame`, one
    // point a frame, up after the last. Returns the frame after the lift.
    int stroke(int frame, const std::vector<std::pair<int, int>>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            const int x = points[i].first, y = points[i].second;
            at(frame + static_cast<int>(i), [x, y, i](GamePlayer& p) {
                p.queue(motion(x, y));
                if (i == 0) p.queue(button(true, x, y));
            });
        }
        const int up = frame + static_cast<int>(points.size());
        at(up, [](GamePlayer& p) { p.queue(button(false)); });
        return up + 1;
    }

    // Play the tour to the end of the script; the status GamePlayer reports
    // (1000 + the process's exit status). The tour is shut down afterwards.
    int run() {
        GamePlayer player;
        player.frame_budget = last + 10;
        player.on_frame = [this](GamePlayer& p) {
            auto range = actions.equal_range(p.frame);
            for (auto it = range.first; it != range.second; ++it) it->second(p);
            if (p.frame == last + 1) {
                if (before_quit) before_quit();
                Event quit{};
                quit.kind = EVENT_QUIT;
                p.queue(quit);
            }
        };
        current_folder() = folder;
        input_clear();  // a fresh process: no stylus held from an earlier run
        const int status = player.run(entry);
        tour_shutdown();
        return status;
    }

    static Event motion(int x, int y) {
        Event e{};
        e.kind = EVENT_MOUSE_MOTION;
        e.x = x;
        e.y = y;
        return e;
    }
    // A left button event at (x, y), where the window system reports the pointer to be.
    static Event button(bool down, int x = 0, int y = 0) {
        Event e{};
        e.kind = down ? EVENT_MOUSE_BUTTON_DOWN : EVENT_MOUSE_BUTTON_UP;
        e.button = MOUSE_BUTTON_LEFT;
        e.x = x;
        e.y = y;
        return e;
    }

private:
    std::multimap<int, Action> actions;

    static const char*& current_folder() {
        static const char* f = nullptr;
        return f;
    }
    static int entry() {
        static char name[] = "enginetour";
        char* argv[] = {name, const_cast<char*>(current_folder()), nullptr};
        return tour_main(current_folder() ? 2 : 1, argv);
    }
};
