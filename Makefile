# Thin wrapper over CMake: `make run` starts the program, `make test` runs
# every test under the sanitizers (`make test-korean` runs them again as on
# a Korean user's machine), `make install` and `make package` install
# it or build its Debian package, `make bench` measures the program,
# `make windows` cross-compiles the Windows .exe and `make test-windows` runs
# its tests under wine; `make windows-package` makes the Windows zip and
# `make test-windows-package` checks it. Each target first makes sure of the Debian packages
# it needs, and only those.
BUILD_DIR := build
TEST_DIR := build-test
FUZZ_DIR := build-fuzz
TIDY_DIR := build-tidy
PACKAGE_DIR := build-package
FUZZ_SECONDS ?= 600
WINDOWS_DIR := build-windows
WINDOWS_TOOLCHAIN := cmake/mingw-w64-x86_64.cmake
# GoogleTest for the Windows tests, built from Debian's sources with the
# same toolchain and installed inside the Windows build folder.
WINDOWS_GTEST := $(WINDOWS_DIR)/googletest
WINDOWS_GTEST_CONFIG := $(WINDOWS_GTEST)/lib/cmake/GTest/GTestConfig.cmake
# The sources built only for Windows, and MinGW's C++ headers for clang-tidy.
WINDOWS_ONLY := $(wildcard platform/windows/*.cc)
MINGW_CXX_INCLUDE = $(addprefix \
  $(shell x86_64-w64-mingw32-g++-posix -print-file-name=include)/c++, \
  / /x86_64-w64-mingw32 /backward)
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
ENSURE := @./tools/ensure-deps.sh

# CMake's own progress is enough; the sub-makes need not announce folders.
MAKEFLAGS += --no-print-directory

.PHONY: all run test test-korean format format-check package test-package lint-package install uninstall bench fuzz tidy clean \
  windows windows-package test-windows test-windows-package tidy-windows

# A build of one's own carries its own libstdc++ and libgcc, which takes
# about 40% off its start-up (CMakeLists.txt, EMPLOYEE_STATIC_RUNTIME); the
# package does not.
all:
	$(ENSURE) build
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DEMPLOYEE_STATIC_RUNTIME=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: all
	./$(BUILD_DIR)/employee-manager

test:
	$(ENSURE) build test
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DEMPLOYEE_SANITIZE=ON -DEMPLOYEE_TESTS=ON \
	  -DEMPLOYEE_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

# The tests again as on a Korean user's machine: the C library's messages
# translated and LANG=ko_KR.UTF-8 for every program the tests run, whatever
# locale this shell has.
KOREAN_USER := env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE \
  LANG=ko_KR.UTF-8
test-korean:
	$(ENSURE) build test korean
	$(KOREAN_USER) $(MAKE) test

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD_DIR) --target uninstall

# The package is built in a folder of its own with Debian's hardening flags,
# all of them (the default leaves out -z now). CMake takes no CPPFLAGS, so
# _FORTIFY_SOURCE comes in with the C++ flags.
HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	$(ENSURE) build package
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS="$$($(HARDENING) CPPFLAGS) $$($(HARDENING) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(HARDENING) LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cmake --build $(PACKAGE_DIR) --target package

# The package's control fields, file list and hardening, checked after
# building it.
test-package: package
	$(ENSURE) python
	cmake --build $(PACKAGE_DIR) --target check-package

# Debian's own checker, pedantic and with its notes; not needed by CI.
lint-package: package
	$(ENSURE) lint
	lintian --pedantic -I $(PACKAGE_DIR)/employee-manager_*.deb

# The bulk job's sizes and runs. At a million employees the sqlite3 shell
# takes minutes a run, so its runs of one size stop once they have taken
# BENCH_PEER_SECONDS (one at least); the program's and the floor's do not.
# The jobs through UTF-8 pipes and on a register file are of
# BENCH_JOB_SIZE employees; opening a register, of BENCH_OPEN_SIZE.
BENCH_SIZES ?= 100000,1000000
BENCH_RUNS ?= 3
BENCH_PEER_SECONDS ?= 60
BENCH_JOB_SIZE ?= 100000
BENCH_OPEN_SIZE ?= 1000000
# The answer lines pasted at a terminal, in KB.
BENCH_PASTE_KB ?= 60
# The bulk job on a server beside a register file, and the clerks at once.
BENCH_SERVER_SIZE ?= 100000
# Each script adds its headline figures here; the table of them closes the
# run. The package's build is timed beside this one, so it is built first.
BENCH_FIGURES := $(BUILD_DIR)/bench-figures.tsv
bench: all package
	$(ENSURE) bench
	cmake --build $(BUILD_DIR) --target peak-memory start-time
	rm -f $(BENCH_FIGURES)
	python3 bench/sessions.py ./$(BUILD_DIR)/employee-manager ./$(BUILD_DIR)/peak-memory
	python3 bench/bulk_job.py ./$(BUILD_DIR)/employee-manager ./$(BUILD_DIR)/peak-memory \
	  ./$(BUILD_DIR)/start-time --sizes $(BENCH_SIZES) --runs $(BENCH_RUNS) \
	  --peer-seconds $(BENCH_PEER_SECONDS) --job-size $(BENCH_JOB_SIZE) \
	  --open-size $(BENCH_OPEN_SIZE) \
	  --package-program ./$(PACKAGE_DIR)/employee-manager --figures $(BENCH_FIGURES)
	python3 bench/long_line.py ./$(BUILD_DIR)/employee-manager ./$(BUILD_DIR)/peak-memory
	python3 bench/terminal_reads.py ./$(BUILD_DIR)/employee-manager \
	  --kilobytes $(BENCH_PASTE_KB) --figures $(BENCH_FIGURES)
	python3 bench/server_job.py ./$(BUILD_DIR)/employee-manager --size $(BENCH_SERVER_SIZE) \
	  --runs $(BENCH_RUNS) --figures $(BENCH_FIGURES)
	python3 bench/figures.py $(BENCH_FIGURES)

# AFL++ under the sanitizers, for FUZZ_SECONDS, on three targets side by
# side: piped standard input, keys typed at a terminal, and saves whose
# system calls fail as the input says. Each reports its figures; any crash
# or hang fails the run.
FUZZ_TARGETS := piped:employee-manager:tests/fuzz \
  terminal:fuzz-terminal:tests/fuzz_targets/terminal_seeds \
  save-faults:fuzz-save-faults:tests/fuzz_targets/save_faults_seeds
fuzz:
	$(ENSURE) build fuzz
	CXX=afl-g++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug \
	  -DEMPLOYEE_SANITIZE=ON -DEMPLOYEE_CONFINED_SAVES=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target employee-manager \
	  fuzz-terminal fuzz-save-faults
	@pids=; for target in $(FUZZ_TARGETS); do \
	  name=$${target%%:*}; rest=$${target#*:}; \
	  program=$${rest%%:*}; seeds=$${rest#*:}; \
	  FUZZ_SECONDS=$(FUZZ_SECONDS) ./tools/fuzz.sh $(FUZZ_DIR)/$$program \
	    $(FUZZ_DIR)/$$name $$seeds > $(FUZZ_DIR)/$$name.txt 2>&1 & \
	  pids="$$pids $$!"; \
	done; \
	status=0; for pid in $$pids; do wait $$pid || status=1; done; \
	for target in $(FUZZ_TARGETS); do \
	  echo "== $${target%%:*}"; cat $(FUZZ_DIR)/$${target%%:*}.txt; \
	done; exit $$status

# clang-format over every C++ source: format rewrites them, format-check
# fails on the first difference.
CXX_SOURCES = $(shell git ls-files '*.cc' '*.h' 2>/dev/null)
format:
	$(ENSURE) format
	clang-format -i $(CXX_SOURCES)

format-check:
	$(ENSURE) format
	clang-format --dry-run --Werror $(CXX_SOURCES)

# clang knows no CP949; the last flag given wins. Files are checked a few
# at a time on every core. The compilation database
# comes from a configure of its own with the tests, so every test source is
# checked too, and nothing needs building first.
tidy:
	$(ENSURE) build test tidy
	cmake -S . -B $(TIDY_DIR) -DEMPLOYEE_TESTS=ON >/dev/null
	printf '%s\n' $(wildcard records/*.cc text/*.cc platform/*.cc \
	    platform/posix/*.cc input/*.cc register/*.cc console/*.cc \
	    tests/support/*.cc) | \
	  xargs -P $(JOBS) -n 2 clang-tidy -p $(TIDY_DIR) --quiet \
	    --extra-arg=-fexec-charset=UTF-8

# The Windows files against the cross-build's compilation database; clang
# finds MinGW's C headers itself, its C++ headers are GCC's.
tidy-windows: $(WINDOWS_GTEST_CONFIG)
	$(ENSURE) build windows tidy
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DEMPLOYEE_TESTS=ON \
	  -DGTest_DIR=$(abspath $(dir $(WINDOWS_GTEST_CONFIG)))
	printf '%s\n' $(WINDOWS_ONLY) | \
	  xargs -P $(JOBS) -n 2 clang-tidy -p $(WINDOWS_DIR) --quiet \
	    --extra-arg=-fexec-charset=UTF-8 \
	    $(foreach dir,$(MINGW_CXX_INCLUDE),--extra-arg=-isystem$(dir))

windows:
	$(ENSURE) build windows
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target employee-manager

# The zip a Windows user takes; CPack needs a UTF-8 locale for the guide's
# Korean name.
windows-package: windows
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cd $(WINDOWS_DIR) && LC_ALL=C.UTF-8 cpack -G ZIP --config CPackConfig.cmake

# The zip unpacked, its files read as Windows reads them, its program run.
test-windows-package: windows-package
	$(ENSURE) python
	cmake --build $(WINDOWS_DIR) --target check-windows-package

test-windows: $(WINDOWS_GTEST_CONFIG)
	$(ENSURE) build python windows windows-test
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DEMPLOYEE_TESTS=ON \
	  -DGTest_DIR=$(abspath $(dir $(WINDOWS_GTEST_CONFIG)))
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

$(WINDOWS_GTEST_CONFIG):
	$(ENSURE) build windows windows-test
	cmake -S /usr/src/googletest -B $(WINDOWS_DIR)/googletest-build \
	  -DCMAKE_TOOLCHAIN_FILE=$(abspath $(WINDOWS_TOOLCHAIN)) \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(abspath $(WINDOWS_GTEST))
	cmake --build $(WINDOWS_DIR)/googletest-build -j $(JOBS)
	cmake --install $(WINDOWS_DIR)/googletest-build

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(FUZZ_DIR) $(TIDY_DIR) $(PACKAGE_DIR) \
	  $(WINDOWS_DIR)
