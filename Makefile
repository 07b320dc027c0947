# make run: install what is missing, build the release configuration and start the game.
# make test: install what is missing, build with AddressSanitizer + UBSan and run every test.
# make bench: build the benchmarks (release) and run the engine against its raw OpenGL floor.
# make tsan: build the engine and audio tests with ThreadSanitizer and run the threaded ones (not in CI).
DEPS_DIR ?= $(CURDIR)/build/deps
JOBS ?= $(shell nproc)
BENCH_DIR ?= build/bench

.PHONY: run test tsan bench deps release debug clean

deps:
	@tools/install-deps.sh "$(DEPS_DIR)"

release: deps
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDEPS_DIR="$(DEPS_DIR)" -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/release -j$(JOBS)

debug: deps
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DVELA_SANITIZE=ON -DDEPS_DIR="$(DEPS_DIR)" >/dev/null
	@cmake --build build/debug -j$(JOBS)

run: release
	./build/release/src/game

# The tests run in an X display of their own (the X11 ones need it; the rest ask for the offscreen
# driver), so they never depend on or disturb the desktop of whoever runs them. Sound goes to
# OpenAL's null output unless asked otherwise, so a machine without a sound card runs them alike.
test: debug
	cd build/debug && ALSOFT_DRIVERS=$${ALSOFT_DRIVERS:-null} xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j$(JOBS)

tsan: deps
	@cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DVELA_TSAN=ON -DDEPS_DIR="$(DEPS_DIR)" >/dev/null
	@cmake --build build/tsan -j$(JOBS) --target engine_tests platform_audio_tests framework_tests
	build/tsan/tests/engine_tests --gtest_filter='FetchThreadsTest.*:SoundTest.*:ModuleTest.*'
	build/tsan/tests/platform_audio_tests --gtest_filter='-*Fuzz*'
	build/tsan/tests/framework_tests --gtest_filter='CResourceManagerTest.TwoThreads*:CResourceManagerTest.AWorkerLoads*:TextureLoadTest.APairLoadedAwayFromTheMainThread*:CResourcePreloadManagerTest.TheWorker*'

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DDEPS_DIR="$(DEPS_DIR)" -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j$(JOBS) --target vela_bench_engine vela_bench_rawgl game vela_bench_replay vela_bench_loadfloor
	bench/run-bench.sh $(BENCH_DIR) $(BENCH_ARGS)

clean:
	rm -rf build/release build/debug build/tsan build/bench
