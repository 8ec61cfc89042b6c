// The profile's writes and reads against the bare SQLite work they stand on: a raw prepared UPSERT
// and a raw prepared point read on a connection with the same pragmas and schema, in files side by
// side in one folder. MIASTO_BENCH_DIR picks that folder (default: the system temp folder).
#include "platform/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compares single-key writes and reads through SettingsStore with the same operations on prepared
// SQLite statements. Each benchmark makes its folder and keys, opens a fresh database in an inner
// scope, cycles through the keys in the timed loop, then deletes the folder. The inner scope
// closes the database before its files are removed. The read benchmarks fill all keys beforehand,
// so the reads look up rows that were written.
constexpr int kKeys = 64;

fs::path benchDir() {
    const char* dir = std::getenv("MIASTO_BENCH_DIR");
    // An empty variable counts as unset. The process id in the folder name keeps simultaneous runs
    // from deleting each other's files.
    fs::path p = (dir && *dir) ? fs::path(dir) : fs::temp_directory_path();
    p /= "miasto-bench-store-" + std::to_string(getpid());
    fs::create_directories(p);
    return p;
}

std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("cenyaut" + std::to_string(i));
    return keys;
}

// A bare connection set up the way the store sets up its own.
struct RawDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;

    explicit RawDb(const fs::path& path) {
        fs::remove(path);
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Prepared after the table is created, because SQLite resolves table names at prepare
        // time. Preparing once keeps SQL parsing out of the timed loops.
        sqlite3_prepare_v3(db,
                           "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        sqlite3_prepare_v3(db, "SELECT value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select,
                           nullptr);
    }
    ~RawDb() {
        // Statements go first: sqlite3_close() refuses with SQLITE_BUSY while any is still
        // unfinalized, leaving the connection open.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void set(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite read the caller's bytes without copying, so the key must live
        // through the step. Reset does not clear the binding, but the next call binds a new key
        // before stepping.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        if (sqlite3_step(upsert) != SQLITE_DONE) std::abort();
        sqlite3_reset(upsert);
    }
    int get(const std::string& key) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // A missing key reads as 0. The value is taken before the reset, which ends the read begun
        // by the step and lets the statement be bound again.
        const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_reset(select);
        return value;
    }
};

void BM_RawUpsert(benchmark::State& state) {
    const fs::path dir = benchDir();
    const auto keys = profileKeys();
    {
        RawDb raw(dir / "raw.db");
        int i = 0;
        for (auto _ : state) {
            // The first 64 iterations insert and the later ones update, so the table stays at 64
            // rows. The value changes each round: key 0 gets 0, then 64, then 128.
            raw.set(keys[i % kKeys], i);
            ++i;
        }
    }
    fs::remove_all(dir);
}

void BM_StoreSetInt(benchmark::State& state) {
    const fs::path dir = benchDir();
    const auto keys = profileKeys();
    {
        fs::remove(dir / "store.db");
        miasto::SettingsStore store;
        // After SkipWithError() the timed loop below runs no iterations, so no early return is
        // needed and the folder is still removed.
        if (!store.open((dir / "store.db").string())) state.SkipWithError("store did not open");
        int i = 0;
        for (auto _ : state) {
            store.setInt(keys[i % kKeys], i);
            ++i;
        }
    }
    fs::remove_all(dir);
}

void BM_RawPointRead(benchmark::State& state) {
    const fs::path dir = benchDir();
    const auto keys = profileKeys();
    {
        RawDb raw(dir / "raw.db");
        // Filled before timing starts; key k holds the value k.
        for (int k = 0; k < kKeys; ++k) raw.set(keys[k], k);
        int i = 0;
        for (auto _ : state) benchmark::DoNotOptimize(raw.get(keys[i++ % kKeys]));
    }
    fs::remove_all(dir);
}

void BM_StoreGetInt(benchmark::State& state) {
    const fs::path dir = benchDir();
    const auto keys = profileKeys();
    {
        fs::remove(dir / "store.db");
        miasto::SettingsStore store;
        if (!store.open((dir / "store.db").string())) state.SkipWithError("store did not open");
        for (int k = 0; k < kKeys; ++k) store.setInt(keys[k], k);
        int i = 0;
        for (auto _ : state) benchmark::DoNotOptimize(store.getInt(keys[i++ % kKeys]));
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_RawUpsert);
BENCHMARK(BM_StoreSetInt);
BENCHMARK(BM_RawPointRead);
BENCHMARK(BM_StoreGetInt);
