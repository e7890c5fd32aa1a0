# make run   — install what is missing, build, start the app (with the demo peers unless a
#              server is configured; ARGS=--no-demo: the configured servers)
# make probe — the same build, then the stream probe (ARGS="…")
# make test  — install what is missing, build, run the test suite
# make bench — build the benchmarks in release mode and run them (bench-build: only build)
# make soak  — build, then run the song-cutting soak over SOAK_HOURS stream hours (a day)
# make screenshots — the README's pictures of the app against the demo's peers, into
#              docs/screenshots (a private virtual X server: no display needed)

BUILD       ?= build
BENCH_BUILD ?= build-bench
BUILD_TYPE  ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS        ?= $(shell nproc)
ARGS        ?=

.PHONY: deps configure build test run probe display bench bench-build clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Said before the build, in one line, instead of Qt's platform-plugin error after it.
display:
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); start it with a virtual one: xvfb-run -a make run"; \
	  exit 1; fi

run: display build
	$(BUILD)/tools/corvane-demo $(ARGS)

probe: build
	$(BUILD)/tools/corvane-probe $(ARGS)

bench-build: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)

SOAK_HOURS ?= 24

.PHONY: screenshots
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target corvane-screenshots
	CORVANE_SCREENSHOTS_OUT=$(CURDIR)/docs/screenshots QT_QPA_PLATFORM=offscreen $(BUILD)/tools/corvane-screenshots

.PHONY: soak
soak: configure
	cmake --build $(BUILD) -j $(JOBS) --target tst_soak_SongCuttingSoak
	CORVANE_SOAK_HOURS=$(SOAK_HOURS) QT_QPA_PLATFORM=offscreen $(BUILD)/tests/tst_soak_SongCuttingSoak

# make fuzz-smoke — build the fuzz targets with clang (ASan+UBSan) and run each for
# FUZZ_SECONDS, starting from its seed corpus under fuzz/corpus/. With FUZZ_TOTAL_SECONDS the
# targets share that many seconds instead (at least one each), however many there are.
FUZZ_BUILD         ?= build-fuzz
FUZZ_SECONDS       ?= 30
FUZZ_TOTAL_SECONDS ?=

.PHONY: fuzz-smoke
fuzz-smoke: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target corvane_fuzz
	@targets=$$(find $(FUZZ_BUILD)/fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort); \
	count=$$(echo "$$targets" | wc -w); seconds=$(FUZZ_SECONDS); \
	if [ -n "$(FUZZ_TOTAL_SECONDS)" ]; then seconds=$$(( $(FUZZ_TOTAL_SECONDS) / count )); \
	  [ $$seconds -ge 1 ] || seconds=1; fi; \
	for f in $$targets; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($$seconds s)"; \
	  $$f -max_total_time=$$seconds -max_len=8192 -artifact_prefix=$(FUZZ_BUILD)/ \
	    $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done
