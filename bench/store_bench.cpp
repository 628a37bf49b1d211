// Player-state store: durable sets per second with their latency spread, and opening a full store.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A folder under the system temp dir (TMPDIR picks the disk), removed afterwards.
class BenchFolder {
public:
    // The process id separates concurrent runs and the counter separates folders within one run.
    // Clearing the path first drops leftovers from an earlier process that had the same id, so
    // every store starts from an empty folder.
    BenchFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() / ("tideline-store-bench-" + std::to_string(getpid()) +
                                             "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would name the same folder, and whichever object died first would delete it under the
    // other.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path File() const { return path_ / "prefs.db"; }

private:
    fs::path path_;
};

// Per-set latencies; reports the spread as counters (microseconds) and sets/s as items.
class Latencies {
public:
    explicit Latencies(benchmark::State& state) : state_(state) { samples_.reserve(1 << 16); }
    template <class F>
    void Time(F&& work) {
        const auto start = Clock::now();
        work();
        // The clock is read before the sample is appended, so growth of the vector never enters a
        // sample.
        samples_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Publishing happens on destruction, so the object must be a local of the benchmark function:
    // it then reports after the loop, while the state is still alive.
    ~Latencies() {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        // Takes the sorted sample at the truncated rank, clamped to the last index. With 200
        // samples p50 reads index 100, p99 index 198 and p999 index 199, which is also the
        // maximum.
        auto at = [&](double q) {
            return samples_[std::min(samples_.size() - 1,
                                     static_cast<size_t>(q * samples_.size()))];
        };
        state_.counters["p50_us"] = at(0.50);
        state_.counters["p99_us"] = at(0.99);
        state_.counters["p999_us"] = at(0.999);
        state_.counters["max_us"] = samples_.back();
        state_.SetItemsProcessed(static_cast<int64_t>(samples_.size()));
    }

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

// The names depend only on the index, so a second call with the same count yields the keys Fill()
// stored.
std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("track." + std::to_string(i) + ".best_time");
    return keys;
}

// A store the size of a well-played save: each set below updates one of these keys.
void Fill(engine::SqliteStore& store, int count) {
    // The index modulo 3 picks the type: key 3 holds the int 3, key 4 the float 2.0, key 5 a
    // string.
    const auto keys = Keys(count);
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) store.SetInt(keys[i], i);
        if (i % 3 == 1) store.SetFloat(keys[i], i * 0.5f);
        if (i % 3 == 2) store.SetString(keys[i], "swimmer name " + std::to_string(i));
    }
}

void BM_DurableSetInt(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store is gone before its folder
    // is deleted.
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.File());
    Fill(*store, 1000);
    const auto keys = Keys(1000);
    Latencies latencies(state);
    int32_t value = 0;
    for (auto _ : state) {
        ++value;
        // The keys are visited in turn: the first set hits key 1, the 1000th wraps to key 0.
        latencies.Time([&] { store->SetInt(keys[value % keys.size()], value); });
    }
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_DurableSetString(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.File());
    Fill(*store, 1000);
    const auto keys = Keys(1000);
    std::string text(64, 'a');
    Latencies latencies(state);
    int value = 0;
    for (auto _ : state) {
        ++value;
        // Changes one character in place, so the text stays 64 long: value 65 writes 'n' at
        // position 1.
        text[value % text.size()] = static_cast<char>('a' + value % 26);
        latencies.Time([&] { store->SetString(keys[value % keys.size()], text); });
    }
}
BENCHMARK(BM_DurableSetString)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// A checkpoint after a burst of sets: the pause a Flush() (or SQLite's automatic checkpoint,
// every ~1000 logged pages) puts on the calling thread.
void BM_FlushAfter1000Sets(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SqliteStore::Open(folder.File());
    Fill(*store, 1000);
    const auto keys = Keys(1000);
    int32_t value = 0;
    for (auto _ : state) {
        // These sets stay outside the reported time, which covers the flush alone. The value keeps
        // rising across rounds: 1 to 1000, then 1001 to 2000.
        for (const auto& key : keys) store->SetInt(key, ++value);
        const auto start = Clock::now();
        store->Flush();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_FlushAfter1000Sets)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Open10kKeys(benchmark::State& state) {
    BenchFolder folder;
    // The filled store is a temporary that ends with this statement, before the first timed open.
    Fill(*engine::SqliteStore::Open(folder.File()), 10000);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto store = engine::SqliteStore::Open(folder.File());
        // Recorded before the key count is checked and the store destroyed, so neither is part of
        // the figure.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (store->KeyCount() != 10000) state.SkipWithError("store did not load 10,000 keys");
    }
}
BENCHMARK(BM_Open10kKeys)->Unit(benchmark::kMillisecond)->UseManualTime();

// The store's write path with each `synchronous` level (0 OFF, 1 NORMAL, 2 FULL), to back the
// store's choice with numbers on the machine at hand.
void BM_WalCommit(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    const std::string pragmas =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = " + std::to_string(state.range(0)) +
        "; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
        "NULL, value) WITHOUT ROWID;";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, so parsing the SQL stays out of the samples. The table starts empty: the
    // first 1000 sets insert, later ones take the conflict branch and update.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    const auto keys = Keys(1000);
    Latencies latencies(state);
    int value = 0;
    for (auto _ : state) {
        ++value;
        latencies.Time([&] {
            const std::string& key = keys[value % keys.size()];
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `keys` must stay
            // unchanged until the statement is rebound or finalized.
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, value);
            // No transaction is open, so each step commits by itself and the sample includes that
            // commit.
            if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(upsert);
        });
    }
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still
    // unfinalized.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_WalCommit)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
