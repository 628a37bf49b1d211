// The SQLite-backed key-value store: opening (with recovery from unreadable files), writes, cache.
#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

// One row per key, WITHOUT ROWID so the key is the b-tree key itself. `type` is the index of the
// value's alternative in MemoryStore::Value (0 int, 1 float, 2 text). `value` is declared with
// no type on purpose: that column has no affinity, so a text such as "42" stays text and a float
// stays a REAL (SQLite keeps a NaN as NULL; loading turns that back into a NaN). There is no
// CHECK on `type`: quick_check evaluates CHECK constraints row by row, which made it 9x slower
// on a 10,000-key file; loading skips any row whose tag and value do not decode instead.
constexpr const char* CREATE_SCHEMA =
    "BEGIN;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* UPSERT_SQL =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* ERASE_SQL = "DELETE FROM kv WHERE key = ?1";
constexpr const char* ERASE_ALL_SQL = "DELETE FROM kv";
constexpr const char* LOAD_SQL = "SELECT key, type, value FROM kv";

// In WAL mode, NORMAL writes each commit into the log with write() before the commit returns
// and leaves the fsync to checkpoints. A set then survives the process crashing or being killed
// right after (the bytes are in the OS page cache); only a power cut or OS crash can lose the
// last sets, and even that never corrupts the file. FULL adds an fsync of the log to every set.
// Measured with BM_WalCommit (bench/store_bench.cpp) on a VM whose fsync takes ~0.13 ms:
// NORMAL ~40,000 sets/s with p99 ~30 us, FULL ~6,700 sets/s with p99 ~240 us, i.e. FULL is
// nearly all fsync wait and already at the edge of 5,000 sets/s on fast storage; on a laptop or
// handheld whose fsync takes milliseconds it drops to a few hundred sets/s and blocks the frame.
// Flush() (a checkpoint, which syncs) is the call that makes everything power-cut safe too.
constexpr const char* SYNCHRONOUS_PRAGMA = "PRAGMA synchronous = NORMAL";
constexpr const char* MEMORY_ONLY = "; keeping player state in memory only for this session";
// Another copy of the game writing the same file only ever holds it for one short commit.
constexpr int BUSY_TIMEOUT_MS = 250;

enum class Fault { NONE, UNREADABLE, BLOCKED };

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string Quoted(const std::filesystem::path& path) {
    std::string text = PathText(path);
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

// Busy, locked or out of memory says nothing about the file; anything else means it cannot be
// used as it is.
Fault Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return Fault::BLOCKED;
        default:
            return Fault::UNREADABLE;
    }
}

// SQLite's message for the last failure, with the code's meaning when that adds anything.
std::string Describe(sqlite3* db, int code) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const std::string kind = sqlite3_errstr(code);
    if (message != kind) message += " (" + kind + ")";
    return message;
}

