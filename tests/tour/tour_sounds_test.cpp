// tour_sounds_test.cpp: the tour embeds the game's own sound files, byte for
// byte, so its sound page plays what the game plays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "tour/sounds.h"

using namespace virusflood;

namespace {

TEST(TourSounds, AreTheGamesFiles) {
    struct Pair {
        const tour::TourSound& tour;
        const EmbeddedAsset& game;
    };
    std::vector<Pair> pairs = {{tour::TOUR_SOUND_TAP, ASSET_SOUND_TAP},
                               {tour::TOUR_SOUND_FLIGHT, ASSET_SOUND_FLIGHT},
                               {tour::TOUR_SOUND_WON, ASSET_SOUND_WON},
                               {tour::TOUR_SOUND_GAME_OVER, ASSET_SOUND_GAME_OVER},
                               {tour::TOUR_SOUND_TICK, ASSET_SOUND_TICK},
                               {tour::TOUR_SOUND_TUNE, ASSET_TUNE_RULES}};
    for (int i = 0; i < 16; i++) pairs.push_back({tour::TOUR_SOUND_WAVE[i], ASSET_SOUND_WAVE[i]});
    for (const Pair& p : pairs) {
        ASSERT_EQ(p.tour.size, p.game.size);
        EXPECT_EQ(std::memcmp(p.tour.data, p.game.data, p.game.size), 0);
    }
}

}  // namespace
