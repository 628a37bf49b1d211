// The store semantics, run against the in-memory store, the SQLite store, and the SQLite store
// read back after a reopen (which checks what actually reached the file).
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "temp_folder.h"

namespace engine {
namespace {

using Value = MemoryStore::Value;

// The kinds share no base interface: the fixture is a template and needs only Open and Reopen from
// each. Here Reopen does nothing, since a new MemoryStore would start without the values just
// written.
struct Memory {
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<MemoryStore>(); }
    void Reopen(std::unique_ptr<KeyValueStore>&) {}
};

// Owns the folder as well as the way to open the store, so each test gets its own database file
// and no values pass between tests.
struct Sqlite {
    testing::TempFolder folder;
    std::unique_ptr<KeyValueStore> Open() { return SqliteStore::Open(folder.Path() / "prefs.db"); }
    void Reopen(std::unique_ptr<KeyValueStore>&) {}
};

// Reopen hides the inherited one without being virtual. That is enough because the fixture holds
// the kind by its exact type.
struct SqliteReopened : Sqlite {
    void Reopen(std::unique_ptr<KeyValueStore>& store) {
        // Closes the old store before opening the file again. Assigning directly would have both
        // open at once, and the test would no longer show what a closed store left behind.
        store.reset();
        store = Open();
    }
};

template <class Kind>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Checks run after this, so the reopened variant reads everything from the file.
    void Settle() { kind.Reopen(store); }

    // Must stay declared before the store, whose initialiser calls it. Members are destroyed in
    // reverse, so the store also goes before the folder its file lives in.
    Kind kind;
    std::unique_ptr<KeyValueStore> store = kind.Open();
};

using Kinds = ::testing::Types<Memory, Sqlite, SqliteReopened>;
// Runs every TYPED_TEST below once for each kind. The fixture is a dependent base there, which is
// why the tests reach its members through this->.
TYPED_TEST_SUITE(KeyValueStoreTest, Kinds);

// Picks the setter from the type the variant holds: get_if gives null for the others, so a single
// setter runs.
void Set(KeyValueStore& store, const std::string& key, const Value& value) {
    if (auto* number = std::get_if<int32_t>(&value)) store.SetInt(key, *number);
    if (auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// Compares bits because == treats 0.0 and -0.0 as equal, and a store that lost the sign would
// pass. NaN is unequal even to itself, so any NaN is accepted for any other, whatever its bits.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The key answers `value` through its own getter and the caller's default through the others.
void ExpectHolds(const KeyValueStore& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key \"" + key + "\"");
    // The defaults must differ from every value the tests store, or a getter wrongly answering for
    // another type could go unnoticed. For the text "42", GetInt has to give -77 and not 42.
    constexpr int32_t INT_DEFAULT = -77;
    constexpr float FLOAT_DEFAULT = -7.5f;
    const std::string textDefault = "default";
    EXPECT_TRUE(store.HasKey(key));
    auto* number = std::get_if<int32_t>(&value);
    EXPECT_EQ(store.GetInt(key, INT_DEFAULT), number ? *number : INT_DEFAULT);
    auto* real = std::get_if<float>(&value);
    const float gotFloat = store.GetFloat(key, FLOAT_DEFAULT);
    EXPECT_TRUE(SameFloat(gotFloat, real ? *real : FLOAT_DEFAULT)) << gotFloat;
    auto* text = std::get_if<std::string>(&value);
    EXPECT_EQ(store.GetString(key, textDefault), text ? *text : textDefault);
}

// Asks with defaults other than zero and empty text, so a getter that ignores the caller's default
// is caught.
void ExpectAbsent(const KeyValueStore& store, const std::string& key) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, 5), 5);
    EXPECT_EQ(store.GetFloat(key, 2.5f), 2.5f);
    EXPECT_EQ(store.GetString(key, "none"), "none");
}

struct Entry {
    std::string key;
    Value value;
};

