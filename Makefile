# The commands of the README. Each does all of its own set-up.
BUILD_DIR ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# make install PREFIX=/usr DESTDIR=/tmp/stage, then make uninstall
PREFIX    ?= /usr/local
DESTDIR   ?=
# make install's own build folder, its data built there too, so that it never
# reconfigures make run's. It keeps the list of what was installed for make
# uninstall, so make clean leaves it.
INSTALL_BUILD_DIR ?= $(BUILD_DIR)-install

# A test that hangs is stopped after this many seconds, unless it sets its own.
TEST_TIMEOUT ?= 300
CTEST      = ctest --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT) --test-dir
# The sanitized trees: every target built with the sanitizers, their data
# folder their own.
SANITIZED  = -DCMAKE_BUILD_TYPE=Release -DZENTROK_TESTS=ON -DZENTROK_SANITIZE

.PHONY: run test test-tsan build install uninstall deb deps-run deps-deb deps-test clean

# Only the game and its data: the tests are built by `make test`. The data
# folder is named so that the game just built plays the data just built,
# whatever copy is installed.
run: deps-run build
	$(BUILD_DIR)/zentrok --data "$(CURDIR)/data"

# Every test of the plain tree, then the unit tests and three whole sessions
# of an AddressSanitizer+UndefinedBehaviorSanitizer tree; both run, and
# either failing fails.
test: deps-test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DZENTROK_TESTS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake -S . -B $(BUILD_DIR)-asan $(SANITIZED)=address,undefined \
	      -DZENTROK_DATA_DIR="$(abspath $(BUILD_DIR)-asan)/data"
	cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	$(CTEST) $(BUILD_DIR); plain=$$?; \
	$(CTEST) $(BUILD_DIR)-asan -L 'unit|e2e'; sanitized=$$?; \
	test $$plain = 0 && test $$sanitized = 0

# The same with ThreadSanitizer (not part of `make test`: a third build).
test-tsan: deps-test
	cmake -S . -B $(BUILD_DIR)-tsan $(SANITIZED)=thread \
	      -DZENTROK_DATA_DIR="$(abspath $(BUILD_DIR)-tsan)/data"
	cmake --build $(BUILD_DIR)-tsan -j $(JOBS)
	$(CTEST) $(BUILD_DIR)-tsan -L 'unit|e2e'

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zentrok zentrok-export zentrok_data

install: deps-run
	cmake -S . -B $(INSTALL_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$(PREFIX)" \
	      -DZENTROK_DATA_DIR="$(abspath $(INSTALL_BUILD_DIR))/data"
	cmake --build $(INSTALL_BUILD_DIR) -j $(JOBS) --target zentrok zentrok-export zentrok_data
	scripts/install.sh install $(INSTALL_BUILD_DIR) "$(DESTDIR)"

# What the last make install put in place (its DESTDIR was part of each path).
uninstall:
	scripts/install.sh uninstall $(INSTALL_BUILD_DIR)

# The Debian package (debian/), as a distribution builds it: zentrok and
# zentrok-dbgsym, zentrok_<version>_<arch>.deb in the folder above.
deb: deps-deb
	DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc -b

deps-run:
	scripts/install-deps.sh run

deps-deb:
	scripts/install-deps.sh deb

deps-test:
	scripts/install-deps.sh test

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan
