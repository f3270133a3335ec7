// tour_shots.cpp: one frame of every page of the engine tour, rendered
// headless by scripted runs (game_frames tour-shots <dir>).
#include "tour_shots.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <handheld/audio/audio.h>

#include "support/temp_folder.h"
#include "support/tour_player.h"

using namespace handheld;

namespace {

// The tour's own pictures (one under a long name), a soft-alpha sheet too
// wide to build, a file that is no picture and a folder, for the browser's shot.
void fill_folder(const TempFolder& folder) {
    const std::pair<const char*, const char*> files[] = {{"landscape.jpg", "landscape.jpg"}, {"glow.png", "glow.png"},
                                                         {"spinner.gif", "spinner.gif"}, {"donut.gif", "donut_with_icing_and_sprinkles.gif"},
                                                         {"font.png", "font_sheet.png"}};
    for (const auto& [source, name] : files) {
        std::ifstream in(std::string("tour/assets/") + source, std::ios::binary);
        folder.write(name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    folder.write("notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
    std::filesystem::create_directory(folder.at("old_shots"));
}

// Play the script from a fresh save folder on page `page`, keeping the last frame.
TourShot shot(const char* name, int page, int settle, const std::function<void(TourScript&, int)>& extra,
              const char* browse = nullptr) {
    TempFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    TourScript script;
    script.folder = browse;
    const int arrive = browse ? 2 : 2 + 2 * page;
    for (int i = 0; !browse && i < page; ++i) script.at(2 + 2 * i, [](GamePlayer& p) { p.press_key(KEY_RIGHT); });
    extra(script, arrive);
    script.at(arrive + settle, [](GamePlayer&) {});
    TourShot out{name, {}};
    script.before_quit = [&out] { out.frame.assign(ScreenBuffer, ScreenBuffer + SCREEN_WIDTH * 320); };
    script.run();
    return out;
}

}  // namespace

std::vector<TourShot> tour_shots() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that is never heard, whatever the machine has
    std::vector<TourShot> shots;
    auto none = [](TourScript&, int) {};
    shots.push_back(shot("tour_tiles.png", PAGE_TILES, 90, none));
    shots.push_back(shot("tour_sprites.png", PAGE_SPRITES, 50, [](TourScript& s, int at) {
        // The stylus held down in the donut's hole: in its box, on no pixel.
        s.at(at + 40, [](GamePlayer& p) {
            p.queue(TourScript::motion(178, 212));
            p.queue(TourScript::button(true, 178, 212));
        });
    }));
    shots.push_back(shot("tour_vector.png", PAGE_VECTOR, 40, none));
    shots.push_back(shot("tour_text.png", PAGE_TEXT, 50, none));
    shots.push_back(shot("tour_letters.png", PAGE_LETTERS, 40, [](TourScript& s, int at) {
        // A "c": an arc from the upper right round the left to the lower right.
        std::vector<std::pair<int, int>> arc;
        for (int i = 0; i <= 24; ++i) {
            const double a = (40 + i * 280.0 / 24) * 3.14159265 / 180;
            arc.emplace_back(static_cast<int>(78 + 44 * std::cos(a)), static_cast<int>(96 - 50 * std::sin(a)));
        }
        s.stroke(at + 4, arc);
    }));
    TempFolder pictures;
    fill_folder(pictures);
    shots.push_back(shot("tour_pictures.png", PAGE_PICTURES, 40, [](TourScript& s, int at) {
        s.at(at + 6, [](GamePlayer& p) { p.press_key(KEY_DOWN); });
    }, pictures.path().c_str()));
    shots.push_back(shot("tour_sound.png", PAGE_SOUND, 30, [](TourScript& s, int at) {
        // With no device, so the voices end by the script's clock: the drone, four won jingles,
        // the game-over fall and the run up the scale, which takes the oldest voices; the pan
        // dragged to the right on the way.
        s.at(at, [](GamePlayer&) { audio_close(); });
        s.at(at + 2, [](GamePlayer& p) { p.tap(149, 80); });
        for (int i = 0; i < 4; ++i) s.at(at + 4 + 2 * i, [](GamePlayer& p) { p.tap(207, 52); });
        s.at(at + 12, [](GamePlayer& p) { p.tap(33, 80); });
        s.at(at + 14, [](GamePlayer& p) { p.tap(149, 52); });
        s.stroke(at + 16, {{152, 236}, {165, 236}, {178, 237}, {186, 236}});
    }));
    return shots;
}
