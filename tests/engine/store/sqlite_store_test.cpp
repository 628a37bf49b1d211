// What only the SQLite store does: survive a crash, recover from bad files, report write errors.
#include "engine/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// These tests put a store path into a chosen state, by file operations, raw SQL, a forked child or
// a size limit, then open SqliteStore on it and check the values, the log lines and the files on
// disk. Helpers build and read the raw bytes, and the fixture gives each test its own folder.
// Order matters throughout: a log capture begins after the setup it should not count, and a store
// is closed before its file is reopened to show that a value came from disk.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // The cast keeps the low 8 bits of each 32-bit draw. The standard fixes the sequence of
    // mt19937, so a given seed makes the same bytes on every run and a failing case can be
    // repeated.
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Runs SQL on a file directly, bypassing the store.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A closed store file of a few dozen pages.
void MakeStoreFile(const fs::path& file) {
    // The store closes when this local goes out of scope, so callers may cut or overwrite the file
    // at once. The values alone take 400 * 200 = 80,000 bytes, about 20 pages of 4096, enough for
    // the case that damages bytes 12288 to 16383.
    auto store = SqliteStore::Open(file);
    for (int i = 0; i < 400; ++i)
        store->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

class SqliteStoreTest : public ::testing::Test {
protected:
    // Must stay above `file`, whose initializer reads the folder's path. Stores are locals of the
    // test bodies, so they close before the folder is removed.
    testing::TempFolder folder;
    fs::path file = folder.Path() / "prefs.db";
};

TEST_F(SqliteStoreTest, FlushLeavesEverythingInTheMainFile) {
    auto store = SqliteStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("laps", 12);
    store->SetString("name", "Mira");
    store->Flush();
    // The store is still open, so its log exists (file_size throws for a missing file). Length 0
    // shows that Flush moved the content into the main file and truncated the log.
    EXPECT_EQ(fs::file_size(fs::path(file.string() + "-wal")), 0u);

    // A copy of the main file alone (no log beside it) already holds the values.
    const fs::path copy = folder.Path() / "copy.db";
    fs::copy_file(file, copy);
    auto copied = SqliteStore::Open(copy);
    EXPECT_EQ(copied->GetInt("laps"), 12);
    EXPECT_EQ(copied->GetString("name"), "Mira");
}

TEST_F(SqliteStoreTest, SetSurvivesTheProcessDyingRightAfter) {
    MakeStoreFile(file);
    // No SQLite connection is open here, since MakeStoreFile closed its own. That matters because
    // a connection must not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no close, no checkpoint: only what each set itself wrote survives.
        auto* store = SqliteStore::Open(file).release();
        store->SetInt("best.lap", 4711);
        store->SetFloat("volume", 0.25f);
        store->SetString("key7", "changed");
        store->DeleteKey("key8");
        // _exit skips exit handlers and static destructors. The exit code carries the child's
        // verdict, because a gtest failure recorded there would not reach the parent: 3 means the
        // store was not using its file.
        _exit(store->IsPersistent() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // A log with content proves that the changes still wait there, so the open below has to
    // recover them from it.
    ASSERT_GT(fs::file_size(fs::path(file.string() + "-wal")), 0u) << "the child checkpointed";

    log::Capture capture;
    auto store = SqliteStore::Open(file);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(store->GetInt("best.lap"), 4711);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("key7"), "changed");
    EXPECT_FALSE(store->HasKey("key8"));
    // 400 seeded keys, plus best.lap and volume, minus key8. Changing key7 adds nothing, which
    // leaves 401.
    EXPECT_EQ(store->KeyCount(), 400u + 2u - 1u);
}

TEST_F(SqliteStoreTest, KeysAndTextsAreStoredLiterally) {
    const std::string key = "a'); DROP TABLE kv; --";
    const std::string text = "\"; DELETE FROM kv WHERE 1; '";
    // The temporary store is destroyed at the end of this statement, so the raw connection below
    // reads a closed file.
    SqliteStore::Open(file)->SetString(key, text);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &select, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), key);
    EXPECT_EQ(sqlite3_column_int(select, 1), 2);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)), text);
    // Exactly one row: neither the DROP in the key nor the DELETE in the text was run as SQL.
    EXPECT_EQ(sqlite3_step(select), SQLITE_DONE);
    // Finalize comes first, since sqlite3_close refuses to close a connection that still has a
    // live statement.
    sqlite3_finalize(select);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, RowsThatDoNotDecodeAreSkippedWithOneWarning) {
    {
        // This first open creates the kv table that the raw inserts need.
        auto store = SqliteStore::Open(file);
        store->SetInt("good", 1);
    }
    // Each row fails in its own way: text under tag 0, a number above the 32-bit maximum of
    // 2147483647, a blob under the text tag 2, and the tag 7. One warning has to cover all four.
    RawExec(file,
            "INSERT INTO kv VALUES('int-as-text', 0, 'abc');"
            "INSERT INTO kv VALUES('too-big', 0, 5000000000);"
            "INSERT INTO kv VALUES('text-as-blob', 2, x'00ff');"
            "INSERT INTO kv VALUES('unknown-tag', 7, 1);");
    log::Capture capture;
    auto store = SqliteStore::Open(file);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Count("ignored 4 unreadable entries"), 1);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_EQ(store->KeyCount(), 1u);
    store->SetInt("too-big", 2);  // a set repairs the row
    // Closing first makes the next line read the repaired value from disk and not from this
    // store's memory.
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("too-big"), 2);
}

