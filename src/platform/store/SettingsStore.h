// The player profile's backing store: 32-bit integers under case-sensitive keys, kept in SQLite.
// Reads come from an in-memory copy; every write reaches the database at once (WAL), so a killed
// process loses nothing that was written. ":memory:" gives a store thrown away at exit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace miasto {

class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating folders and the file as needed) and loads every key. A damaged or unreadable
    // file is logged and the store runs on in memory, reading as empty; returns false then.
    bool open(const std::string& path);
    void close();

    int32_t getInt(const std::string& key) const;  // 0 when absent
    void setInt(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const;
    void deleteAll();
    const std::map<std::string, int32_t>& all() const { return m_values; }
    const std::string& path() const { return m_path; }
    // The open database, for services that keep their own tables beside the settings (the games
    // service); nullptr when closed.
    sqlite3* connection() const;

    // The default per-player file: $XDG_DATA_HOME/miasto/profile.db, else ~/.local/share/miasto/.
    static std::string defaultPath();

private:
    struct Db;
    std::unique_ptr<Db> m_db;
    std::map<std::string, int32_t> m_values;
    std::string m_path;
};

}  // namespace miasto
