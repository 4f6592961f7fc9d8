# Melvort: two commands do everything on a fresh Debian 12 machine.
#   make run   installs what is missing, builds and starts Melvort
#   make test  installs what is missing, builds with warnings as errors and runs every test

# Parallel jobs for building and testing; `make run JOBS=4` takes fewer.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
CMAKE_GEN := -G Ninja

.PHONY: all deps build run install package translations test test-format test-main test-package test-asan test-tsan bench bench-udp60 bench-slow-stream fuzz format clean

all: build

deps:
	@./scripts/install-deps

# Only the program and the simulator (with their manual pages): a first start does not wait for
# the test suites.
build: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMELVORT_BUILD_TESTS=OFF
	cmake --build build -j $(JOBS) --target melvort melvort-sim melvort_docs

run: build
	./build/src/app/melvort $(ARGS)

# Brings translations/*.ts up to date with the texts in the sources (lupdate): new texts come
# in unfinished for a translator, texts gone from the sources go. `make test` fails until every
# text is translated.
translations: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMELVORT_BUILD_TESTS=OFF
	cmake --build build --target update_translations

# Installs into PREFIX (default /usr/local): programs, menu entry, icons, file type, examples,
# manual pages.
PREFIX ?= /usr/local
install: build
	cmake --install build --prefix $(PREFIX)

# The Debian package build/melvort_<version>_amd64.deb, from the Release build above.
package: build
	rm -f build/melvort_*.deb
	cd build && cpack -G DEB

# Checks the package (scripts/check-package); where CI=true it also installs and removes it.
test-package: package
	./scripts/check-package build

test: deps test-format test-main test-package test-asan test-tsan

# Every tracked source as the repository's .clang-format writes it; `make format` mends it.
test-format:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

test-main:
	cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELVORT_WERROR=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The headless core and the port threads under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMELVORT_WERROR=ON \
	    -DMELVORT_BUILD_GUI=OFF -DMELVORT_SANITIZE=address,undefined
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The same under ThreadSanitizer: receive threads against the user-interface side, the widget
# tests included (the receive threads meet the widgets there).
test-tsan:
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMELVORT_WERROR=ON \
	    -DMELVORT_BUILD_GUI=ON -DMELVORT_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMELVORT_BUILD_BENCH=ON \
	    -DMELVORT_BUILD_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@rm -f build-bench/summary.txt
	@for b in build-bench/bench/bench_*; do [ -f $$b ] && [ -x $$b ] || continue; echo "== $$b"; \
	    MELVORT_BENCH_SUMMARY=$(CURDIR)/build-bench/summary.txt QT_QPA_PLATFORM=offscreen $$b || exit 1; done
	@echo; echo "== Aims: figure (min / median) | baseline in the same run | ratio | aim"
	@cat build-bench/summary.txt

# The 60 s UDP flood rounds (bench/README.md); needs the build of `make bench`.
bench-udp60:
	./bench/udp-flood-60s build-bench

# The whole program's CPU for a slow UDP stream against an older build (bench/README.md);
# needs the build of `make bench`.
bench-slow-stream:
	./bench/slow-stream-cpu

fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DMELVORT_FUZZ=ON -DMELVORT_BUILD_GUI=ON -DMELVORT_BUILD_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target melvort_fuzz
	@for f in build-fuzz/fuzz/fuzz_*; do \
	    [ -f $$f ] && [ -x $$f ] || continue; \
	    name=$$(basename $$f); \
	    mkdir -p fuzz-work/$$name; \
	    echo "== $$name for $(FUZZ_SECONDS) s"; \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp \
	    $$f -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
	        fuzz-work/$$name fuzz/corpus/$${name#fuzz_} || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-asan build-tsan build-bench build-slowstream build-fuzz fuzz-work
