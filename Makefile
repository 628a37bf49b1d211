# Tideline: the two everyday commands (`make play`, `make test`) do their own set-up.
.PHONY: play test test-asan test-arm64 bench contact-sheet contact-sheet-compare race-shots screen-tour startup-figures environments stages stage-report deps build-release build-dev build-asan build-arm64 format clean

JOBS ?= $(shell nproc)

deps:
	@bash tools/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) -- -l $(JOBS)

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS) -- -l $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) -- -l $(JOBS)

# The cross compiler, the emulator and the arm64 libraries are installed only here.
build-arm64: deps
	@bash tools/install-deps.sh --arm64
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64 -j $(JOBS) -- -l $(JOBS)

play: build-release
	./build/release/apps/tideline/tideline $(ARGS)

test: build-dev
	@ctest --preset dev -j $(JOBS)

test-asan: build-asan
	@ctest --preset asan -j $(JOBS)

# Every test under qemu-user; then the desktop and the ARM64 builds must give the same bytes:
# the trace and dump of a race played headless by the bot, a short bot report, and the
# synthesised sounds.
test-arm64: build-arm64 build-dev
	@ctest --preset arm64 -j $(JOBS); status=$$?; bash tools/skip_reasons.sh build/arm64; exit $$status
	@bash tools/compare_arm64_run.sh build/dev build/arm64

bench: build-release
	./build/release/bench/tideline_bench

# Rewrites content/Prefabs/Environment from tools/envgen's recipe and tools/courses/courses.txt.
environments: build-dev
	./build/dev/tools/envgen/tideline_envgen content/Prefabs/Environment

# Rewrites content/Prefabs/Stage from tools/stages/recipe.txt, the course table and the course
# objects; `make stages CURVE=1` prints each stage's course and pressure instead.
stages: build-dev
ifdef CURVE
	./build/dev/tools/stagegen/tideline_stagegen --curve
else
	./build/dev/tools/stagegen/tideline_stagegen content/Prefabs/Stage
endif

# Rewrites content/STAGE_REPORT.md: the bot's figures for every stage at each skill.
stage-report: build-release
	bash tools/stage_report.sh ./build/release/apps/tideline/tideline content/STAGE_REPORT.md $(JOBS)

contact-sheet: build-release
	bash tools/contact_sheet.sh ./build/release/apps/tideline/tideline $(OUT)

# The contact sheet of an older revision's content (BEFORE, by default main just before the
# effects, swimmers, water, suns and praise were reworked) beside today's, drawn by today's
# binary: build/contact-sheet-compare holds one picture per asset, before on the left.
BEFORE ?= 8f6323e^1
contact-sheet-compare: build-release
	rm -rf build/contact-sheet-before/content && mkdir -p build/contact-sheet-before
	git archive "$(BEFORE)" content | tar -x -C build/contact-sheet-before
	bash tools/contact_sheet.sh ./build/release/apps/tideline/tideline build/contact-sheet-before/shots build/contact-sheet-before/content
	bash tools/contact_sheet.sh ./build/release/apps/tideline/tideline build/contact-sheet-after
	python3 tools/contact_pairs.py build/contact-sheet-before/shots build/contact-sheet-after build/contact-sheet-compare

# Screenshots of real races (strokes, dive, jump, win; each zone and weather), written
# to build/race-shots or OUT.
race-shots: build-release
	bash tools/race_shots.sh ./build/release/apps/tideline/tideline $(OUT)

# First frame and resident memory at the menu, headless and windowed beside a clear-only window.
startup-figures: build-release
	bash tools/startup_figures.sh ./build/release/apps/tideline/tideline \
		./build/release/tools/glfloor/tideline_glfloor $(OUT)

# Screenshots of every screen and state, played through by scripts (build/screen-tour).
screen-tour: build-dev
	bash tools/screen_tour.sh ./build/dev/apps/tideline/tideline $(OUT)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
