# SPDX-License-Identifier: AGPL-3.0-or-later
# `make demo` and `make test` each do the whole set-up on a fresh Debian 12
# machine: missing packages, configure, build, then run.

BUILD    ?= build
WINBUILD ?= build-win
WIN64BUILD ?= build-win64
JOBS     ?= $(shell nproc)

.PHONY: all deps native-deps native windows package package-windows demo test test-native \
  test-windows native-suite wine-suites wine-suite-32 wine-suite-64 format clean

all: native

deps:
	tools/install-deps

native-deps:
	tools/install-deps --native-only

$(BUILD)/build.ninja $(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

native: native-deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The product is 32-bit; the 64-bit tree runs the same Windows code under
# 64-bit Wine, which works where the kernel cannot run 32-bit programs.
# Ghostscript's DLLs come from tools/ghostscript-dll/build, which builds both
# from Debian's sources once, caches them outside the clone and prints their
# folder; each tree is configured with its own every time, so a new source
# version reaches both. tools/qpdf-dll/build does the same for the static
# libqpdf, one prefix per architecture.
windows: deps
	gsdll=$$(JOBS=$(JOBS) tools/ghostscript-dll/build) && \
	qpdf=$$(JOBS=$(JOBS) tools/qpdf-dll/build) && \
	cmake -S . -B $(WINBUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
	  -DSCRIVANTO_GHOSTSCRIPT_DLL=$$gsdll/gsdll32.dll \
	  -DSCRIVANTO_QPDF_PREFIX=$$qpdf/i686 && \
	cmake -S . -B $(WIN64BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DSCRIVANTO_GHOSTSCRIPT_DLL=$$gsdll/gsdll64.dll \
	  -DSCRIVANTO_QPDF_PREFIX=$$qpdf/x86_64
	cmake --build $(WINBUILD) -j $(JOBS)
	cmake --build $(WIN64BUILD) -j $(JOBS)

# The Windows setup program; tools/make-windows-setup says what it needs.
package: package-windows

package-windows: windows
	tools/make-windows-setup $(WINBUILD) $(WIN64BUILD) $(WIN64BUILD)/scrivanto-2.0-windows-setup.exe

demo: native
	tools/demo $(BUILD)/bin/scrivanto

test-native: native
	$(MAKE) native-suite

test-windows: windows
	$(MAKE) wine-suites

native-suite:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The two Windows trees' tests run side by side: each tree has its own Wine
# prefixes and displays, and most of their time is Wine waiting, not working.
# Each tree's report is printed whole when it is done.
wine-suites:
	$(MAKE) -j2 --output-sync=target wine-suite-32 wine-suite-64

wine-suite-32:
	cd $(WINBUILD) && ctest --output-on-failure

wine-suite-64:
	cd $(WIN64BUILD) && ctest --output-on-failure

# Independent parts run side by side: the native tests, which mostly wait
# for schedulers, displays and Ghostscript, beside the Windows build (and on
# a fresh machine the Windows DLL builds), which keeps the processors busy;
# then both Windows trees' tests at once.
test: deps
	$(MAKE) native
	@echo "Running the native tests beside the Windows build; each prints its report when done."
	$(MAKE) -j2 --output-sync=target native-suite windows
	$(MAKE) wine-suites

# The Debian package is built in a tree of its own, configured for /usr,
# without the tests.
PACKAGEBUILD ?= build-package
package: native-deps
	cmake -S . -B $(PACKAGEBUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF
	cmake --build $(PACKAGEBUILD) -j $(JOBS)
	cd $(PACKAGEBUILD) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(WINBUILD) $(WIN64BUILD) $(PACKAGEBUILD)
