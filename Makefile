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

.PHONY: all deps build run test install package package-check web-check bench format clean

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
	$(MAKE) web-check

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

# The game folders and the platform core compiled with the web toolchain (its older C++ library
# is what catches a slip); the font generator runs from the native build.
web-check: build
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  -DPORSSIPELI_CORE_ONLY=ON -DPORSSIPELI_TESTS=OFF -DPORSSIPELI_WERROR=ON \
	  -DPORSSIPELI_FONTGEN_EXE=$(CURDIR)/build/tools/fontgen/fontgen >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build-web -j $(JOBS)

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-web
