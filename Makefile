# make run: install what is missing, build, start the game.
# make test: install, build from scratch (plain and with sanitizers), run every test.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: all deps build run test check bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@ninja -C $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/app/miasto

# A clean build of both configurations, then every test under one virtual display.
test: deps
	@rm -rf $(BUILD) $(ASAN_BUILD)
	@$(MAKE) --no-print-directory check

check: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@ninja -C $(BUILD) -j $(JOBS)
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIASTO_SANITIZE=ON -DMIASTO_BENCH=OFF > /dev/null
	@ninja -C $(ASAN_BUILD) -j $(JOBS)
	@./scripts/run-tests.sh $(BUILD) $(ASAN_BUILD)

bench: build
	@./scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
