# porssipeli: the two commands that matter are `make run` and `make test`.
# `make deps` installs the Debian packages the build needs (through apt-get, only when missing).
# `make install` (PREFIX, DESTDIR) installs the game as Debian lays out a game; `make package`
# makes the .deb, build/porssipeli_VERSION_ARCH.deb.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= Release
PREFIX ?= /usr/local
DESTDIR ?=
# What an install holds: the game, its icons, the compressed manual page and changelog.
INSTALLED_TARGETS = porssipeli icons package_files
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DPORSSIPELI_WERROR=ON
endif

.PHONY: all deps build run test install package package-check web web-serve web-test bench format clean \
        soak fuzz fuzz-build fuzz-check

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
	$(MAKE) package-check
	$(MAKE) web-test
	$(MAKE) fuzz-check

install: build
	cmake --build build -j $(JOBS) --target $(INSTALLED_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

package: build
	cmake --build build -j $(JOBS) --target $(INSTALLED_TARGETS)
	rm -f build/porssipeli_*.deb
	cd build && cpack -G DEB

# The .deb's files, computed dependencies and fields, and lintian's verdict.
package-check: package
	bash tests/install/package_test.sh build/porssipeli_*.deb

# The game in a web browser: the page in build-web/page/ (index.html, page.js, porssipeli.js and
# porssipeli.wasm, the service worker, the manifest and the icons), built offline with Debian's
# emscripten (its older C++ library also catches what the browser build could not take). The font
# generator and the icon drawer run from the native build. Debian's emscripten needs NODE_PATH.
# Optimised for size: the page loads it on every first visit (the page = native tests guard it).
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: build
	cmake --build build -j $(JOBS) --target icongen
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DPORSSIPELI_TESTS=OFF \
	  -DPORSSIPELI_WERROR=ON -DPORSSIPELI_FONTGEN_EXE=$(CURDIR)/build/tools/fontgen/fontgen \
	  -DPORSSIPELI_ICONGEN_EXE=$(CURDIR)/build/tools/icongen/icongen \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=node >/dev/null
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

# Serves the page (build-web/page/, nothing else of the build) on 127.0.0.1, compressed, for
# playing in a browser (PORT=N picks the port).
PORT ?= 8000
web-serve: web
	node tools/web_serve.mjs build-web/page $(PORT)

# The web build against the native one: node runs of the same .wasm, and the page in headless
# Chromium driven by playwright-core (installed from tests/web/package-lock.json).
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

web-test: web tests/web/node_modules/.package-lock.json
	node --test --test-concurrency=1 tests/web/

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

# One table of the tick's cost headless and the game in a window (an Xvfb of its own), each
# figure beside its target; BENCH_ARGS=--no-window leaves the window out.
bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" $(BENCH_ARGS); done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-web build-fuzz
