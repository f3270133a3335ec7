# The files of a game's page in the browser, in platform/web/: installed with
# the engine built for the browser (share/handheld/web/) and copied by
# handheld_add_game into the game's page folder. A name ending in .in is a
# template, written without the .in with the game's name and title filled in
# (@GAME_NAME@, @GAME_TITLE_HTML@, @GAME_TITLE_JSON@); every other file is
# copied as it is. A file every game's page needs joins this list.
set(ENGINE_WEB_PAGE_FILES page.js page.css index.html.in game.webmanifest.in)
# The favicon and the home-screen icons, drawn by the picture generator
# (assets/), under the names the page and its manifest give them.
set(ENGINE_WEB_PAGE_ICONS "icon_64.png:icon.png" "icon_192.png:icon-192.png" "icon_512.png:icon-512.png")
