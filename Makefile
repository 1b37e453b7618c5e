# Thin wrapper over the CMake presets. `make run` and `make test` are the quick start.
.PHONY: all deps configure build run test test-sanitize bench clean

JOBS ?= $(shell nproc)

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run.sh build/default

test: build
	@ctest --preset default -j $(JOBS)

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target codegen_bench
	@build/release/bin/codegen_bench

clean:
	@rm -rf build
