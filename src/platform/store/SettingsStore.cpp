// One table of (key, value) rows. Reads never touch SQLite: the whole table is loaded into m_values
// at open. Each write is its own autocommit UPSERT in WAL mode with synchronous=NORMAL: a commit is in
// the WAL file before setInt returns, so a killed process keeps it (only a power cut can lose the
// last commits). A file we cannot use is left untouched and the store runs on a throwaway database.
//
// An existing file is first opened read-only and looked at: only once it is known to be this game's
// profile (its tables are the game's own, or it has none) is it opened for writing and switched to
// WAL. Another program's database, a damaged file or a folder is never written to.
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace miasto {

namespace {

constexpr const char* kMemory = ":memory:";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
// Every table the game writes: its settings, the games service's "games_" tables, and the ones
// SQLite keeps for them (sqlite_sequence, sqlite_stat1). Indexes count by their table.
constexpr const char* kForeignObjects =
    "SELECT name FROM sqlite_schema WHERE tbl_name <> 'settings' AND tbl_name NOT LIKE 'games\\_%' ESCAPE '\\' "
    "AND tbl_name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1";
constexpr const char* kHasSettings = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'";

void warn(const std::string& text) { logging::warning("Settings store " + text); }

}  // namespace

struct SettingsStore::Db {
    sqlite3* conn = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteAll = nullptr;

    ~Db() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(deleteAll);
        sqlite3_close_v2(conn);
    }

    std::string error() const { return conn ? sqlite3_errmsg(conn) : "out of memory"; }

    bool exec(const char* sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    }

    // Read-only, for a first look at a file that exists: nothing here can change it.
    bool openToRead(const std::string& path, std::string& why) {
        if (sqlite3_open_v2(path.c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            why = error();
            return false;
        }
        sqlite3_busy_timeout(conn, 1000);
        return true;
    }

    // The first read of the file: it fails on anything that is not a sound SQLite database. A
    // database with tables the game never writes belongs to another program.
    bool isOurs(bool& hasSettings, std::string& why) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(conn, kForeignObjects, -1, &q, nullptr) != SQLITE_OK) {
            why = error();
            return false;
        }
        int rc = sqlite3_step(q);
        if (rc == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            why = std::string("it is not this game's profile (it holds '") + (name ? name : "") +
                "'); it is left as it is";
        } else if (rc != SQLITE_DONE) {
            why = error();
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) return false;
        if (sqlite3_prepare_v2(conn, kHasSettings, -1, &q, nullptr) != SQLITE_OK) {
            why = error();
            return false;
        }
        rc = sqlite3_step(q);
        hasSettings = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) why = error();
        sqlite3_finalize(q);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // Opens for writing (creating a new file), makes the table and prepares the writes before it
    // switches the journal to WAL.
    bool open(const std::string& path, std::string& why) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &conn, flags, nullptr) != SQLITE_OK) {
            why = error();
            return false;
        }
        if (path != kMemory && sqlite3_db_readonly(conn, "main") == 1) {
            why = "the file is write-protected";
            return false;
        }
        sqlite3_busy_timeout(conn, 1000);
        if (!exec(kSchema) || !prepare(kUpsert, &upsert) || !prepare(kDeleteAll, &deleteAll)) {
            why = error();
            return false;
        }
        sqlite3_stmt* mode = nullptr;
        bool wal = false;
        if (sqlite3_prepare_v2(conn, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
            sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
            wal = text && std::string(text) == "wal";
        }
        sqlite3_finalize(mode);
        if (!exec("PRAGMA synchronous=NORMAL")) {
            why = error();
            return false;
        }
        if (!wal && path != kMemory) warn("'" + path + "': WAL journal not available, writes are slower");
        return true;
    }

    // Rows whose value is not a 32-bit integer are left out, so they read as 0.
    bool load(std::map<std::string, int32_t>& out, const std::string& path, std::string& why) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(conn, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
            why = error();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            const sqlite3_int64 value = sqlite3_column_int64(select, 1);
            if (sqlite3_column_type(select, 1) != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                warn("'" + path + "': key '" + key + "' does not hold a 32-bit integer, reads as 0");
                continue;
            }
            out[std::move(key)] = static_cast<int32_t>(value);
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) {
            why = error();
            out.clear();
            return false;
        }
        return true;
    }
};

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const std::string& path) {
    close();
    std::string why;
    bool exists = false;
    if (path != kMemory && !path.empty()) {
        const auto parent = std::filesystem::path(path).parent_path();
        std::error_code ec;
        exists = std::filesystem::exists(path, ec);
        if (!exists && !parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) why = "cannot create its folder: " + ec.message();
    }
    if (why.empty() && exists) {
        // Look first, read-only: values are read from the file before anything may write to it.
        auto look = std::make_unique<Db>();
        bool hasSettings = false;
        if (look->openToRead(path, why) && look->isOurs(hasSettings, why) &&
            (!hasSettings || look->load(m_values, path, why))) {
            look.reset();
            auto db = std::make_unique<Db>();
            if (db->open(path, why)) {
                m_db = std::move(db);
                m_path = path;
                return true;
            }
            warn("'" + path + "' can only be read (" + why +
                 "); the profile is loaded, but changes are kept in "
                 "memory and will not be saved");
            return openMemoryKeeping();
        }
    } else if (why.empty()) {
        auto db = std::make_unique<Db>();
        if (db->open(path, why) && db->load(m_values, path, why)) {
            m_db = std::move(db);
            m_path = path;
            return true;
        }
    }
    warn("'" + path + "' cannot be used (" + why + "); the profile runs in memory and will not be kept");
    m_values.clear();
    return openMemoryKeeping();
}

// Runs on a throwaway database from the values already read.
bool SettingsStore::openMemoryKeeping() {
    std::string why;
    m_db.reset();
    auto memory = std::make_unique<Db>();
    if (memory->open(kMemory, why)) m_db = std::move(memory);
    m_path = kMemory;
    return false;
}

void SettingsStore::close() {
    m_db.reset();
    m_values.clear();
    m_path.clear();
}

int32_t SettingsStore::getInt(const std::string& key) const {
    const auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second;
}

sqlite3* SettingsStore::connection() const { return m_db ? m_db->conn : nullptr; }

bool SettingsStore::hasKey(const std::string& key) const { return m_values.count(key) != 0; }

void SettingsStore::setInt(const std::string& key, int32_t value) {
    m_values[key] = value;
    if (!m_db) return;
    sqlite3_stmt* s = m_db->upsert;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, value);
    if (sqlite3_step(s) != SQLITE_DONE) warn("'" + m_path + "': writing '" + key + "' failed: " + m_db->error());
    sqlite3_reset(s);
}

void SettingsStore::deleteAll() {
    m_values.clear();
    if (!m_db) return;
    if (sqlite3_step(m_db->deleteAll) != SQLITE_DONE)
        warn("'" + m_path + "': deleting every key failed: " + m_db->error());
    sqlite3_reset(m_db->deleteAll);
}

std::string SettingsStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".local" / "share";
    }
    return (base / "miasto" / "profile.db").string();
}

}  // namespace miasto
