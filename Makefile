# The front door. `make run` builds and starts the program; `make test`
# builds and runs every test. Both install missing Debian packages when run
# as root and name them otherwise.

BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
ARGS ?=

BUILD_PACKAGES := cmake ninja-build g++ make binutils libgtest-dev libgmock-dev python3 \
	nlohmann-json3-dev libboost-dev
FUZZ_PACKAGES := clang libclang-rt-14-dev
FORMAT_PACKAGES := clang-format
BENCH_PACKAGES := libbenchmark-dev
# The cross compiler and GoogleTest's source to build with it, Wine for
# 32-bit programs with its fonts, and an X server of its own for Wine's
# windows; installed with what they recommend, as Wine is tried and known.
WIN32_PACKAGES := g++-mingw-w64-i686 googletest wine wine32:i386 fonts-wine fonts-liberation xvfb \
	xauth
WIN32_BUILD ?= build-win32

.PHONY: build run test test-unit test-browser bench bench-fit test-sanitize test-32 test-win32 \
	win32-pictures walks fuzz format check-format configure sheethost

# Configures the build folder when it has not been configured yet, or with
# other CMAKE_ARGS than these; after that ninja reruns CMake by itself
# whenever one of the configure's inputs changes.
configure:
	@tools/ensure-packages $(BUILD_PACKAGES)
	@if [ ! -f $(BUILD)/build.ninja ] || [ "$$(cat $(BUILD)/cmake-args 2>/dev/null)" != '$(CMAKE_ARGS)' ]; then \
		cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null && echo '$(CMAKE_ARGS)' > $(BUILD)/cmake-args; \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# sheethost and the add-in module it loads, without the tests.
sheethost: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sheethost

run: sheethost node_modules
	$(BUILD)/app/linux/sheethost $(ARGS)

test: test-unit test-browser

test-unit: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The page in a real, headless Chromium, driven by Playwright, on this
# build's sheethost, with the add-in of the tests' own that one test loads
# in the real one's place.
test-browser: sheethost node_modules
	@tools/ensure-packages chromium
	@cmake --build $(BUILD) -j $(JOBS) --target browser_list_addin
	SHEETHOST=$${SHEETHOST:-$(BUILD)/app/linux/sheethost} LIST_ADDIN=$${LIST_ADDIN:-$(BUILD)/tests/list_addin.xll} \
		node --test --test-concurrency=1 tests/browser/

# Input-to-paint latency in the real browser; not part of `make test`.
# Prints a table and writes it to build/bench-latency.txt.
bench: sheethost node_modules
	@tools/ensure-packages chromium
	SHEETHOST=$${SHEETHOST:-$(BUILD)/app/linux/sheethost} node bench/latency.mjs

# What fitting the selection and the used area costs the host on a full
# sheet, without a browser; not part of `make test`. Prints a table, writes it
# to build/bench-fit.txt and fails when a fit misses its goal.
bench-fit:
	@tools/ensure-packages $(BUILD_PACKAGES) $(BENCH_PACKAGES)
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target fit_bench
	$(BUILD)/bench/fit_bench $(BUILD)/bench-fit.txt

# The page's packages (98.css) and the browser tests' (playwright-core, axe-core),
# at the versions the lock file pins.
node_modules: package.json package-lock.json
	@command -v npm >/dev/null || tools/ensure-packages nodejs npm
	npm ci --no-audit --no-fund --loglevel=error
	@touch node_modules

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(MAKE) --no-print-directory test-unit BUILD=build-sanitize CMAKE_ARGS=-DTAVIXL_SANITIZE=ON

# The suite built for 32-bit x86, where the host value record is 10 bytes.
test-32:
	@tools/ensure-packages g++-multilib googletest
	@$(MAKE) --no-print-directory test-unit BUILD=build-m32 CMAKE_ARGS=-DTAVIXL_M32=ON

# The add-in as a real 32-bit Windows DLL on Wine's dialog manager: the
# cross build, the resources it compiles held against the stand-in's, the
# Windows programs' own tests under Wine in an X server of its own, and
# every script of tests/scripts on both platforms with identical results.
test-win32:
	@tools/ensure-packages $(BUILD_PACKAGES)
	@ENSURE_RECOMMENDS=1 tools/ensure-packages $(WIN32_PACKAGES)
	@$(MAKE) --no-print-directory build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -R '^CompiledResources\.'
	@cmake -S . -B $(WIN32_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
		-DTAVIXL_LINUX_SHEETHOST=$(abspath $(BUILD))/app/linux/sheethost >/dev/null
	@cmake --build $(WIN32_BUILD) -j $(JOBS)
	xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir $(WIN32_BUILD) --output-on-failure -j $(JOBS)

# Seeded random walks over the dialogs on both platforms, for a longer
# search than make test-win32's seeds 0 to 299: `make walks SEEDS=1000-1999`
# prints each script's result as it comes and lists the walks that differ.
SEEDS ?= 1000-1099
walks:
	@tools/ensure-packages $(BUILD_PACKAGES)
	@ENSURE_RECOMMENDS=1 tools/ensure-packages $(WIN32_PACKAGES)
	@$(MAKE) --no-print-directory build
	@cmake -S . -B $(WIN32_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
		-DTAVIXL_LINUX_SHEETHOST=$(abspath $(BUILD))/app/linux/sheethost >/dev/null
	@cmake --build $(WIN32_BUILD) -j $(JOBS)
	SHEETHOST_EXE=$(WIN32_BUILD)/bin/sheethost.exe xvfb-run -a -s "-screen 0 1024x768x24" \
		python3 tests/win32/walks.py $(BUILD)/app/linux/sheethost $(SEEDS) $(WIN32_BUILD)/walks-$(SEEDS) \
		tests/win32/compare_platforms.sh $(BUILD)/app/linux/sheethost tools/sheethost-wine \
		$(WIN32_BUILD)/compared-walks-$(SEEDS)

# docs/wine-*.png: the dialogs, the customize message in the status bar and
# the in-use box as Wine draws them (docs/wine-pictures.script).
win32-pictures:
	@$(MAKE) --no-print-directory test-win32
	SHEETHOST_EXE=$(WIN32_BUILD)/bin/sheethost.exe tools/sheethost-wine --script docs/wine-pictures.script
	tools/squeeze-png docs/wine-zoom-dialog.png docs/wine-customize-message.png docs/wine-in-use.png

# Bounded libFuzzer runs; a crash or a broken invariant fails.
fuzz:
	@tools/ensure-packages $(BUILD_PACKAGES) $(FUZZ_PACKAGES)
	@CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVIXL_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target settings_fuzzer
	@mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/settings_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build-fuzz/ \
		build-fuzz/corpus fuzz/seeds

format:
	@tools/ensure-packages $(FORMAT_PACKAGES)
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format:
	@tools/ensure-packages $(FORMAT_PACKAGES)
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
