# One-command entry points. Each installs what is missing, then builds.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan

.PHONY: all deps run test tsan package bench cli fuzz clean

all: $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

deps:
	@scripts/install-deps.sh

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON

# Build and start the program.
run: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	scripts/run.sh $(RELEASE_DIR)

# Build the Debian package from the Release tree: $(RELEASE_DIR)/korvane_<version>_<arch>.deb
package: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target package

# Build with sanitizers and warnings as errors, the fuzz targets (with clang,
# so that their saved inputs replay as tests) and the package (which its test
# checks); run every test headless.
test: deps fuzz package
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=ON \
		-DKORVANE_FUZZ_DIR=$(abspath $(FUZZ_DIR)) -DKORVANE_PACKAGE_DIR=$(CURDIR)/$(RELEASE_DIR)
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(abspath scripts/lsan.supp) \
		ctest --output-on-failure -j $(JOBS)

# The thread sanitizer on the tests that read and write with several threads
# (the engine only; not part of `make test`, its build takes a while).
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_TSAN=ON -DKORVANE_WERROR=ON \
		-DKORVANE_UI=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_core test_session
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/test_core --gtest_filter='OrderedTasks*:LaneRelay*:Threads*'
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/test_session --gtest_filter='Files/ThreadCount*'

# The libFuzzer targets (clang, address and undefined-behaviour sanitizers).
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
		-DKORVANE_TESTS=OFF -DKORVANE_UI=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

bench: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

clean:
	rm -rf build
