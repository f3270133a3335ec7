// game.h: the flood game's entry.
#pragma once

// Run the game until the player quits; returns the process status.
int game_main();
