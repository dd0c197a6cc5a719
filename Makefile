# porssipeli: the two commands that matter are `make run` and `make test`.
# `make deps` installs the Debian packages of every set (through apt-get, only when missing);
# `make deps-build`, `deps-test`, `deps-web`, `deps-fuzz` and `deps-windows` one set each (tools/install-deps.sh).
# `make install` (PREFIX, DESTDIR) installs the last `make build` as Debian lays out a game, and
# `make uninstall` takes exactly that away again; `make package` makes the .deb,
# build/porssipeli_VERSION_ARCH.deb; `make deb` the Debian source and binary packages in build/deb/.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= Release
PREFIX ?= /usr/local
DESTDIR ?=
# What an install holds: the game, its icons, the compressed manual page and changelog.
INSTALLED_TARGETS = porssipeli icons package_files
# Builds are reproducible: every date in them is this one, the changelog's latest entry's (or
# the last commit's where the changelog cannot be read), unless SOURCE_DATE_EPOCH is given.
SOURCE_DATE_EPOCH ?= $(shell date -d "$$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)" +%s \
                       2>/dev/null || git log -1 --format=%ct 2>/dev/null)
export SOURCE_DATE_EPOCH
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DPORSSIPELI_WERROR=ON
endif

.PHONY: all deps deps-build deps-test deps-web deps-fuzz build run test install uninstall package \
        package-check deb web web-serve web-test bench format clean soak fuzz fuzz-build fuzz-check \
        deps-windows windows web-dist

all: build

deps:
	@bash tools/install-deps.sh build test web fuzz windows
deps-build:
	@bash tools/install-deps.sh build
deps-test:
	@bash tools/install-deps.sh test
deps-web:
	@bash tools/install-deps.sh web
deps-fuzz:
	@bash tools/install-deps.sh fuzz
deps-windows:
	@bash tools/install-deps.sh windows

# The game and all that an install holds.
build: deps-build
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target $(INSTALLED_TARGETS) fontgen

run: build
	./build/porssipeli $(ARGS)

# Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors; the
# Windows build first, which the tests run under wine (and must find).
test: deps-test build windows
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && PORSSIPELI_WINDOWS_REQUIRED=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) package-check
	$(MAKE) web-test
	$(MAKE) fuzz-check

# Installs what `make build` built, never building (so `sudo make install` leaves the build
# alone); it refuses to overwrite a file that a Debian package owns.
install:
	@DESTDIR="$(DESTDIR)" bash tools/install.sh install build "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" bash tools/install.sh uninstall build "$(PREFIX)"

package: build
	rm -f build/porssipeli_*.deb
	cd build && umask 022 && cpack -G DEB

# The .deb's files, computed dependencies and fields, and lintian's verdict; then two more
# builds, in other folders, at another time, umask and time zone, which must give the same
# bytes (the .deb, the binary, the .wasm), and the binary's hardening.
package-check: deps-test deps-web package
	bash tests/install/package_test.sh build/porssipeli_*.deb
	@if [ -d debian ]; then PORSSIPELI=build/porssipeli sh debian/tests/golden-replays; fi
	bash tests/install/reproducible_test.sh $(CURDIR)

# The Debian source package and its binary packages (dpkg-buildpackage in a copy, as a user who is
# not root, without HOME or network; tools/make-deb.sh). DEB_BUILD_OPTIONS=nocheck skips the tests.
deb: deps-build deps-test
	bash tools/make-deb.sh build/deb

# The game in a web browser: the page in build-web/page/ (index.html, page.js and its parts,
# porssipeli.js and porssipeli.wasm, the service worker, the manifest and the icons), built
# offline with Debian's emscripten (its older C++ library also catches what the browser build
# could not take). The font generator and the icon drawer run from the native build. Debian's
# emscripten needs NODE_PATH.
# Optimised for size: the page loads it on every first visit (the page = native tests guard it).
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps-web build
	cmake --build build -j $(JOBS) --target icongen
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DPORSSIPELI_TESTS=OFF \
	  -DPORSSIPELI_WERROR=ON -DPORSSIPELI_FONTGEN_EXE=$(CURDIR)/build/tools/fontgen/fontgen \
	  -DPORSSIPELI_ICONGEN_EXE=$(CURDIR)/build/tools/icongen/icongen \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=node >/dev/null
	$(WEB_ENV) cmake --build build-web -j $(JOBS)

