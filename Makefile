# porssipeli: the two commands that matter are `make run` and `make test`.
# `make deps` installs the Debian packages the build needs (through apt-get, only when missing).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DPORSSIPELI_WERROR=ON
endif

.PHONY: all deps build run test web-check bench format clean soak fuzz fuzz-build fuzz-check

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target porssipeli fontgen

run: build
	./build/porssipeli $(ARGS)

# Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test: deps build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	$(MAKE) web-check
	$(MAKE) fuzz-check

# The game folders and the platform core compiled with the web toolchain (its older C++ library
# is what catches a slip); the font generator runs from the native build.
web-check: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  -DPORSSIPELI_CORE_ONLY=ON -DPORSSIPELI_TESTS=OFF -DPORSSIPELI_WERROR=ON \
	  -DPORSSIPELI_FONTGEN_EXE=$(CURDIR)/build/tools/fontgen/fontgen >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

# The long soak: 10^8 passes of key storms, 10,000 game years played to their winners and years
# from states forced to the edges, all under the sanitizers, and the winner box of a windowed
# game ended by every signal and by its close button (the short forms run in make test).
soak: deps build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS) --target test_soak porssipeli test_window x11_window
	cd build-asan && PORSSIPELI_SOAK=long ctest --output-on-failure -j $(JOBS) -L soak
	cd build-asan && PORSSIPELI_SOAK=long ctest --output-on-failure -j $(JOBS) -R WinnerBoxEnding

# The fuzz targets built with clang's libFuzzer, AddressSanitizer and UBSan.
FUZZ_RUNS ?= 1000000
fuzz-build: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPORSSIPELI_FUZZ=ON -DPORSSIPELI_TESTS=OFF -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON \
	  $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_keyscript fuzz_options

# Each fuzz target for FUZZ_RUNS inputs (at least a million).
fuzz: fuzz-build
	bash fuzz/run.sh build-fuzz $(FUZZ_RUNS)

# A short run of each, as part of make test.
fuzz-check: fuzz-build
	bash fuzz/run.sh build-fuzz 30000

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-web build-fuzz
