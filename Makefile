# Thin wrapper over the CMake presets. `make run` and `make test` are the quick start.
.PHONY: all deps configure build run test test-sanitize test-libreoffice bench fuzz clean

JOBS ?= $(shell nproc)
# Seconds that `make fuzz` gives each fuzz target.
FUZZ_SECONDS ?= 60

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@bash scripts/run.sh build/default

# The tests against a real LibreOffice (label libreoffice) need it installed:
# `make test-libreoffice` installs it and runs them; `make test` leaves them out.
test: build
	@ctest --preset default -j $(JOBS) -LE libreoffice

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS) -LE libreoffice

test-libreoffice: configure
	@bash scripts/install-deps.sh libreoffice
	@cmake --build --preset default -j $(JOBS)
	@ctest --preset default -L libreoffice

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target codegen_bench lsp_bench
	@build/release/bin/codegen_bench
	@build/release/bin/lsp_bench

fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS)

clean:
	@rm -rf build