# The page as a bundle for a static host: build-web/porssipeli-VERSION-web.zip (index.html at its
# root, relative addresses only, a README for the host).
web-dist: web
	$(WEB_ENV) cmake --build build-web --target web_dist

# Serves the page (build-web/page/, nothing else of the build) on 127.0.0.1, compressed, for
# playing in a browser (PORT=N picks the port).
PORT ?= 8000
web-serve: web
	node tools/web_serve.mjs build-web/page $(PORT)

# The web build against the native one: node runs of the same .wasm, and the page in Chromium
# (playwright-core), Firefox ESR (puppeteer-core over WebDriver BiDi) and WebKitGTK (selenium-webdriver
# and WebKitWebDriver, under an Xvfb of the tests' own): Debian's browsers, the drivers installed from
# tests/web/package-lock.json, no browser downloaded. The bundle for hosting is tested too.
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

web-test: web-dist tests/web/node_modules/.package-lock.json
	node --test --test-concurrency=1 tests/web/

# The game for Windows: build-windows/porssipeli-VERSION-win64.zip, the installer
# porssipeli-VERSION-win64-setup.exe (Debian's NSIS) and SHA256SUMS, cross-built with Debian's
# mingw-w64 (posix flavour). SDL2, zlib and libpng are built from the newest of Debian's source
# packages into build-windows/deps, again when a version changes (WINDOWS_DEPS_OFFLINE=1 builds the
# sources already fetched); the font table, the icon's PNGs and the icon packer come from the
# native build.
WINDOWS_DEPS = $(CURDIR)/build-windows/deps
windows: deps-windows build
	cmake --build build -j $(JOBS) --target icons icopack hand_table
	JOBS=$(JOBS) bash tools/windows/build-deps.sh $(WINDOWS_DEPS)
	cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_TESTS=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DPORSSIPELI_WINDOWS_PREFIX=$(WINDOWS_DEPS)/prefix \
	  -DPORSSIPELI_WINDOWS_DEPS_SOURCES=$(WINDOWS_DEPS)/src -DPORSSIPELI_NATIVE_BUILD=$(CURDIR)/build \
	  -DPORSSIPELI_FONTGEN_EXE=$(CURDIR)/build/tools/fontgen/fontgen -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-windows -j $(JOBS)

# The long soak: 10^8 passes of key storms, 10,000 game years played to their winners and years
# from states forced to the edges, all under the sanitizers, and the winner box of a windowed
# game ended by every signal and by its close button; the record's faults: a continue started as
# its window closes 50 times, a game killed at random moments and continued until its win, a full
# disk at every write (the short forms run in make test).
soak: deps-test build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS) --target test_soak porssipeli test_window x11_window
	cd build-asan && PORSSIPELI_SOAK=long ctest --output-on-failure -j $(JOBS) -L soak
	cd build-asan && PORSSIPELI_SOAK=long ctest --output-on-failure -j $(JOBS) -R WinnerBoxEnding
	cd build-asan && PORSSIPELI_SOAK=long ctest --output-on-failure -j $(JOBS) \
	  -R 'AContinueStartedAsItsWindowCloses|AGameKilledAgainAndAgain|AFullDiskAtAnyWrite'

# The fuzz targets built with clang's libFuzzer, AddressSanitizer and UBSan.
FUZZ_RUNS ?= 1000000
fuzz-build: deps-fuzz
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

# One table of the tick's cost headless, the game in a window (an Xvfb of its own) and the list
# of 100 past games, each figure beside its target; BENCH_ARGS=--no-window leaves the window out.
bench: deps-build deps-test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b" $(BENCH_ARGS); done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-web build-fuzz build-windows
