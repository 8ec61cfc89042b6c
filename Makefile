# make run: install what is missing, build, start the game.
# make test: install, build from scratch (plain and with sanitizers), run every test.
# The sanitizer tree is built with clang and also holds the fuzz targets.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test check tsan bench fuzz clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@ninja -C $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/app/miasto

# The sanitizer tree: clang with the address and undefined-behaviour sanitizers, the libraries
# instrumented for the fuzzer, the fuzz targets built beside the tests.
ASAN_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIASTO_SANITIZE=ON \
  -DMIASTO_FUZZ=ON -DMIASTO_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
STAGE = @echo "== $(1) ($$(date -u +%T))"

# A clean build of both configurations and of the sound tests under ThreadSanitizer, then every
# test under one virtual display, then a short fuzzing run of every fuzz target.
test: deps
	@rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
	@$(MAKE) --no-print-directory check
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20
	$(call STAGE,done)

check: deps
	$(call STAGE,plain build)
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@ninja -C $(BUILD) -j $(JOBS)
	$(call STAGE,sanitizer build)
	@$(ASAN_CONFIGURE)
	@ninja -C $(ASAN_BUILD) -j $(JOBS)
	$(call STAGE,thread sanitizer build)
	@$(MAKE) --no-print-directory tsan
	$(call STAGE,tests)
	@./scripts/run-tests.sh $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)

# Only the tests of the sound thread, built with ThreadSanitizer in their own folder.
tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIASTO_TSAN=ON -DMIASTO_BENCH=OFF > /dev/null
	@ninja -C $(TSAN_BUILD) -j $(JOBS) audio_tsan_tests

bench: build
	@./scripts/run-bench.sh $(BUILD)

# The fuzz targets (libFuzzer, in the sanitizer tree), each run for FUZZ_SECONDS on the project's
# own scenes and scripts; a finding fails and is kept under $(ASAN_BUILD)/findings/.
fuzz: deps
	$(call STAGE,fuzzing)
	@$(ASAN_CONFIGURE)
	@ninja -C $(ASAN_BUILD) -j $(JOBS) fuzz_scene fuzz_script fuzz_bindings
	@./scripts/run-fuzz.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
