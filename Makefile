# The two commands of the README. Each does all of its own set-up.
BUILD_DIR ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps-run deps-test clean

run: deps-run build
	cd data && ../$(BUILD_DIR)/zentrok

test: deps-test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DZENTROK_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps-run:
	scripts/install-deps.sh run

deps-test:
	scripts/install-deps.sh test

clean:
	rm -rf $(BUILD_DIR)
