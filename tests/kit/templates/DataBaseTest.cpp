// The template tables: which templates load, in which order, and lookups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/templates/DataBase.h"

using namespace Oskvane::GameKit;

namespace {

// The tag tells rows apart when their names are equal and shows whether a copy shares data with
// its row.
struct Marker : DBEntryMono {
    int tag = 0;
};

// Registers a template whose root carries an entry of type T.
template <class T = DBEntryMono>
void RegisterEntry(const std::string& path, bool count = true, int tag = 0) {
    // The builder runs later, when the template is loaded, so it captures by value. A tag passed
    // for a type other than Marker is ignored.
    engine::Resources::RegisterTemplate(path, [count, tag](engine::GameObject& root) {
        T& e = root.AddComponent<T>();
        e.count = count;
        if constexpr (std::is_same_v<T, Marker>) e.tag = tag;
    });
}

struct Card : DBEntryScriptable {
    using DBEntryScriptable::DBEntryScriptable;
};

// Tables and registered resources are both global, so each is cleared before and after a test; a
// leftover template would turn up as an extra row.
class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::Clear();
        DataBase::ResetForTests();
    }
    void TearDown() override {
        DataBase::ResetForTests();
        engine::Resources::Clear();
    }
};

}  // namespace

// Registering a template does not fill a table; only Init does.
TEST_F(DataBaseTest, TablesAreEmptyBeforeInit) {
    RegisterEntry("Soldiers/Soldier_1");
    EXPECT_TRUE(DataBase::Soldiers().empty());
    EXPECT_EQ(DataBase::GetSoldier("Soldier_1"), nullptr);
}

TEST_F(DataBaseTest, InitLoadsEachFolderInPathOrderSkippingUncountedAndForeignEntries) {
    // Registered out of order: the table follows the paths' byte order.
    RegisterEntry("Soldiers/Soldier_2");
    // Byte order puts "Soldier_10" between "Soldier_1" and "Soldier_2", since '1' sorts before
    // '2'. A numeric sort would place it last.
    RegisterEntry("Soldiers/Soldier_10");
    RegisterEntry("Soldiers/Soldier_1");
    RegisterEntry("Soldiers/Hidden", /*count=*/false);
    RegisterEntry("Soldiers/deeper/Soldier_9");  // not a direct entry of the folder
    engine::Resources::RegisterTemplate("Soldiers/Bare", [](engine::GameObject&) {});
    RegisterEntry<Effect>("Effects/Hit");
    RegisterEntry("Effects/NotAnEffect");  // an entry, but not an Effect

    // Of the six templates under Soldiers, three become rows: the uncounted one, the one in a
    // subfolder and the one without an entry component are passed over. Effects keeps only the
    // entry of its own type.
    DataBase::Init();

    std::vector<std::string> soldiers;
    for (const DBEntryMono* s : DataBase::Soldiers()) soldiers.push_back(s->Id());
    EXPECT_EQ(soldiers, (std::vector<std::string>{"Soldier_1", "Soldier_10", "Soldier_2"}));
    ASSERT_EQ(DataBase::Effects().size(), 1u);
    EXPECT_EQ(DataBase::Effects()[0]->Id(), "Hit");
    EXPECT_EQ(DataBase::GetSoldier("Hidden"), nullptr);
    EXPECT_EQ(DataBase::GetSoldier("Soldier_9"), nullptr);
    EXPECT_EQ(DataBase::GetEffect("NotAnEffect"), nullptr);
}

TEST_F(DataBaseTest, LookupsMatchWholeIdsExactlyAndNeverLog) {
    RegisterEntry("Soldiers/Soldier_1");
    DataBase::Init();
    engine::LogCapture log;
    EXPECT_NE(DataBase::GetSoldier("Soldier_1"), nullptr);
    // Near misses: other case, a prefix, a trailing space, an empty id and the full path. Each
    // gives null without a log line, so callers may probe for an id.
    for (const char* id : {"soldier_1", "Soldier_", "Soldier_1 ", "", "Soldiers/Soldier_1"})
        EXPECT_EQ(DataBase::GetSoldier(id), nullptr) << id;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataBaseTest, SameNameInTwoTablesIsKeptApartAndEarlierRowWinsWithinOne) {
    RegisterEntry<Marker>("Soldiers/Twin", true, 1);
    RegisterEntry<Effect>("Effects/Twin");
    DataBase::Init();
    const auto* soldier = dynamic_cast<const Marker*>(DataBase::GetSoldier("Twin"));
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->tag, 1);
    EXPECT_NE(DataBase::GetEffect("Twin"), nullptr);

    // Two rows with one name can only come from a loader fed by hand-made
    // tables; the scan still returns the first.
    std::vector<const Marker*> table;
    engine::Resources::RegisterTemplate("Extra/a", [](engine::GameObject& root) {
        root.AddComponent<Marker>().tag = 7;
        // Ids normally follow the template's name; renaming the root is what gives both rows the
        // same one.
        root.SetName("Same");
    });
    engine::Resources::RegisterTemplate("Extra/b", [](engine::GameObject& root) {
        root.AddComponent<Marker>().tag = 8;
        root.SetName("Same");
    });
    // The loader takes the entry type from the table's element type. "Extra/a" sorts before
    // "Extra/b", so the row tagged 7 comes first.
    DataBase::LoadDataMono(table, "Extra");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0]->tag, 7);
}

TEST_F(DataBaseTest, RowsCopyIntoTheSceneAsIndependentInstances) {
    RegisterEntry<Marker>("Soldiers/Soldier_3", true, 3);
    DataBase::Init();
    engine::World world;
    const DBEntryMono* row = DataBase::GetSoldier("Soldier_3");
    ASSERT_NE(row, nullptr);
    Marker* copy = InstantiateEntry(*dynamic_cast<const Marker*>(row), {1, 2, 3}, engine::IdentityRotation());
    ASSERT_NE(copy, nullptr);
    // Compared through the base type because `row` is a DBEntryMono pointer.
    EXPECT_NE(static_cast<const DBEntryMono*>(copy), row);
    EXPECT_EQ(copy->tag, 3);
    EXPECT_EQ(copy->gameObject().name(), "Soldier_3");
    EXPECT_EQ(copy->transform().position(), engine::Vector3(1, 2, 3));
    // Rows are shared by everything that looks them up, so a change to a copy must not reach its
    // row.
    copy->tag = 99;
    EXPECT_EQ(dynamic_cast<const Marker*>(row)->tag, 3);
    // A copy can be copied again, like any instance.
    EXPECT_NE(InstantiateEntry(*copy, {}, engine::IdentityRotation()), nullptr);
    // The rows outlive the resources they came from.
    engine::Resources::Clear();
    // The table must keep its rows alive by itself; a row that depended on the registered resource
    // would be gone here.
    EXPECT_NE(InstantiateEntry(*row, {}, engine::IdentityRotation()), nullptr);
}

TEST_F(DataBaseTest, ScriptableLoaderKeepsCountedAssetsInPathOrder) {
    auto make = [](const std::string& name, bool count) {
        auto c = std::make_shared<Card>(name);
        c->count = count;
        engine::Resources::Register<Card>("Cards/" + name, c);
    };
    make("b", true);
    make("a", true);
    make("off", false);
    // Starts with a stale row to show that the loader replaces the table's contents and does not
    // append. The assets were registered as b, a, off and come out as a, b.
    std::vector<std::shared_ptr<const Card>> table{std::make_shared<Card>("stale")};
    DataBase::LoadDataScriptable(table, "Cards");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0]->name(), "a");
    EXPECT_EQ(table[1]->name(), "b");
}
