# make run: install what is missing, build the release configuration and start the game.
# make test: install what is missing, build with AddressSanitizer + UBSan and run every test.
# make tsan: build the engine and audio tests with ThreadSanitizer and run the threaded ones (not in CI).
DEPS_DIR ?= $(CURDIR)/build/deps
JOBS ?= $(shell nproc)

.PHONY: run test tsan deps release debug clean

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

test: debug
	cd build/debug && ctest --output-on-failure -j$(JOBS)

tsan: deps
	@cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DVELA_TSAN=ON -DDEPS_DIR="$(DEPS_DIR)" >/dev/null
	@cmake --build build/tsan -j$(JOBS) --target engine_tests platform_audio_tests framework_tests
	build/tsan/tests/engine_tests --gtest_filter='FetchThreadsTest.*:SoundTest.*:ModuleTest.*'
	build/tsan/tests/platform_audio_tests --gtest_filter='-*Fuzz*'
	build/tsan/tests/framework_tests --gtest_filter='CResourceManagerTest.TwoThreads*:CResourcePreloadManagerTest.TheWorker*'

clean:
	rm -rf build/release build/debug build/tsan
