# SPDX-License-Identifier: AGPL-3.0-or-later
# `make demo` and `make test` each do the whole set-up on a fresh Debian 12
# machine: missing packages, configure, build, then run.

BUILD    ?= build
WINBUILD ?= build-win
JOBS     ?= $(shell nproc)

.PHONY: all deps native-deps native windows demo test test-native test-windows format clean

all: native

deps:
	tools/install-deps

native-deps:
	tools/install-deps --native-only

$(BUILD)/build.ninja $(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

native: native-deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

$(WINBUILD)/Makefile:
	cmake -S . -B $(WINBUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake

windows: deps $(WINBUILD)/Makefile
	cmake --build $(WINBUILD) -j $(JOBS)

demo: native
	tools/demo $(BUILD)/bin/scrivanto

test-native: native
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-windows: windows
	cd $(WINBUILD) && ctest --output-on-failure

test: deps
	$(MAKE) test-native
	$(MAKE) test-windows

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(WINBUILD)
