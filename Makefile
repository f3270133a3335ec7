# Quick start:
#   make run    install what is missing, build, start the game
#   make tour   the same, then start the engine tour
#   make test   install what the tests need, build, run the whole suite: the
#               browser build, the plain and sanitizer builds, the fuzzers and
#               the Windows build under Wine (README: Tests)
# Each target installs only the Debian packages it needs (tools/install_deps.sh).
# Builds print a line per phase and keep the tools' output in log files
# (VERBOSE=1 shows it). Downloads and the libraries built from them are kept
# in .cache/, which `make clean` keeps and `make distclean` removes.
comma := ,
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export JOBS
MAKEFLAGS += --no-print-directory

.PHONY: all build run tour test bench fuzz tools package install docs clean distclean windows

all: build

build:
	@tools/install_deps.sh build
	@tools/phase.sh build/cmake.log "configuring build/" cmake --preset release
	@tools/phase.sh --cpu 30 build/build.log "building the game and the engine tour into build/" \
	  cmake --build --preset release -j $(JOBS)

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
	@tools/phase.sh build/cmake.log "configuring build/" cmake --preset release
	@tools/phase.sh build/bench.log "building build/engine_bench" cmake --build --preset release -j $(JOBS) --target engine_bench
	./build/engine_bench
	@bench/web_size.sh

fuzz:
	@tools/install_deps.sh test
	@tools/run_fuzz.sh $(FUZZ_SECONDS)

tools:
	@tools/install_deps.sh test
	@tools/phase.sh build-tools/cmake.log "configuring build-tools/" cmake --preset tools
	@tools/phase.sh build-tools/build.log "building the tools into build-tools/" cmake --build --preset tools -j $(JOBS)

# The Debian packages, built from the source package (debian/) with
# dpkg-buildpackage: build/package/ holds the .dsc, the .changes and the .debs
# of the game (virusflood), the tour (handheld-engine-tour) and the engine's
# development files (libhandheld-dev).
package:
	@tools/install_deps.sh package
	@tools/debian/source_package.sh build/package
	@ls build/package/*.deb

# The engine library, its headers, CMake package and pkg-config file into
# PREFIX (default /usr/local); with GAME=1 the game and the engine tour too
# (PREFIX/games, desktop entries, icons, manual pages); with PLATFORMS=web,windows
# (or one of them) the engine built for the browser and for Windows beside it,
# with the toolchain files a game configures with (tools/install_platforms.sh).
# Builds only what it installs (a platform's first install also builds its folder).
PREFIX ?= /usr/local
PLATFORMS ?=
install:
	@tools/install_deps.sh build
	@for p in $(subst $(comma), ,$(PLATFORMS)); do case $$p in web|windows) tools/install_deps.sh $$p || exit 1 ;; \
	  *) echo "PLATFORMS names \"$$p\": the engine is built for web and windows"; exit 2 ;; esac; done
	@tools/phase.sh build/cmake.log "configuring build/" cmake --preset release
	@tools/phase.sh build/build.log "building the engine$(if $(filter 1,$(GAME)), with the game and the tour) into build/" \
	  cmake --build --preset release -j $(JOBS) --target engine $(if $(filter 1,$(GAME)),virusflood enginetour)
	@tools/phase.sh build/install.log "installing the engine$(if $(filter 1,$(GAME)), with the game and the tour) into $(PREFIX)" sh -c \
	  'cmake --install build --prefix "$$1" --component engine && { [ "$$2" != 1 ] || cmake --install build --prefix "$$1" --component game; }' - "$(PREFIX)" "$(GAME)"
	@[ -z "$(PLATFORMS)" ] || tools/install_platforms.sh "$(PREFIX)" "$(PLATFORMS)"

# The API reference, made by Doxygen from the public headers' contracts:
# build/docs/html/index.html, whose main page is the cheatsheet
# (docs/CHEATSHEET.md). `make install` installs it with the development files
# when it has been made.
docs:
	@tools/install_deps.sh docs
	@tools/reference/reference.sh build/docs

# The build folders go; the downloads and the libraries built from them stay
# in .cache/ (distclean removes them too).
clean:
	rm -rf build build-test build-asan build-fuzz build-tools build-web build-win

distclean: clean
	rm -rf .cache

# The browser version: build-web/site/ holds the site to deploy, the game's
# page (index.html) and the engine tour's (enginetour.html) with what they
# load, and build-web/virusflood-web.zip the same, ready to upload to a game
# host; web-serve serves only that folder on 127.0.0.1, compressed, with ETags.
.PHONY: web web-serve
WEB_PORT ?= 8040

web:
	@tools/install_deps.sh web
	@tools/web/build.sh

web-serve: web
	@echo "Open this address in a browser (Ctrl-C stops the server):"
	@node tools/web/serve.js build-web/site $(WEB_PORT)

# The Windows release, cross-built: build-win/virusflood.exe and build-win/virusflood-windows.zip.
windows:
	@tools/install_deps.sh windows
	@tools/windows/build.sh
