# The commands of the README. Each does all of its own set-up.
BUILD_DIR ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# make install PREFIX=/usr DESTDIR=/tmp/stage
PREFIX    ?= /usr/local
DESTDIR   ?=

.PHONY: run test build install deb deps-run deps-deb deps-test clean

# Only the game and its data: the tests are built by `make test`. The data
# folder is named so that the game just built plays the data just built,
# whatever copy is installed.
run: deps-run build
	$(BUILD_DIR)/zentrok --data "$(CURDIR)/data"

test: deps-test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DZENTROK_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zentrok zentrok_data

install: deps-run
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zentrok zentrok_data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR)

# zentrok_<version>-1_amd64.deb in the project folder.
deb: deps-deb
	scripts/make-deb.sh "$(CURDIR)" "$(BUILD_DIR)-deb"

deps-run:
	scripts/install-deps.sh run

deps-deb:
	scripts/install-deps.sh deb

deps-test:
	scripts/install-deps.sh test

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-deb