// A kill during the very first open leaves an empty file, perhaps with an empty log and index.
TEST_F(SqliteStoreTest, EmptyFileOpensQuietlyAsAnEmptyStore) {
    for (const bool withCompanions : {false, true}) {
        SCOPED_TRACE(withCompanions ? "with empty -wal and -shm" : "file alone");
        WriteBytes(file, "");
        if (withCompanions) {
            WriteBytes(file.string() + "-wal", "");
            WriteBytes(file.string() + "-shm", "");
        }
        log::Capture capture;
        {
            auto store = SqliteStore::Open(file);
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->KeyCount(), 0u);
            store->SetInt("gems", 7);
            store->SetString("name", "Mira");
        }
        auto reopened = SqliteStore::Open(file);
        EXPECT_EQ(reopened->GetInt("gems"), 7);
        EXPECT_EQ(reopened->GetString("name"), "Mira");
        // The capture spans both opens, so neither may log. The message after << is evaluated only
        // on failure, so Lines()[0] is not touched when the list is empty.
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << entry.path();
        // The store must let go of its files before they are deleted. The second round then starts
        // from a bare folder; fs::remove merely returns false for a file that is not there.
        reopened.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BadFile& badFile, std::ostream* out) { *out << badFile.name; }

const std::vector<BadFile>& BadFiles() {
    static const std::vector<BadFile> cases = {
        {"garbage with garbage log",
         [](const fs::path& f) {
             WriteBytes(f, Garbage(8192, 1));
             WriteBytes(f.string() + "-wal", Garbage(5000, 2));
             WriteBytes(f.string() + "-shm", Garbage(32768, 3));
         }},
        {"directory",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteBytes(f / "inside.txt", "x");
         }},
        {"truncated to half",
         [](const fs::path& f) {
             MakeStoreFile(f);
             // The start of the file stays intact, so its header still records more pages than the
             // file now holds.
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"truncated inside the header",
         [](const fs::path& f) {
             MakeStoreFile(f);
             // An SQLite header takes 100 bytes, so 60 leave it incomplete.
             fs::resize_file(f, 60);
         }},
        {"damaged page",
         [](const fs::path& f) {
             MakeStoreFile(f);
             std::string bytes = ReadBytes(f);
             // Overwrites the fourth 4096-byte block, from offset 12288, and keeps the length.
             // Header and size still look right, so only a look at the content can reveal the
             // damage.
             bytes.replace(4096 * 3, 4096, Garbage(4096, 4));
             WriteBytes(f, bytes);
         }},
        {"foreign tables",
         [](const fs::path& f) { RawExec(f, "CREATE TABLE scores(name TEXT, points INT);"); }},
        {"kv table of another shape",
         [](const fs::path& f) { RawExec(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, v);"); }},
    };
    return cases;
}

class BadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideWithOneWarningAndAFreshStoreStarts) {
    GetParam().make(file);
    // The expected bytes are read before the open, which moves the file away. A directory has no
    // bytes of its own, so its content is not compared.
    const bool isFile = fs::is_regular_file(file);
    const std::string original = isFile ? ReadBytes(file) : "";
    const std::string originalLog =
        fs::exists(file.string() + "-wal") ? ReadBytes(file.string() + "-wal") : "";

    log::Capture capture;
    auto store = SqliteStore::Open(file);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        // regex_match has to cover the whole name, so a companion moved along with the file,
        // ending in "-wal" or "-shm", is not counted as a second one.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)")))
            aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(capture.Lines().size(), 1u);
    const auto& line = capture.Lines()[0];
    EXPECT_EQ(line.level, log::Level::WARNING);
    EXPECT_NE(line.text.find("\"" + file.string() + "\""), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("\"" + aside[0].string() + "\""), std::string::npos) << line.text;
    if (isFile) {
        EXPECT_EQ(ReadBytes(aside[0]), original);
    }
    // Skipped when the case left no log, or an empty one. Otherwise the log must follow its file
    // under the same new name.
    if (!originalLog.empty()) {
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalLog);
    }

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetInt("fresh", 1);
    store.reset();
    // Drops the warning of the first open, so the last check sees only what reopening the fresh
    // store logs.
    capture.Clear();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("fresh"), 1);
    EXPECT_TRUE(capture.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& c) {
                             // gtest allows no spaces in test names: "damaged page" becomes
                             // "damaged_page". The names must remain distinct after this.
                             std::string name = c.param.name;
                             for (char& letter : name)
                                 if (!std::isalnum(static_cast<unsigned char>(letter)))
                                     letter = '_';
                             return name;
                         });