// A connection being checked: closes itself unless released.
struct Connection {
    sqlite3* db = nullptr;
    Fault fault = Fault::NONE;
    std::string reason;

    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
    bool Fail(int code) {
        fault = Classify(code);
        reason = Describe(db, code);
        return false;
    }
    bool Fail(Fault kind, std::string why) {
        fault = kind;
        reason = std::move(why);
        return false;
    }
    bool Exec(const char* sql) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || Fail(rc);
    }
    // Runs `sql` and hands each result row to `row`.
    template <class F>
    bool Query(const char* sql, F&& row) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE || Fail(rc);
    }
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Opens `file` and makes sure it is a sound store file (creating the table in a new one).
bool OpenChecked(const std::filesystem::path& file, Connection& c) {
    int rc =
        sqlite3_open_v2(PathText(file).c_str(), &c.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return c.Fail(rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, BUSY_TIMEOUT_MS);
    // A file that turns out bad is moved aside as found: closing must not checkpoint into it.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string firstProblem;
    if (!c.Query("PRAGMA quick_check", [&](sqlite3_stmt* s) {
            if (firstProblem.empty()) firstProblem = ColumnText(s, 0);
        }))
        return false;
    if (firstProblem != "ok") return c.Fail(Fault::UNREADABLE, "quick_check: " + firstProblem);

    std::vector<std::string> tables;
    if (!c.Query("SELECT name FROM sqlite_schema WHERE type = 'table'",
                 [&](sqlite3_stmt* s) { tables.push_back(ColumnText(s, 0)); }))
        return false;
    bool hasTable = false;
    for (const auto& name : tables) hasTable = hasTable || name == "kv";
    if (hasTable) {
        std::vector<std::string> columns;
        bool keyIsPrimary = false;
        if (!c.Query("PRAGMA table_info(kv)", [&](sqlite3_stmt* s) {
                columns.push_back(ColumnText(s, 1));
                if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(s, 5) == 1;
            }))
            return false;
        if (columns != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary)
            return c.Fail(Fault::UNREADABLE, "table kv has other columns than key, type, value");
    } else if (!tables.empty()) {
        return c.Fail(Fault::UNREADABLE, "no kv table but other tables: not a store file");
    }

    std::string journalMode;
    if (!c.Query("PRAGMA journal_mode = WAL",
                 [&](sqlite3_stmt* s) { journalMode = ColumnText(s, 0); }))
        return false;
    // The file is fine; this file system just cannot do WAL, so do not move it aside.
    if (journalMode != "wal")
        return c.Fail(Fault::BLOCKED, "cannot switch to WAL (journal mode " + journalMode + ")");
    if (!c.Exec(SYNCHRONOUS_PRAGMA)) return false;
    if (!hasTable && !c.Exec(CREATE_SCHEMA)) return false;
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Moves `file` and its -wal/-shm/-journal companions to <file>.corrupt-<UTC stamp>[-n]. A
// companion left behind would be replayed into the fresh file, so one that cannot be moved is
// deleted, and failing that the whole move fails.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& target,
               std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
    target = base;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) fs::remove(from, ec);
        if (ec) {
            error = "cannot move or delete " + Quoted(from) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    upsert_ = erase_ = eraseAll_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    try {
        store->OpenFile();
    } catch (const std::exception& e) {
        // Only allocation can throw on the way; the game still gets a working store.
        store->Close();
        store->cache_.DeleteAll();
        log::Error(std::string("prefs store: cannot open (") + e.what() + ")" + MEMORY_ONLY);
    }
    return store;
}

void SqliteStore::OpenFile() {
    namespace fs = std::filesystem;
    const fs::path& file = file_;
    const std::string memoryOnly = MEMORY_ONLY;
    if (file.empty()) {
        log::Error("prefs store: no file given" + memoryOnly);
        return;
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        log::Error("prefs store: cannot create folder " + Quoted(file.parent_path()) + " (" +
                   ec.message() + ")" + memoryOnly);
        return;
    }

    // A symlink to a good file is fine; what it points to is checked (and the link moved).
    if (fs::exists(fs::symlink_status(file, ec))) {
        const fs::file_status status = fs::status(file, ec);
        Connection found;
        // An empty file is what a kill during the very first open leaves behind; SQLite reads
        // it as a valid empty database (replaying a log beside it, if any), so it is not bad.
        if (!fs::is_regular_file(status)) {
            found.Fail(Fault::UNREADABLE, "not a regular file");
        } else if (OpenChecked(file, found) && Attach(found.db, found.reason)) {
            found.db = nullptr;
            return;
        } else if (found.fault == Fault::NONE) {
            found.fault = Fault::UNREADABLE;  // Attach failed: the rows cannot be read
        }
        if (found.fault == Fault::BLOCKED) {
            log::Error("prefs store: cannot use " + Quoted(file) + " (" + found.reason + ")" +
                       memoryOnly);
            return;
        }
        if (found.db) {
            sqlite3_close_v2(found.db);
            found.db = nullptr;
        }
        fs::path target;
        std::string error;
        if (!MoveAside(file, target, error)) {
            log::Error("prefs store: " + Quoted(file) + " is unreadable (" + found.reason +
                       ") and cannot be moved aside (" + error + ")" + memoryOnly);
            return;
        }
        log::Warning("prefs store: " + Quoted(file) + " is unreadable (" + found.reason +
                     "); moved it to " + Quoted(target) + " and started a fresh one");
    }

    Connection fresh;
    if (OpenChecked(file, fresh) && Attach(fresh.db, fresh.reason)) {
        fresh.db = nullptr;
        return;
    }
    log::Error("prefs store: cannot start " + Quoted(file) + " (" + fresh.reason + ")" +
               memoryOnly);
}

bool SqliteStore::Attach(sqlite3* db, std::string& reason) {
    // Until the end the caller owns the connection (and closes it without a checkpoint on
    // failure); db_ stays null so that Close() only drops the statements.
    auto fail = [&](int code) {
        reason = Describe(db, code);
        Close();
        cache_.DeleteAll();
        return false;
    };
    for (auto [sql, statement] : {std::pair{UPSERT_SQL, &upsert_}, std::pair{ERASE_SQL, &erase_},
                                  std::pair{ERASE_ALL_SQL, &eraseAll_}}) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db, LOAD_SQL, -1, &load, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    int skipped = 0;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        const std::string key = ColumnText(load, 0);
        const int valueType = sqlite3_column_type(load, 2);
        switch (sqlite3_column_int(load, 1)) {
            case 0: {
                const sqlite3_int64 number = sqlite3_column_int64(load, 2);
                if (valueType == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
                    number <= std::numeric_limits<int32_t>::max())
                    cache_.Put(key, static_cast<int32_t>(number));
                else
                    ++skipped;
                break;
            }
            case 1:
                if (valueType == SQLITE_NULL)
                    cache_.Put(key, std::numeric_limits<float>::quiet_NaN());
                else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)
                    cache_.Put(key, static_cast<float>(sqlite3_column_double(load, 2)));
                else
                    ++skipped;
                break;
            case 2:
                if (valueType == SQLITE_TEXT)
                    cache_.Put(key, ColumnText(load, 2));
                else
                    ++skipped;
                break;
            default:
                ++skipped;
        }
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) return fail(rc);
    // A single odd row (written by hand, or a bit flip inside a record that quick_check does not
    // decode) costs that key only, not the player's whole state.
    if (skipped > 0)
        log::Warning("prefs store: ignored " + std::to_string(skipped) + " unreadable entries in " +
                     Quoted(file_));
    // The file is sound: from now on a clean close checkpoints and removes the log.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = db;
    return true;
}

