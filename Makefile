# Tarvane: the two commands of the README, plus bench and format.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DTARVANE_WERROR=$(WERROR)
DEMO_DIR := $(BUILD_DIR)/demo
# The sanitizer and fuzzing build: clang, AddressSanitizer + UndefinedBehaviorSanitizer, core only.
CHECK_DIR ?= build-check
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap configure build test demo bench format clean check-configure sanitize fuzz

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD_DIR)

bench: build
	@scripts/bench $(BUILD_DIR)

check-configure: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(CHECK_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DTARVANE_WERROR=$(WERROR) -DTARVANE_GUI=OFF -DTARVANE_BENCH=OFF -DTARVANE_SANITIZE=ON \
	  -DTARVANE_FUZZ=ON
	cmake --build $(CHECK_DIR) -j $(JOBS)

# The core tests and the command line under the sanitizers.
sanitize: check-configure
	cd $(CHECK_DIR) && ctest --output-on-failure -j $(JOBS)

# Each fuzzing target for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/.
fuzz: check-configure
	@scripts/fuzz $(CHECK_DIR) $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(CHECK_DIR)