TEST_F(SqliteStoreTest, NoUsableFileFallsBackToMemoryWithOneError) {
    // A regular file in the place of a parent folder makes creating "blocker/data" fail.
    WriteBytes(folder.Path() / "blocker", "a file where a folder should be");
    const fs::path unusable[] = {
        folder.Path() / "blocker" / "data" / "prefs.db",  // the folder cannot be created
        folder.Path() / std::string(300, 'n'),            // no file of that name can exist
    };
    for (const auto& path : unusable) {
        log::Capture capture;
        auto store = SqliteStore::Open(path);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, log::Level::ERROR);
        EXPECT_EQ(capture.Count("memory only"), 1) << capture.Lines()[0].text;
        EXPECT_FALSE(store->IsPersistent());
        store->SetString("name", "Mira");
        store->Flush();
        EXPECT_EQ(store->GetString("name"), "Mira");
        EXPECT_EQ(store->KeyCount(), 1u);
    }
}

TEST_F(SqliteStoreTest, SymlinkToAStoreFileIsFollowed) {
    const fs::path real = folder.Path() / "real.db";
    SqliteStore::Open(real)->SetInt("coins", 3);
    fs::create_symlink(real, file);
    log::Capture capture;
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("coins"), 3);
    // Silence shows that the link was not taken for a bad file and moved aside.
    EXPECT_TRUE(capture.Lines().empty());
}

// Makes every write past `bytes` into any file fail (as a full disk would) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. Once it is ignored, the write fails with EFBIG
        // instead, so this has to come before the limit is lowered.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit drops. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write in between can raise a
        // signal that kills the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SqliteStoreTest, WriteErrorsAreLoggedOncePerKindAndMemoryStillUpdates) {
    auto store = SqliteStore::Open(file);
    store->SetInt("before", 1);
    store->Flush();
    log::Capture capture;
    {
        // The limit applies to each file, the log included. With a main file of 8192 bytes it
        // would be 9216, too little for the log to take a value of 20000.
        FileSizeLimit limit(fs::file_size(file) + 1024);
        for (int i = 0; i < 5; ++i)
            store->SetString("big" + std::to_string(i), std::string(20000, 'x'));
        store->DeleteKey("before");
    }
    // Five sets fail but one line appears, and it names big0, the first key that could not be
    // written.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::ERROR);
    EXPECT_EQ(capture.Count("\"big0\""), 1) << capture.Lines()[0].text;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(store->GetString("big" + std::to_string(i)).size(), 20000u);
    EXPECT_FALSE(store->HasKey("before"));

    // With room again the store writes as before.
    store->SetInt("after", 2);
    // Closing and reopening shows that "after" reached the disk. The count below stays at 1, so
    // the recovery itself logs nothing.
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("after"), 2);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