const std::vector<Entry>& Entries() {
    using L = std::numeric_limits<float>;
    // Keys must be unique, as a test compares KeyCount with the size of this list. The entries
    // cover the limits of each type, text that looks like a number, an empty key, and quotes and
    // SQL text that must come back as plain data. The text with a NUL is given its length, 3,
    // because it would otherwise end after the "a".
    static const std::vector<Entry> entries = {
        {"int.zero", int32_t{0}},
        {"int.minus", int32_t{-1}},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.max", L::max()},
        {"float.lowest", L::lowest()},
        {"float.tiny", L::denorm_min()},
        {"float.inf", L::infinity()},
        {"float.neginf", -L::infinity()},
        {"float.nan", L::quiet_NaN()},
        {"text.empty", std::string()},
        {"text.plain", std::string("hello")},
        {"text.unicode",
         std::string("Schwimmbad \xC3\xBC \xE6\xB0\xB4\xE6\xB3\xB3 \xF0\x9F\x8F\x8A")},
        {"text.nul", std::string("a\0b", 3)},
        {"text.intlike", std::string("42")},
        {"text.floatlike", std::string("1.5e3")},
        {"text.long", std::string(100000, 'x')},
        {"", std::string("empty key")},
        {"\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2 \xF0\x9F\x8F\x81", int32_t{12}},
        {"it's \"quoted\"", std::string("o'neil \"q\"")},
        {"x'); DROP TABLE kv; --", std::string("'); DELETE FROM kv; --")},
        {"?1 %s \\", 3.25f},
    };
    return entries;
}

TYPED_TEST(KeyValueStoreTest, EveryValueReadsBackOnlyThroughItsOwnType) {
    for (const auto& e : Entries()) Set(*this->store, e.key, e.value);
    this->Settle();
    EXPECT_EQ(this->store->KeyCount(), Entries().size());
    for (const auto& e : Entries()) ExpectHolds(*this->store, e.key, e.value);
}

TYPED_TEST(KeyValueStoreTest, MissingKeyAnswersTheDefault) {
    ExpectAbsent(*this->store, "nothing");
    EXPECT_EQ(this->store->GetInt("nothing"), 0);
    EXPECT_EQ(this->store->GetFloat("nothing"), 0.0f);
    EXPECT_EQ(this->store->GetString("nothing"), "");
    // Also shows that asking for a key does not create it.
    EXPECT_EQ(this->store->KeyCount(), 0u);
}

TYPED_TEST(KeyValueStoreTest, SettingAgainReplacesValueAndType) {
    // Some pairs change very little on purpose. 0.0 to -0.0 compares equal, so a store that skips
    // equal values fails; int 0 to float 0 changes only the type; and "x" to empty text must leave
    // a present key, not a deleted one.
    const std::vector<std::pair<Value, Value>> changes = {
        {int32_t{1}, 2.5f},
        {2.5f, std::string("two")},
        {std::string("three"), int32_t{3}},
        {int32_t{4}, int32_t{-4}},
        {0.0f, -0.0f},
        {std::string("x"), std::string()},
        {int32_t{0}, 0.0f},
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        Set(*this->store, "k" + std::to_string(i), changes[i].first);
        Set(*this->store, "k" + std::to_string(i), changes[i].second);
    }
    this->Settle();
    // One entry for each key, so the first value was replaced and not kept beside the second under
    // its own type.
    EXPECT_EQ(this->store->KeyCount(), changes.size());
    for (size_t i = 0; i < changes.size(); ++i)
        ExpectHolds(*this->store, "k" + std::to_string(i), changes[i].second);
}

TYPED_TEST(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
    KeyValueStore& s = *this->store;
    s.SetInt("coins", 10);
    s.SetString("name", "Mira");
    s.SetFloat("volume", 0.5f);
    s.DeleteKey("coins");
    // Deleting a key that was never set must be harmless and leave the other keys alone.
    s.DeleteKey("never-set");
    s.DeleteKey("volume");
    s.SetString("volume", "loud");  // a deleted key comes back with any type
    this->Settle();
    ExpectAbsent(*this->store, "coins");
    ExpectHolds(*this->store, "name", std::string("Mira"));
    ExpectHolds(*this->store, "volume", std::string("loud"));
    EXPECT_EQ(this->store->KeyCount(), 2u);
}

TYPED_TEST(KeyValueStoreTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    for (const auto& e : Entries()) Set(*this->store, e.key, e.value);
    this->store->DeleteAll();
    // Written through the same open store straight after the wipe. The count of 1 below then shows
    // both that the old entries are gone and that the new one was kept.
    this->store->SetInt("after", 1);
    this->Settle();
    EXPECT_EQ(this->store->KeyCount(), 1u);
    for (const auto& e : Entries()) ExpectAbsent(*this->store, e.key);
    ExpectHolds(*this->store, "after", int32_t{1});
}

}  // namespace
}  // namespace engine
