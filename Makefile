# A thin front for the CMake presets.
#
#   make         build the driver and the reference board
#   make run     install what is missing, build, and open the machine (VM='--board ...' passes options to tools/vm)
#   make test    install what is missing, build, and run every test
#   make bench   count guest instructions into build/bench.json and the README's table (BENCH=-n2 runs two machines)
#   make fuzz    run every fuzz target for ten minutes (FUZZ='--seconds 30 name' passes options to tools/fuzz)
#   make screenshots   take the README's pictures in QEMU
#   make tidy    run clang-tidy with the checks of .clang-tidy, which make test leaves out (TIDY=gui/ checks only gui/)

BENCH ?= -n auto
# make's own job limit, such as -j4, for ninja; without one ninja picks its own.
JOBS = $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS)))

.PHONY: all run test bench fuzz screenshots tidy packages clean
.NOTPARALLEL:

all: build-firmware

run: packages build-firmware
	tools/vm $(VM)

test: packages build-firmware build-host
	tools/run-tests

bench: packages build-firmware
	ninja -C build/firmware $(if $(JOBS),-j$(JOBS)) benchmarks
	/usr/bin/python3 -m pytest -q --tb=short $(BENCH) tests/bench
	tools/figures

fuzz: packages build-fuzz
	tools/fuzz $(FUZZ)

screenshots: packages build-firmware
	tools/screenshots

tidy: packages build-host
	tools/tidy $(TIDY)

packages:
	@tools/install-packages

build-%:
	@test -e build/$*/build.ninja || cmake --preset $* --log-level=warning
	ninja -C build/$* $(if $(JOBS),-j$(JOBS))

clean:
	rm -rf build
