# Set-up, build, test and run. `make run` and `make test` install what a fresh
# Debian machine lacks first, so each works on its own.
BUILD ?= build
DEPS := cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev \
        libbenchmark-dev libtomlplusplus-dev tmux libcli11-dev nlohmann-json3-dev \
        man-db groff-base dpkg-dev file libcups2-dev cups-daemon lintian \
        libtsk-dev libblkid-dev dosfstools mtools libsqlite3-dev libiso9660-dev \
        libgif-dev libturbojpeg0-dev libpng-dev libexif-dev libchafa-dev libglib2.0-dev libxml2-dev \
        genisoimage exfatprogs exfat-fuse ntfs-3g fdisk
FUZZ_DEPS := clang libclang-rt-14-dev
# A real browser opens the contact sheet in a test (skipped, saying so, without it).
TEST_DEPS := chromium
# The thumbnail benchmark measures itself against vipsthumbnail.
BENCH_DEPS := libvips-tools
DEMO := $(BUILD)/demo

.PHONY: all deps test-deps bench-deps install-packages configure build test test-sanitize run demo bench fuzz fuzz-deps clean install deb docs

all: build

deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(DEPS)"

test-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(TEST_DEPS)" || echo "(the browser test will be skipped)"

bench-deps:
	@$(MAKE) --no-print-directory install-packages PACKAGES="$(BENCH_DEPS)"

install-packages:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Please install these Debian packages (as root):$$missing"; exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

# CI builds with warnings as errors, also in a tree configured before without.
CI_WERROR := $(if $(filter true TRUE 1 yes on ON,$(CI)),-DPICTDEX_WERROR=ON)
configure: $(BUILD)/build.ninja
	$(if $(CI_WERROR),cmake -S . -B $(BUILD) $(CI_WERROR) >/dev/null)

build: deps configure
	cmake --build $(BUILD)

test: build test-deps
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 300

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# Warnings are errors in the plain build only: the instrumented one makes GCC
# warn falsely inside the standard library.
SAN_BUILD ?= build-sanitize
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DPICTDEX_SANITIZE=ON -DPICTDEX_BENCH=OFF -DPICTDEX_WERROR=OFF
	cmake --build $(SAN_BUILD)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j2 --timeout 600

# A ready demo catalogue in $(BUILD)/demo: settings, catalogue files and a few
# "disks" (folders) to read. `make demo` leaves an existing demo folder as the
# user left it; each `make run` starts on a fresh one.
demo: build
	@sh demo/make-demo.sh $(DEMO) $(BUILD)/makegif

run: build
	@sh demo/make-demo.sh --fresh $(DEMO) $(BUILD)/makegif
	cd $(DEMO) && $(abspath $(BUILD))/pictdex

# Installs as a package would (PREFIX=/usr/local unless given); DESTDIR works too.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in $(BUILD) that declares its run-time dependencies.
deb: build
	cd $(BUILD) && cpack -G DEB

# The README's pictures of the screens, rendered from the program itself.
docs: build
	$(BUILD)/pictdex-screenshot render docs

bench: build bench-deps
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b; done

fuzz-deps:
	@missing=""; for p in $(FUZZ_DEPS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then apt-get update -qq && apt-get install -y -qq $$missing; \
	  else echo "Please install:$$missing"; exit 1; fi; fi

# Each reader's fuzz target for FUZZ_SECONDS (default 60) from its seed corpus.
# CI runs it too, for a few seconds each, so that a change that breaks a
# target or a reader that crashes on its seeds is seen at once.
FUZZ_SECONDS ?= 60
fuzz: deps fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPICTDEX_FUZZ=ON \
	  -DPICTDEX_TESTS=OFF -DPICTDEX_BENCH=OFF -DPICTDEX_WERROR=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz --target fuzz_targets
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
	  echo "== $$name"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$name fuzz/corpus/$${name#fuzz_} || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-fuzz $(SAN_BUILD)
