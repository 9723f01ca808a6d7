# SPDX-License-Identifier: GPL-3.0-or-later
# Hytrace: `make run` and `make test` set everything up on a fresh Debian 12 machine.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DHYTRACE_WERROR=ON
endif
JOBS ?= $(shell nproc)
# make install: where the programs go (DESTDIR stages the tree for a package)
PREFIX ?= /usr/local
DESTDIR ?=

# The Windows build (cross-built with MinGW-w64, tested under Wine) and its installer.
WINDOWS_BUILD ?= build-windows

.PHONY: deps deps-build deps-run deps-package deps-test deps-lint deps-fuzz deps-bench deps-screenshots deps-windows \
    configure build run test install uninstall package fresh-root-test screenshots bench fuzz format format-check \
    tidy lint clean windows windows-test windows-installer

# The packages of every group but screenshots and windows (scripts/install-deps.sh); each target below asks
# for the groups it needs.
deps:
	@scripts/install-deps.sh build run package test lint fuzz bench

deps-build deps-run deps-package deps-test deps-lint deps-fuzz deps-bench deps-screenshots deps-windows:
	@scripts/install-deps.sh $(patsubst deps-%,%,$@)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps-build $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build deps-run
	$(BUILD)/bin/hytrace

test: build deps-run deps-package deps-test
	@scripts/test-printer.sh
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The programs stripped; what was installed is kept in $(BUILD)/installed-files.txt for make uninstall.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

# Removes what the last make install put there (the same PREFIX and DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DHYTRACE_MANIFEST=$(BUILD)/installed-files.txt \
	    -DHYTRACE_PREFIX="$(PREFIX)" $(if $(DESTDIR),,-DHYTRACE_UPDATE_CACHES=ON) -P cmake/HytraceUninstall.cmake

# The Debian package, built by dpkg-buildpackage with debhelper and CMake:
# $(BUILD)/package/hytrace_VERSION_ARCH.deb (and the source package, .buildinfo, .changes).
package: deps-build deps-package
	JOBS=$(JOBS) scripts/build-package.sh $(BUILD)/package

# The pictures of README.md (docs/screenshots/), made by the programs just built.
screenshots: build deps-run deps-screenshots
	scripts/screenshots.sh $(BUILD)

# As root: a fresh Debian 12 root (debootstrap), where a plain user installs into ~/.local after root
# installed only the build packages make install named (scripts/test-fresh-root.sh; minutes, not in test).
fresh-root-test:
	JOBS=$(JOBS) scripts/test-fresh-root.sh $(BUILD)/fresh-root

# Timings and peak memory on generated files (docs/performance.md); builds the benchmark programs.
bench: configure deps-run deps-bench
	BUILD=$(BUILD) scripts/bench.sh

# One libFuzzer target a reader, each run for FUZZ_SECONDS from its seed corpus in fuzz/corpus/.
# The address sanitizer's quarantine of freed blocks lets the resident size of a half-hour run pass
# libFuzzer's default 2 GB limit (without the quarantine it stays near 55 MB): hence the higher limit.
FUZZ_TARGETS = testfile settings stratumfile stratumitems listselection loggerfile

fuzz: deps-build deps-fuzz
	cmake -S . -B build-fuzz -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYTRACE_CORE_ONLY=ON \
	    -DHYTRACE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	set -e; for t in $(FUZZ_TARGETS); do \
	    mkdir -p fuzz/out/$$t; \
	    build-fuzz/bin/fuzz_$$t -max_total_time=$${FUZZ_SECONDS:-60} -timeout=1 -rss_limit_mb=4096 fuzz/out/$$t fuzz/corpus/$$t; \
	done

# The house style (.clang-format) and clang-tidy's checks (.clang-tidy), as CI checks them (CONTRIBUTING.md).
# make format rewrites every tracked C++ file; make lint checks the format and the includes, then runs
# clang-tidy over the program's sources (not the tests) in the configured build, every finding an error.
CLANG_FORMAT ?= clang-format-14
RUN_CLANG_TIDY ?= run-clang-tidy-14
TIDY_SOURCES = '^$(CURDIR)/(app|batch|cli|core|help|list|logger|settings|sheet|strata|ui)/.*\.cpp$$'

format: deps-lint
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

format-check: deps-lint
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --dry-run -Werror
	scripts/include-folders.sh --check

tidy: build deps-lint
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(JOBS) -quiet $(TIDY_SOURCES)

lint: format-check tidy

# hytrace.exe, hytrace-cli.exe and hytrace-cli-pages.exe in $(WINDOWS_BUILD)/bin/ with Qt and the MinGW
# run time beside them. Qt for MinGW is built once from Debian's source package into a cache outside
# the tree (scripts/build-qt-mingw.sh); the host's Qt tools (moc, rcc, uic) serve the build.
windows: deps-windows
	@qt=$$(JOBS=$(JOBS) scripts/build-qt-mingw.sh | tail -n 1) && \
	cmake -S . -B $(WINDOWS_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=$$qt \
	    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $(CMAKE_FLAGS) && \
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# $(WINDOWS_BUILD)/hytrace-VERSION-win64-setup.exe (NSIS).
windows-installer: windows
	cmake --build $(WINDOWS_BUILD) --target installer

# Under Wine, on an X server of their own: the Windows tests (Wine's printers are the CUPS queues, the
# test queue among them), hytrace-cli.exe against the Linux build on every test file, and the installer
# installed silently, its programs compared again, then uninstalled.
windows-test: build windows-installer
	@scripts/test-printer.sh
	scripts/with-xvfb.sh scripts/windows-test.sh $(WINDOWS_BUILD) $(BUILD) $(JOBS)
	scripts/with-xvfb.sh scripts/windows-installer-test.sh $(WINDOWS_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WINDOWS_BUILD)
