# Thin wrapper over CMake: `make run` starts the program, `make test` runs
# every test under the sanitizers, `make bench` measures the program.
BUILD_DIR := build
TEST_DIR := build-test
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench tidy clean deps

all: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: all
	./$(BUILD_DIR)/employee-manager

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DEMPLOYEE_SANITIZE=ON -DEMPLOYEE_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

bench: all
	python3 bench/sessions.py ./$(BUILD_DIR)/employee-manager ./$(BUILD_DIR)/peak-memory

# clang knows no CP949 execution charset; the last flag given wins.
tidy: all
	clang-tidy -p $(BUILD_DIR) --quiet --extra-arg=-fexec-charset=UTF-8 \
	  $(wildcard records/*.cc terminal/*.cc register/*.cc console/*.cc)

deps:
	@./tools/ensure-deps.sh

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR)
