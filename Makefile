# The two set-up commands of the README: `make run` and `make test`; `make
# install` puts the application, its menu entry and its icon under PREFIX.
BUILD       ?= build
BUILD_BENCH ?= build-release
BUILD_FUZZ  ?= build-fuzz
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# Empty: a new seed each run. CI gives one, so that a run repeats what it found.
FUZZ_SEED   ?=
PREFIX      ?= $(HOME)/.local

.PHONY: deps run app install build release test bench fuzz format clean

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD_BENCH)/build.ninja:
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release

release: deps $(BUILD_BENCH)/build.ninja
	cmake --build $(BUILD_BENCH) -j $(JOBS)

# The application alone, without the tests and benchmarks.
app: deps $(BUILD_BENCH)/build.ninja
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target KorvanelCalendar

run: app
	./$(BUILD_BENCH)/KorvanelCalendar

install: app
	cmake --install $(BUILD_BENCH) --prefix $(PREFIX)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: release
	@set -e; for b in $(BUILD_BENCH)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b"; done

fuzz: deps
	cmake -S fuzz -B $(BUILD_FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@set -e; for f in $(BUILD_FUZZ)/fuzz_*; do \
	  [ -x "$$f" ] || continue; echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  corpus=fuzz/corpus/$$(basename $$f); mkdir -p $(BUILD_FUZZ)/work/$$(basename $$f); \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 $(if $(FUZZ_SEED),-seed=$(FUZZ_SEED)) \
	    $(BUILD_FUZZ)/work/$$(basename $$f) $$( [ -d $$corpus ] && echo $$corpus ); done

# Rewrites the C++ sources in the style of .clang-format.
format: deps
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_BENCH) $(BUILD_FUZZ)
