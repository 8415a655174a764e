# Thin wrapper: CMake is the build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean stress test-asan

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/src/app/lorvan

test: build
	@bash scripts/run-tests $(BUILD)

# The reliability harness in full: 1,000 actions on each of eight workstations, 100 kills.
stress: build
	@LORVAN_STRESS=1 bash scripts/run-tests $(BUILD) '^harness_'

# Every test (the harness, data layer, documents and windows) under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/run-tests $(ASAN_BUILD)

clean:
	rm -rf $(BUILD)
