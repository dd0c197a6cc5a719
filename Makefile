# porssipeli: the two commands that matter are `make run` and `make test`.
# `make deps` installs the Debian packages the build needs (through apt-get, only when missing).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DPORSSIPELI_WERROR=ON
endif

.PHONY: all deps build run test bench format clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target porssipeli

run: build
	./build/porssipeli $(ARGS)

# Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
test: deps build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPORSSIPELI_SANITIZE=ON -DPORSSIPELI_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPORSSIPELI_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan
