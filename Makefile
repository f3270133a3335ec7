# Quick start:
#   make run    install what is missing, build, start the game
#   make test   install what the tests need, build, run the whole suite twice
#               (plain and with AddressSanitizer + UndefinedBehaviorSanitizer)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench fuzz tools clean windows

all: build

build:
	@tools/install_deps.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/virusflood

test:
	@tools/install_deps.sh test
	@tools/run_tests.sh

bench:
	@tools/install_deps.sh test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF
	cmake --build build -j $(JOBS) --target engine_bench
	./build/engine_bench

fuzz:
	@tools/install_deps.sh test
	@tools/run_fuzz.sh $(FUZZ_SECONDS)

tools:
	@tools/install_deps.sh test
	cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF -DENGINE_TOOLS=ON
	cmake --build build-tools -j $(JOBS)

clean:
	rm -rf build build-test build-asan build-fuzz build-tools build-win

# The Windows release, cross-built: build-win/virusflood.exe and build-win/virusflood-windows.zip.
windows:
	@tools/install_deps.sh windows
	JOBS=$(JOBS) tools/windows/build.sh
