# The two user commands: `make run` and `make test`.
JOBS ?= 2

FUZZ_SECONDS ?= 60

.PHONY: run test fuzz bootstrap build-release build-sanitize build-desktop

run: build-desktop
	@scripts/run

test: build-release build-sanitize
	cd build/release && ctest --output-on-failure -j $(JOBS)
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)

# The readers' libFuzzer harnesses, built with clang in build/fuzz, FUZZ_SECONDS each.
fuzz: bootstrap
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

bootstrap:
	@scripts/bootstrap

# scripts/configure picks the generator when it runs (after bootstrap): the one a build folder was
# configured with, else Ninja when installed.
build-release: bootstrap
	scripts/configure build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

# `make run` builds only what scripts/run starts: the desktop program, and the headless one where
# there is no display or no Qt.
build-desktop: bootstrap
	scripts/configure build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target $$(scripts/run --targets)

build-sanitize: bootstrap
	scripts/configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DARDENTIX_SANITIZE=ON -DARDENTIX_BENCH=OFF
	cmake --build build/sanitize -j $(JOBS)