void SqliteStore::Run(sqlite3_stmt* statement, const char* action, std::string_view key) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return;
    if (!loggedErrors_.insert(rc & 0xff).second) return;
    std::string what = action;
    if (statement != eraseAll_) what += " \"" + std::string(key) + "\"";
    log::Error("prefs store: cannot " + what + " in " + Quoted(file_) + ": " + Describe(db_, rc) +
               "; the change is kept in memory only, further errors of this kind are not logged");
}

void SqliteStore::Write(std::string_view key, const MemoryStore::Value& value) {
    // A null pointer would bind SQL NULL instead of an empty text.
    auto bindText = [this](int index, std::string_view text) {
        sqlite3_bind_text(upsert_, index, text.empty() ? "" : text.data(),
                          static_cast<int>(text.size()), SQLITE_STATIC);
    };
    bindText(1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real))
            sqlite3_bind_null(upsert_, 3);
        else
            sqlite3_bind_double(upsert_, 3, *real);
    } else {
        bindText(3, std::get<std::string>(value));
    }
    Run(upsert_, "save", key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
    if (cache_.Put(key, value) && db_) Write(key, *cache_.Find(key));
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    if (cache_.Put(key, value) && db_) Write(key, *cache_.Find(key));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (cache_.Put(key, std::string(value)) && db_) Write(key, *cache_.Find(key));
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string defaultValue) const {
    return cache_.GetString(key, std::move(defaultValue));
}

bool SqliteStore::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqliteStore::DeleteKey(std::string_view key) {
    if (!cache_.Erase(key) || !db_) return;
    sqlite3_bind_text(erase_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    Run(erase_, "delete", key);
}

void SqliteStore::DeleteAll() {
    cache_.DeleteAll();
    if (db_) Run(eraseAll_, "delete all keys", {});
}

void SqliteStore::Flush() {
    if (!db_) return;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK || !loggedErrors_.insert(rc & 0xff).second) return;
    log::Error("prefs store: cannot flush " + Quoted(file_) + ": " + Describe(db_, rc) +
               "; further errors of this kind are not logged");
}

}  // namespace engine
