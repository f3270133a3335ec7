# Quick start:
#   make run    install what is missing, build, start the game
#   make tour   the same, then start the engine tour
#   make test   install what the tests need, build, run the whole suite: the
#               browser build, the plain and sanitizer builds, the fuzzers and
#               the Windows build under Wine (README: Tests)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run tour test bench fuzz tools package install clean windows

all: build

build:
	@tools/install_deps.sh run
	cmake --preset release
	cmake --build build -j $(JOBS)

run: build
	./build/virusflood

# The engine tour: a page per engine feature the game does not use.
tour: build
	./build/enginetour

test:
	@tools/install_deps.sh test
	@tools/run_tests.sh

bench:
	@tools/install_deps.sh test
	cmake --preset release
	cmake --build build -j $(JOBS) --target engine_bench
	./build/engine_bench

fuzz:
	@tools/install_deps.sh test
	@tools/run_fuzz.sh $(FUZZ_SECONDS)

tools:
	@tools/install_deps.sh test
	cmake --preset tools
	cmake --build build-tools -j $(JOBS)

# A Debian package of the game and the engine tour:
# build/package/virusflood_<version>-<revision>_<arch>.deb
package: build
	@tools/install_deps.sh package
	cd build && cpack -G DEB

# The engine library, its headers, CMake package and pkg-config file into
# PREFIX (default /usr/local); with GAME=1 the game and the engine tour too
# (PREFIX/games, desktop entries, icons, manual pages). Builds only what it installs.
PREFIX ?= /usr/local
install:
	@tools/install_deps.sh run
	cmake --preset release
	cmake --build build -j $(JOBS) --target engine $(if $(filter 1,$(GAME)),virusflood enginetour)
	cmake --install build --prefix $(PREFIX) --component engine
	$(if $(filter 1,$(GAME)),cmake --install build --prefix $(PREFIX) --component game)

clean:
	rm -rf build build-test build-asan build-fuzz build-tools build-web build-win

# The browser version: build-web/ holds the static pages, the game's
# (index.html) and the engine tour's (enginetour.html); web-serve serves them
# on 127.0.0.1, compressed.
.PHONY: web web-serve
WEB_PORT ?= 8040

web:
	@tools/install_deps.sh web
	@tools/web/build.sh

web-serve: web
	@echo "Open this address in a browser (Ctrl-C stops the server):"
	@node tools/web/serve.js build-web $(WEB_PORT)

# The Windows release, cross-built: build-win/virusflood.exe and build-win/virusflood-windows.zip.
windows:
	@tools/install_deps.sh windows
	JOBS=$(JOBS) tools/windows/build.sh
